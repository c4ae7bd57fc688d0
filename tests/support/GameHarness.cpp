/*
 * Plays the real program through commands and mouse input, in a private directory and on a virtual
 * clock. Construction prepares the directory and the sprite sheet before the program may start,
 * and destruction undoes this in reverse. The playing helpers look up the view, read its flags,
 * targets, score and state, send input, then run the backend until a condition holds or a limit of
 * virtual time passes. A game must be started before commands can be obeyed or a deadline missed,
 * since both refuse to act outside GAME_PLAYING.
 */
#include "tests/support/GameHarness.h"

#include "app/AppResources.h"
#include "framework/Ids.h"
#include "tests/support/SpriteFixture.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace {

std::filesystem::path MakeTemporaryDirectory() {
    return MakeTemporaryFolder("radozu-game");
}

constexpr DWORD kDeadlineWaitMs = 5000; // well beyond the slowest deadline (1.2 s)

} // namespace

GameHarness::GameHarness() : GameHarness(Options{}) {}

GameHarness::GameHarness(Options options)
    : m_options(options), m_previousDirectory(std::filesystem::current_path()),
      m_directory(MakeTemporaryDirectory()), m_backend(options.startTick),
      m_app(std::make_unique<CTobrell01App>()) {
    // The initialiser list has already captured the old current directory, so this change can be
    // undone by the destructor.
    std::filesystem::current_path(m_directory);
    switch (m_options.sprites) {
    case Sprites::Fixture:
        WriteFile("KELDOVAR.DIB", GetSpriteFixtureBytes());
        break;
    case Sprites::Generated:
        std::filesystem::copy_file(std::filesystem::path(RADOZU_PLAY_DIR) / "KELDOVAR.DIB",
                                   m_directory / "KELDOVAR.DIB");
        break;
    case Sprites::None:
        break;
    }
    if (m_options.start)
        Start();
}

GameHarness::~GameHarness() {
    m_app.reset(); // the program ends while its directory still exists
    std::error_code ignored;
    // The overloads taking an error code keep a failed cleanup from throwing out of the
    // destructor. The directory is left before it is removed, because some systems refuse to
    // delete a current directory.
    std::filesystem::current_path(m_previousDirectory, ignored);
    std::filesystem::remove_all(m_directory, ignored);
}

void GameHarness::WriteFile(const char* name, std::span<const BYTE> bytes) const {
    std::ofstream out(m_directory / name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!out.good())
        ADD_FAILURE() << "cannot write " << name;
}

std::vector<BYTE> GameHarness::ReadFile(const char* name) const {
    // A missing file gives an empty vector, just as an empty file does; use FileExists where the
    // difference matters.
    std::ifstream in(m_directory / name, std::ios::binary);
    return std::vector<BYTE>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool GameHarness::FileExists(const char* name) const {
    return std::filesystem::exists(m_directory / name);
}

BOOL GameHarness::Start() {
    m_started = m_app->Start(m_backend, GetAppResources(), {"radozu"});
    return m_started;
}

CTobrell01View* GameHarness::View() const {
    // The window is looked up on every call rather than cached, so the result follows the window's
    // lifetime.
    return dynamic_cast<CTobrell01View*>(m_backend.GetWnd(m_backend.FindWindow(WindowKind::View)));
}

CMainFrame* GameHarness::Frame() const {
    return dynamic_cast<CMainFrame*>(m_backend.GetWnd(m_backend.FindWindow(WindowKind::Frame)));
}

CTobrell01Doc* GameHarness::Document() const {
    CTobrell01View* view = View();
    return view != nullptr ? view->GetDocument() : nullptr;
}

bool GameHarness::RunUntilPainted(DWORD maxMs) {
    CTobrell01View* view = View();
    if (view == nullptr) {
        ADD_FAILURE() << "there is no play view";
        return false;
    }
    // The wait tests a copied id, so its condition never reads through the view pointer while the
    // program runs.
    const WindowId id = view->m_hWnd;
    if (!m_backend.RunUntil([&] { return !m_backend.IsInvalid(id); }, maxMs)) {
        ADD_FAILURE() << "the view was not painted within " << maxMs << " ms";
        return false;
    }
    return true;
}

bool GameHarness::StartGame() {
    CTobrell01View* view = View();
    if (view == nullptr) {
        ADD_FAILURE() << "there is no play view";
        return false;
    }
    m_backend.Command(ID_FILE_NEW);
    // The command is handled (with its box) before the wait, which would otherwise see the
    // previous game still playing.
    m_backend.RunFor(0);
    // Waiting for the paint as well as the state matters because the paint applies the targets
    // that the next SetFlags call will be given.
    const bool playing = m_backend.RunUntil(
        [&] { return view->m_nGameState == GAME_PLAYING && !m_backend.IsInvalid(view->m_hWnd); },
        kDeadlineWaitMs);
    if (!playing)
        ADD_FAILURE() << "the game did not start";
    return playing;
}

bool GameHarness::SetFlags(BOOL bRed, BOOL bWhite) {
    CTobrell01View* view = View();
    if (view == nullptr) {
        ADD_FAILURE() << "there is no play view";
        return false;
    }
    // A button message is sent only for a flag that differs: with red up and 0 wanted, the left
    // button is released. The BOOLs are compared as raw numbers, so callers must pass the same
    // values the view stores, not just any nonzero one.
    if (view->m_bRedUp != bRed) {
        if (bRed)
            m_backend.MouseDown(HeadlessBackend::Button::Left);
        else
            m_backend.MouseUp(HeadlessBackend::Button::Left);
    }
    if (view->m_bWhiteUp != bWhite) {
        if (bWhite)
            m_backend.MouseDown(HeadlessBackend::Button::Right);
        else
            m_backend.MouseUp(HeadlessBackend::Button::Right);
    }
    m_backend.RunFor(0);
    if (view->m_bRedUp != bRed || view->m_bWhiteUp != bWhite) {
        ADD_FAILURE() << "the flags did not follow the mouse";
        return false;
    }
    return true;
}

bool GameHarness::ObeyCommands(int count, const std::function<void()>& afterDeadline) {
    CTobrell01View* view = View();
    for (int i = 0; i < count; ++i) {
        if (view == nullptr || view->m_nGameState != GAME_PLAYING) {
            ADD_FAILURE() << "no game is running (command " << i + 1 << " of " << count << ")";
            return false;
        }
        if (!SetFlags(view->m_bRedTarget, view->m_bWhiteTarget))
            return false;
        // Taken before the clock runs, so that one deadline can be recognised: from 4, only 5 with
        // the game still playing counts as obeyed. A timeout leaves 4 and fails the same check,
        // which is why the result of RunUntil is not needed.
        const LONG score = view->m_nScore;
        m_backend.RunUntil(
            [&] { return view->m_nScore != score || view->m_nGameState != GAME_PLAYING; },
            kDeadlineWaitMs);
        if (view->m_nGameState != GAME_PLAYING || view->m_nScore != score + 1) {
            ADD_FAILURE() << "an obeyed command did not raise the score (command " << i + 1
                          << " of " << count << ", score " << view->m_nScore << ")";
            return false;
        }
        if (afterDeadline)
            afterDeadline();
        // The next pass reads the targets again, so without this paint it would set the flags for
        // the old command.
        if (!RunUntilPainted())
            return false;
    }
    return true;
}

bool GameHarness::MissDeadline() {
    CTobrell01View* view = View();
    if (view == nullptr || view->m_nGameState != GAME_PLAYING) {
        ADD_FAILURE() << "no game is running";
        return false;
    }
    // Only red is put wrong, 1 becoming 0 and 0 becoming 1, while white is brought to its target.
    if (!SetFlags(view->m_bRedTarget ? 0 : 1, view->m_bWhiteTarget))
        return false;
    if (!m_backend.RunUntil([&] { return view->m_nGameState != GAME_PLAYING; }, kDeadlineWaitMs)) {
        ADD_FAILURE() << "the missed deadline did not end the game";
        return false;
    }
    return true;
}
