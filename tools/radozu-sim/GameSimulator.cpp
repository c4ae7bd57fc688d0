/*
 * Drives the whole program on the headless backend with a scripted player and sums up the games it
 * plays. Start builds the backend and the program, hooks up the answers to boxes and dialogs and
 * the watching of paints, and must succeed before PlayGame is called. PlayGame alternates between
 * letting the Player answer the command on screen and running virtual time until the score moves
 * or the game ends. Paints feed ObservePaint, which counts commands and takes the picture, and
 * inputs go to the recording as they are given.
 */
#include "tools/radozu-sim/GameSimulator.h"

#include "app/AppResources.h"
#include "app/CTobrell01App.h"
#include "game/CTobrell01Doc.h"
#include "app/ResourceIds.h"
#include "framework/Cp932.h"
#include "framework/Ids.h"
#include "game/CTobrell01View.h"
#include "game/CommandTable.h"
#include "platform/headless/HeadlessBackend.h"
#include "tools/make-sprites/PngPreview.h"

#include <chrono>
#include <cstdio>
#include <ostream>
#include <random>
#include <stdexcept>
#include <vector>

namespace {

constexpr UINT kKeyF = 70;
constexpr UINT kKeyJ = 74;
constexpr DWORD kWaitMs = 60u * 1000u; // far beyond any deadline

using Button = HeadlessBackend::Button;

// One game's player: chooses the flags for the command on screen and puts them there.
class Player {
public:
    Player(const SimOptions& options, HeadlessBackend& backend, CTobrell01View& view)
        : m_options(options), m_backend(backend), m_view(view), m_random(options.seed) {}

    // Acts on the command just painted; returns when the input has been handled (or the
    // deadline came first, for a slow human).
    void Answer() {
        if (m_options.player == SimPlayer::Idle)
            return;
        BOOL red = m_view.m_bRedTarget;
        BOOL white = m_view.m_bWhiteTarget;
        // With a limit of 100 the commands at scores below 100 are played normally, and the one at
        // score 100 is missed by turning the red target round. A limit of 0 misses the first
        // command.
        const bool missOnPurpose = m_options.limit && m_view.m_nScore >= *m_options.limit;
        if (missOnPurpose)
            red = red ? 0 : 1;
        if (m_options.player == SimPlayer::Obey) {
            PressButtons(red, white);
            return;
        }
        // The human: a reaction time around the chosen one, and now and then the wrong flag
        // for the command's side (a "do not raise" taken for "raise", say).
        std::uniform_real_distribution<double> spread(0.5, 1.5);
        // The factor lies between 0.5 and 1.5, so 400 ms becomes a wait of 200 to about 600 ms. It
        // is drawn before the error below, an order that the games of a given seed depend on.
        const DWORD reaction = DWORD(double(m_options.reactionMs) * spread(m_random));
        // A planned miss skips the error: a second flip of the red flag would undo the first and
        // obey the command.
        if (!missOnPurpose && std::bernoulli_distribution(m_options.errors)(m_random)) {
            if (GetCommandInfo(m_view.m_nCommand).side == FlagSide::Red)
                red = red ? 0 : 1;
            else
                white = white ? 0 : 1;
        }
        // The score is taken before the reaction time runs, so a change of it tells that the
        // command was judged meanwhile. Keys sent after that would answer the next command with
        // the old one's flags.
        const LONG score = m_view.m_nScore;
        if (m_backend.RunUntil([&] { return m_view.m_nScore != score || !Playing(); }, reaction))
            return; // too slow: the deadline came first
        PressKeys(red, white);
    }

    bool Playing() const { return m_view.m_nGameState == GAME_PLAYING; }

private:
    using Kind = ReplayAction::Kind;
    // Each flag follows its button: pressed is raised, released is lowered. A flag that is already
    // where it should be gets no message and no recorded action.
    void PressButtons(BOOL red, BOOL white) {
        if (m_view.m_bRedUp != red) {
            red ? m_backend.MouseDown(Button::Left) : m_backend.MouseUp(Button::Left);
            Record(red ? Kind::MouseDown : Kind::MouseUp, 0);
        }
        if (m_view.m_bWhiteUp != white) {
            white ? m_backend.MouseDown(Button::Right) : m_backend.MouseUp(Button::Right);
            Record(white ? Kind::MouseDown : Kind::MouseUp, 1);
        }
        // Running for 0 ms lets the input be handled without spending virtual time, so the obeying
        // player answers at the moment of the paint.
        m_backend.RunFor(0);
    }
    void PressKeys(BOOL red, BOOL white) {
        if (m_view.m_bRedUp != red) {
            red ? m_backend.KeyDown(kKeyF) : m_backend.KeyUp(kKeyF);
            Record(red ? Kind::KeyDown : Kind::KeyUp, kKeyF);
        }
        if (m_view.m_bWhiteUp != white) {
            white ? m_backend.KeyDown(kKeyJ) : m_backend.KeyUp(kKeyJ);
            Record(white ? Kind::KeyDown : Kind::KeyUp, kKeyJ);
        }
        m_backend.RunFor(0);
    }
    // Called straight after the input and before the clock runs on, so the action carries the time
    // at which the input was given.
    void Record(Kind kind, UINT value) {
        if (m_options.recording != nullptr)
            m_options.recording->push_back(ReplayAction{m_backend.Now(), kind, value, {}});
    }

    const SimOptions& m_options;
    HeadlessBackend& m_backend;
    CTobrell01View& m_view;
    std::mt19937 m_random;
};

CTobrell01View* FindView(const HeadlessBackend& backend) {
    return dynamic_cast<CTobrell01View*>(backend.GetWnd(backend.FindWindow(WindowKind::View)));
}

} // namespace

// What the snapshot has seen: a command is shown by the first paint during a game after the
// game began or the score changed (each command of a game comes with a score of its own).
struct GameSimulator::Snapshot {
    long long shownCommands = 0;
    bool wasPlaying = false;
    LONG lastScore = 0;
    bool written = false;
    std::string error;
};

// The backend is declared first, so it is built before the app and destroyed after it. The view is
// a plain pointer that Start looks up, not owned here.
struct GameSimulator::Program {
    Program(DWORD seed, std::uint64_t clockStart) : backend(seed, clockStart) {}
    HeadlessBackend backend;
    CTobrell01App app;
    CTobrell01View* view = nullptr;
};

GameSimulator::GameSimulator(SimOptions options) : m_options(std::move(options)) {}

// Defined here because the unique_ptrs need the full Program and Snapshot types to delete them.
GameSimulator::~GameSimulator() = default;

bool GameSimulator::Start(std::string& error) {
    m_program = std::make_unique<Program>(m_options.seed, m_options.clockStart);
    // The view size, the observer and the responders are set before the app starts, since the
    // start itself can open boxes and create the view.
    HeadlessBackend& backend = m_program->backend;
    backend.SetDefaultViewSize(m_options.viewWidth, m_options.viewHeight);
    if (m_options.snapshot) {
        m_snapshot = std::make_unique<Snapshot>();
        // The view pointer is null until Start has looked it up, and paints before that are passed
        // over.
        backend.SetPaintObserver([this](WindowId id) {
            if (m_program->view != nullptr && id == m_program->view->m_hWnd)
                ObservePaint();
        });
    }
    // The boxes (start, verdict) are read and closed at once; the name dialog gets the name
    // typed and OK, or "匿名希望" without a name.
    backend.SetDialogResponder([this](const DialogTemplate& tmpl) {
        HeadlessBackend::DialogAnswer answer;
        if (tmpl.id != IDD_NAME_ENTRY)
            return answer;
        if (m_options.name) {
            answer.steps.push_back(
                HeadlessBackend::DialogStep::Type(IDC_NAME_EDIT, m_options.name->c_str()));
            answer.steps.push_back(HeadlessBackend::DialogStep::Press(IDOK));
        } else {
            answer.steps.push_back(HeadlessBackend::DialogStep::Press(IDCANCEL));
        }
        return answer;
    });
    // Every box is closed at once. One with a stop icon is the framework's report of a failure
    // (during the games only a save of the table can fail), which the summary keeps.
    backend.SetBoxResponder([this](const HeadlessBackend::BoxRecord& box) {
        if ((box.type & MB_ICONMASK) == MB_ICONSTOP) {
            ++m_nFailedSaves;
            m_strLastFailure = Cp932ToUtf8(box.text.View());
        }
        return HeadlessBackend::BoxAnswer{};
    });
    if (!m_program->app.Start(backend, GetAppResources(), {"radozu"})) {
        error = backend.Boxes().empty() ? std::string("the program did not start")
                                        : Cp932ToUtf8(backend.Boxes().back().text.View());
        return false;
    }
    m_program->view = FindView(backend);
    if (m_program->view == nullptr) {
        error = "the program has no play view";
        return false;
    }
    CTobrell01View* view = m_program->view;
    backend.RunUntil([&] { return !backend.IsInvalid(view->m_hWnd); }, kWaitMs);
    // Recorded ahead of the games so that a replay has the name ready for the first name dialog.
    // The option is in code page 932, while an action's text is UTF-8.
    if (m_options.recording != nullptr && m_options.name)
        m_options.recording->push_back(
            ReplayAction{backend.Now(), ReplayAction::Kind::Name, 0, Cp932ToUtf8(*m_options.name)});
    if (m_options.arrows) {
        backend.Command(ID_ARROW_SHOW);
        if (m_options.recording != nullptr)
            m_options.recording->push_back(
                ReplayAction{backend.Now(), ReplayAction::Kind::Command, ID_ARROW_SHOW, {}});
        backend.RunFor(0);
    }
    return true;
}

// Scores 0, 1 and 2 painted in the first game count as commands 1, 2 and 3, and a repaint at the
// same score adds nothing. The paint after a game ends clears wasPlaying, so the next game's first
// command counts even when its score equals the last one seen.
void GameSimulator::ObservePaint() {
    const CTobrell01View& view = *m_program->view;
    Snapshot& snap = *m_snapshot;
    const bool playing = view.m_nGameState == GAME_PLAYING;
    if (playing && (!snap.wasPlaying || view.m_nScore != snap.lastScore))
        ++snap.shownCommands;
    // Updated before the early return, so the counting goes on after the picture is written. A
    // failed write is not tried again when the same command is repainted.
    snap.wasPlaying = playing;
    snap.lastScore = view.m_nScore;
    if (!playing || snap.written || !snap.error.empty() ||
        snap.shownCommands != m_options.snapshotAt)
        return;
    const Surface* surface = m_program->backend.GetSurface(view.m_hWnd);
    std::vector<Rgb> pixels;
    pixels.reserve(std::size_t(surface->Width()) * std::size_t(surface->Height()));
    for (int y = 0; y < surface->Height(); ++y)
        for (int x = 0; x < surface->Width(); ++x) {
            const COLORREF c = surface->GetPixel(x, y);
            pixels.push_back(Rgb{GetRValue(c), GetGValue(c), GetBValue(c)});
        }
    // This runs at the end of a paint, where nothing may be thrown: a failure is kept for the
    // report at the end of the run.
    try {
        WritePngPreview(*m_options.snapshot, surface->Width(), surface->Height(), pixels);
        snap.written = true;
    } catch (const std::exception& e) {
        snap.error = e.what();
    }
}

bool GameSimulator::GetSnapshotResult(std::string& error) const {
    if (m_snapshot == nullptr) {
        error = "no snapshot was asked for";
        return false;
    }
    if (m_snapshot->written)
        return true;
    // A write error is reported first; without one the wanted command was not reached, and the
    // count tells how far the run came.
    error = !m_snapshot->error.empty() ? m_snapshot->error
                                       : "command " + std::to_string(m_options.snapshotAt) +
                                             " was never shown (the run showed " +
                                             std::to_string(m_snapshot->shownCommands) + ")";
    return false;
}

std::uint64_t GameSimulator::GetSimulatedTime() const {
    return m_program != nullptr ? m_program->backend.Now() - m_options.clockStart : 0;
}

HeadlessBackend& GameSimulator::GetBackend() {
    return m_program->backend;
}

CTobrell01View* GameSimulator::GetView() const {
    return m_program != nullptr ? m_program->view : nullptr;
}

void GameSimulator::PlayGame(int game, std::ostream& trace, SimSummary& summary) {
    HeadlessBackend& backend = m_program->backend;
    CTobrell01View* view = m_program->view;
    SimOptions perGame = m_options;
    // Just the player's random source gets this seed, 2 for game 1 at seed 1; the program was
    // given its own in Start. The copied options keep the recording pointer, so the games append
    // to one list.
    perGame.seed = m_options.seed + DWORD(game); // each game's human errs differently
    Player player(perGame, backend, *view);
    backend.Command(ID_FILE_NEW);
    if (m_options.recording != nullptr)
        m_options.recording->push_back(ReplayAction{backend.Now(), ReplayAction::Kind::Command, ID_FILE_NEW, {}});
    backend.RunFor(0);
    backend.RunUntil([&] { return player.Playing() && !backend.IsInvalid(view->m_hWnd); }, kWaitMs);
    while (player.Playing()) {
        // Taken before the answer, because the deadline may pass inside it for a slow player and
        // the view then holds other values.
        const LONG command = view->m_nCommand;
        const LONG deadline = view->m_nTicksPerCommand;
        const LONG score = view->m_nScore;
        player.Answer();
        // If the score already moved during Answer, the condition holds from the start. The end of
        // the game covers a failed command, which need not change the score.
        backend.RunUntil([&] { return view->m_nScore != score || !player.Playing(); }, kWaitMs);
        ++summary.commands;
        if (m_options.trace)
            trace << game << '\t' << command << '\t' << deadline << '\t' << view->m_nScore << '\t'
                  << Cp932ToUtf8(GetCommandInfo(command).pszText) << '\n';
        if (player.Playing())
            backend.RunUntil([&] { return !backend.IsInvalid(view->m_hWnd); }, kWaitMs);
    }
    // The end of the game has run inside the failed tick; let its last paint happen.
    backend.RunUntil([&] { return !backend.IsInvalid(view->m_hWnd); }, kWaitMs);
    ++summary.games;
    // The exact sum is kept beside the summary for the mean: scores 100 and 50 give 150 / 2 = 75.
    // The game count is raised first, so the divisor is not 0.
    m_totalScore += view->m_nScore;
    if (view->m_nScore > summary.best)
        summary.best = view->m_nScore;
    summary.meanScore = double(m_totalScore) / summary.games;
}

bool GameSimulator::Run(std::ostream& trace, SimSummary& summary, std::string& error) {
    if (!Start(error))
        return false;
    // Cleared after Start, so a stop box shown during the start does not count as a failed save.
    // When Start fails, the caller's summary is left as it was.
    summary = SimSummary{};
    m_totalScore = 0;
    m_nFailedSaves = 0;
    m_strLastFailure.clear();
    // Both clocks are read after the start, which keeps its cost out of the seconds and the rate.
    const std::uint64_t simulatedStart = GetSimulatedTime();
    const auto realStart = std::chrono::steady_clock::now();
    for (int game = 1; game <= m_options.games; ++game)
        PlayGame(game, trace, summary);
    summary.realSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - realStart).count();
    summary.simulatedSeconds = double(GetSimulatedTime() - simulatedStart) / 1000.0;
    summary.failedSaves = m_nFailedSaves;
    summary.lastFailure = m_strLastFailure;
    return true;
}

std::string FormatSimSummary(const SimSummary& s) {
    char line[256];
    // snprintf cuts the text to the buffer, closing null included, so a long line is shortened.
    std::snprintf(line, sizeof line,
                  "%d games, %lld commands, best %lld, mean %.2f, %.1f simulated seconds, "
                  "%.0f commands per second",
                  s.games, s.commands, s.best, s.meanScore, s.simulatedSeconds,
                  s.CommandsPerSecond());
    return line;
}
