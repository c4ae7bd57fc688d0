// The game loop played whole in the headless backend: the record after creation, the command
// draw and its refusal rules over many draws, the pace, the score cap and its digits, the start
// during a game, and the moment a command takes effect (the paint).

#include "app/ResourceIds.h"
#include "framework/Cp932.h"
#include "framework/Ids.h"
#include "framework/Runtime.h"
#include "game/CommandTable.h"
#include "tests/support/GameHarness.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

namespace {

std::string Text(const char* utf8) {
    return Utf8ToCp932(utf8);
}

bool IsGetReady(const HeadlessBackend::BoxRecord& box) {
    return box.text.Str() == Text("Ｇｅｔ　ｒｅａｄｙ！");
}

TEST(GameLoop, CreationLeavesAnIdleRecord) {
    GameHarness h;
    ASSERT_TRUE(h.IsStarted());
    ASSERT_TRUE(h.RunUntilPainted());
    CTobrell01View* view = h.View();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->m_nGameState, GAME_IDLE);
    EXPECT_EQ(view->m_nCommand, kNoCommand);
    EXPECT_EQ(view->m_nPose, 1);
    EXPECT_EQ(view->m_nScore, 0);
    EXPECT_EQ(view->m_bBeep, 0);
    EXPECT_EQ(view->m_bPartialPaint, 0);
    EXPECT_EQ(view->m_bShowArrows, 0);
    EXPECT_EQ(view->m_nTickMs, 100);
    EXPECT_EQ(view->m_nBasePeriodMs, 1200);
    EXPECT_EQ(view->m_nMaxSpeedSteps, 24);
    EXPECT_EQ(view->m_nScoreCap, 1000000000);
    EXPECT_EQ(view->m_fRandMax, 32767.0f);
    EXPECT_NE(view->m_hCursor, nullptr);
    EXPECT_EQ(view->m_hCursor, h.App().LoadCursor(IDC_GAME_CURSOR));
    // The idle paint applied "no command": the blank text, and no game started by itself.
    EXPECT_EQ(h.Document()->m_strCommandText.Str(), Text("　　　 　　　"));
    EXPECT_TRUE(h.Backend().Boxes().empty());
    EXPECT_TRUE(h.FileExists("KELDOVAR.dat"));
    h.Backend().RunFor(5000);
    EXPECT_EQ(view->m_nGameState, GAME_IDLE);
    EXPECT_TRUE(h.Backend().Beeps().empty());
}

// The random source is seeded with the tick count at creation: the first command of the first
// game is the first draw of the classic generator seeded so that is not 4 or 8.
TEST(GameLoop, SeedIsTheTickCountAtCreation) {
    for (DWORD tick : {DWORD(0), DWORD(1000), DWORD(123456789)}) {
        SCOPED_TRACE(tick);
        CrtRandom expected;
        expected.Seed(tick);
        LONG first = 9;
        while (first == 9 || first == 4 || first == 8)
            first = CommandFromRandom(expected.Next(), 32767.0f);

        GameHarness h(GameHarness::Options{tick, GameHarness::Sprites::Fixture, true});
        ASSERT_TRUE(h.StartGame());
        EXPECT_EQ(h.View()->m_nCommand, first);
    }
}

TEST(GameLoop, StartShowsGetReadyWhileIdleAndUntimed) {
    GameHarness h;
    CTobrell01View* view = h.View();
    struct Seen {
        LONG state;
        LONG pose;
    };
    std::vector<Seen> seen;
    h.Backend().SetBoxResponder([&](const HeadlessBackend::BoxRecord&) {
        seen.push_back({view->m_nGameState, view->m_nPose});
        return HeadlessBackend::BoxAnswer{3000, IDOK};
    });
    ASSERT_TRUE(h.StartGame());
    ASSERT_EQ(h.Backend().Boxes().size(), 1u);
    const auto& box = h.Backend().Boxes()[0];
    EXPECT_TRUE(IsGetReady(box));
    EXPECT_EQ(box.caption.Str(), "radozu");
    EXPECT_EQ(box.type, MB_OK);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].state, GAME_IDLE);
    EXPECT_EQ(seen[0].pose, 1);
    // Three seconds of an open box: no tick counted, and the paint inside it applied the
    // first command without a beep.
    EXPECT_EQ(view->m_nTick, 0);
    EXPECT_EQ(view->m_nGameState, GAME_PLAYING);
    EXPECT_EQ(view->m_nPose, 4);
    EXPECT_EQ(view->m_nScoreLen, 1);
    EXPECT_EQ(h.Document()->m_strCommandText.Str(), GetCommandInfo(view->m_nCommand).pszText);
    ASSERT_EQ(h.Backend().Beeps().size(), 1u);
    EXPECT_EQ(h.Backend().Beeps()[0].at, box.closedAt);
    EXPECT_EQ(h.Backend().Beeps()[0].type, 0xFFFFu);
}

TEST(GameLoop, FirstCommandIsNeverFourOrEight) {
    GameHarness h;
    std::map<LONG, int> firsts;
    for (int game = 0; game < 600; ++game) {
        ASSERT_TRUE(h.StartGame());
        ++firsts[h.View()->m_nCommand];
    }
    EXPECT_EQ(firsts.count(4), 0u);
    EXPECT_EQ(firsts.count(8), 0u);
    for (LONG allowed : {1, 2, 3, 5, 6, 7})
        EXPECT_GT(firsts[allowed], 0) << allowed;
    EXPECT_EQ(firsts.size(), 6u);
}

// Each draw after an obeyed command, seen before the paint applies it: the view holds the new
// number, the number obeyed last and the targets the earlier commands left.
TEST(GameLoop, DrawsFollowTheRefusalRules) {
    GameHarness h;
    ASSERT_TRUE(h.StartGame());
    CTobrell01View* view = h.View();
    // (candidate, red target, white target) -> times drawn
    std::map<std::tuple<LONG, BOOL, BOOL>, int> drawn;
    int repeats = 0;
    ASSERT_TRUE(h.ObeyCommands(4000, [&] {
        if (view->m_nCommand == view->m_nPrevCommand)
            ++repeats;
        ++drawn[{view->m_nCommand, view->m_bRedTarget, view->m_bWhiteTarget}];
    }));
    EXPECT_EQ(repeats, 0);
    auto times = [&](LONG c, int red, int white) {
        auto it = drawn.find({c, BOOL(red), BOOL(white)});
        return it == drawn.end() ? 0 : it->second;
    };
    for (int other = 0; other <= 1; ++other) {
        SCOPED_TRACE(other);
        // Refused: a negated command that would change its side's required state.
        EXPECT_EQ(times(3, 1, other), 0);
        EXPECT_EQ(times(4, 0, other), 0);
        EXPECT_EQ(times(7, other, 1), 0);
        EXPECT_EQ(times(8, other, 0), 0);
        // Offered: a negated command that keeps it, and plain commands in every state.
        EXPECT_GT(times(3, 0, other), 0);
        EXPECT_GT(times(4, 1, other), 0);
        EXPECT_GT(times(7, other, 0), 0);
        EXPECT_GT(times(8, other, 1), 0);
        for (int own = 0; own <= 1; ++own) {
            EXPECT_GT(times(1, own, other), 0);
            EXPECT_GT(times(2, own, other), 0);
            EXPECT_GT(times(5, other, own), 0);
            EXPECT_GT(times(6, other, own), 0);
        }
    }
}

// The repeat rule does not reach across games: a first command may equal the last one.
TEST(GameLoop, FirstCommandMayRepeatTheLastOfThePreviousGame) {
    GameHarness h;
    int repeated = 0;
    for (int game = 0; game < 200 && repeated == 0; ++game) {
        ASSERT_TRUE(h.StartGame());
        ASSERT_TRUE(h.ObeyCommands(2));
        const LONG last = h.View()->m_nCommand;
        ASSERT_TRUE(h.StartGame());
        if (h.View()->m_nCommand == last)
            ++repeated;
    }
    EXPECT_GT(repeated, 0);
}

std::vector<int> Ticks(std::initializer_list<std::pair<int, int>> runs) {
    std::vector<int> out;
    for (auto [ticks, count] : runs)
        out.insert(out.end(), std::size_t(count), ticks);
    return out;
}

struct PaceCase {
    const char* name;
    bool arrowsAtStart;
    int switchAfter;        // obeyed commands after which the arrows are switched (0: never)
    std::vector<int> ticks; // deadline of command 1, 2, ... in ticks
};

// The deadline of each command, measured as the virtual time between deadlines (one tick is
// 100 ms), for a game of 40 commands.
TEST(GameLoop, PaceFollowsTheScheduleAndTheArrowsAtEachRecomputation) {
    const PaceCase cases[] = {
        {"arrows off", false, 0, Ticks({{12, 6}, {11, 6}, {10, 6}, {9, 6}, {8, 16}})},
        {"arrows on", true, 0, Ticks({{12, 1}, {10, 5}, {9, 6}, {8, 6}, {7, 6}, {6, 16}})},
        {"on, off after the 24th", true, 24,
         Ticks({{12, 1}, {10, 5}, {9, 6}, {8, 6}, {7, 6}, {6, 16}})},
        {"off, on after the 24th", false, 24, Ticks({{12, 6}, {11, 6}, {10, 6}, {9, 6}, {8, 16}})},
        {"on after the 10th", false, 10,
         Ticks({{12, 6}, {11, 5}, {9, 1}, {8, 6}, {7, 6}, {6, 16}})},
        {"off after the 10th", true, 10,
         Ticks({{12, 1}, {10, 5}, {9, 5}, {11, 1}, {10, 6}, {9, 6}, {8, 16}})},
    };
    for (const PaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameHarness h;
        if (c.arrowsAtStart) {
            h.Backend().Command(ID_ARROW_SHOW);
            h.Backend().RunFor(0);
        }
        ASSERT_TRUE(h.StartGame());
        std::vector<std::uint64_t> deadlines = {h.Backend().Now()};
        auto record = [&] { deadlines.push_back(h.Backend().Now()); };
        const int total = int(c.ticks.size());
        if (c.switchAfter > 0) {
            ASSERT_TRUE(h.ObeyCommands(c.switchAfter, record));
            h.Backend().Command(c.arrowsAtStart ? ID_ARROW_HIDE : ID_ARROW_SHOW);
            h.Backend().RunFor(0);
            ASSERT_TRUE(h.ObeyCommands(total - 1 - c.switchAfter, record));
        } else {
            ASSERT_TRUE(h.ObeyCommands(total - 1, record));
        }
        ASSERT_TRUE(h.MissDeadline());
        record();
        std::vector<int> measured;
        for (std::size_t i = 1; i < deadlines.size(); ++i)
            measured.push_back(int(deadlines[i] - deadlines[i - 1]) / 100);
        EXPECT_EQ(measured, c.ticks);
    }
}

TEST(GameLoop, StartDuringAGameAbandonsItWithoutWriting) {
    GameHarness h;
    ASSERT_TRUE(h.StartGame());
    ASSERT_TRUE(h.ObeyCommands(30));
    const std::vector<BYTE> before = h.ReadFile("KELDOVAR.dat");
    const auto mtime = std::filesystem::last_write_time(h.Directory() / "KELDOVAR.dat");
    const std::size_t boxes = h.Backend().Boxes().size();

    ASSERT_TRUE(h.StartGame());
    CTobrell01View* view = h.View();
    ASSERT_EQ(h.Backend().Boxes().size(), boxes + 1);
    EXPECT_TRUE(IsGetReady(h.Backend().Boxes().back()));
    EXPECT_TRUE(h.Backend().Dialogs().empty());
    EXPECT_EQ(h.ReadFile("KELDOVAR.dat"), before);
    EXPECT_EQ(std::filesystem::last_write_time(h.Directory() / "KELDOVAR.dat"), mtime);
    for (const HighScoreEntry& e : view->m_aHighScores)
        EXPECT_EQ(e.lScore, 0);
    EXPECT_EQ(view->m_nScore, 0);
    EXPECT_EQ(view->m_nScoreLen, 1);
    EXPECT_EQ(view->m_nPose, 4);
    EXPECT_EQ(view->m_bRedUp, 0);
    EXPECT_EQ(view->m_bWhiteUp, 0);
    // The old timer is gone: the new game's first deadline is a full 1.2 s away.
    const std::uint64_t start = h.Backend().Now();
    ASSERT_TRUE(h.ObeyCommands(1));
    EXPECT_EQ(h.Backend().Now() - start, 1200u);
}

TEST(GameLoop, ScoreReachesOneAboveTheCapAndTheNextDeadlineEndsTheGame) {
    GameHarness h;
    ASSERT_TRUE(h.StartGame());
    CTobrell01View* view = h.View();
    view->m_nScore = view->m_nScoreCap - 1;
    ASSERT_TRUE(h.ObeyCommands(2));
    EXPECT_EQ(view->m_nScore, 1000000001);
    EXPECT_EQ(view->m_nScoreLen, 10);
    // Both flags right, and still the end.
    ASSERT_TRUE(h.SetFlags(view->m_bRedTarget, view->m_bWhiteTarget));
    ASSERT_TRUE(h.Backend().RunUntil([&] { return view->m_nGameState != GAME_PLAYING; }, 5000));
    EXPECT_EQ(view->m_nGameState, GAME_OVER);
    EXPECT_EQ(view->m_nScore, 1000000001);
    EXPECT_EQ(view->m_bRedUp, view->m_bRedTarget);
    EXPECT_EQ(view->m_bWhiteUp, view->m_bWhiteTarget);
    // The end of game saw that score.
    bool verdictSeen = false;
    for (const auto& box : h.Backend().Boxes())
        verdictSeen |= box.text.Str().rfind(Text("Score：1000000001"), 0) == 0;
    EXPECT_TRUE(verdictSeen);
}

TEST(GameLoop, ScoreLengthCountsTheDigits) {
    struct Case {
        LONG score;
        LONG length;
    };
    const Case cases[] = {{1, 1},   {9, 1},   {10, 2},          {99, 2},         {100, 3},
                          {101, 3}, {999, 3}, {1000000000, 10}, {1000000001, 10}};
    GameHarness h;
    ASSERT_TRUE(h.StartGame());
    CTobrell01View* view = h.View();
    EXPECT_EQ(view->m_nScoreLen, 1); // score 0
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        view->m_nScore = c.score - 1;
        ASSERT_TRUE(h.ObeyCommands(1));
        EXPECT_EQ(view->m_nScore, c.score);
        EXPECT_EQ(view->m_nScoreLen, c.length);
    }
}

TEST(GameLoop, EveryTimerMessageIsATick) {
    GameHarness h;
    ASSERT_TRUE(h.StartGame());
    CTobrell01View* view = h.View();
    const LONG tick = view->m_nTick;
    h.Backend().PostMessage(view->m_hWnd, WM_TIMER, 42, 0);
    h.Backend().RunFor(0);
    EXPECT_EQ(view->m_nTick, tick + 1);
}

// An obeyed command asks for a partial paint without erasing and a beep; the paint clears
// both. Outside a game a paint leaves them pending (a paint that erases is always a full one,
// so the pending partial paint is kept only by a paint without erasing).
TEST(GameLoop, EachCommandBeepsThroughItsPartialPaint) {
    GameHarness h;
    ASSERT_TRUE(h.StartGame());
    CTobrell01View* view = h.View();
    int checked = 0;
    ASSERT_TRUE(h.ObeyCommands(10, [&] {
        EXPECT_EQ(view->m_bPartialPaint, 1);
        EXPECT_EQ(view->m_bBeep, 1);
        EXPECT_TRUE(h.Backend().IsInvalid(view->m_hWnd));
        ++checked;
    }));
    EXPECT_EQ(checked, 10);
    EXPECT_EQ(view->m_bPartialPaint, 0);
    EXPECT_EQ(view->m_bBeep, 0);
    EXPECT_EQ(h.Backend().Beeps().size(), 11u); // the first command and ten more
    ASSERT_TRUE(h.MissDeadline());
    ASSERT_TRUE(h.RunUntilPainted());
    const std::size_t beeps = h.Backend().Beeps().size();
    view->m_bBeep = 1;
    view->m_bPartialPaint = 1;
    view->Invalidate(FALSE);
    ASSERT_TRUE(h.RunUntilPainted());
    EXPECT_EQ(h.Backend().Beeps().size(), beeps);
    EXPECT_EQ(view->m_bBeep, 1);
    EXPECT_EQ(view->m_bPartialPaint, 1);
}

// A command takes effect through the paint that shows it: while the window is minimised new
// numbers are drawn but not applied, and each deadline compares with the last painted targets.
TEST(GameLoop, UnpaintedCommandsAreNotApplied) {
    GameHarness h;
    ASSERT_TRUE(h.StartGame());
    ASSERT_TRUE(h.ObeyCommands(3));
    CTobrell01View* view = h.View();
    const BOOL red = view->m_bRedTarget;
    const BOOL white = view->m_bWhiteTarget;
    const std::string text = h.Document()->m_strCommandText.Str();
    const std::size_t beeps = h.Backend().Beeps().size();
    h.Backend().Minimize(h.Frame()->m_hWnd);
    ASSERT_TRUE(h.SetFlags(red, white));
    h.Backend().RunFor(10000); // about ten deadlines
    EXPECT_EQ(view->m_nGameState, GAME_PLAYING);
    EXPECT_GE(view->m_nScore, 3 + 8);
    EXPECT_EQ(view->m_bRedTarget, red);
    EXPECT_EQ(view->m_bWhiteTarget, white);
    EXPECT_EQ(h.Document()->m_strCommandText.Str(), text);
    EXPECT_EQ(h.Backend().Beeps().size(), beeps);
    // The next paint applies the current command and sounds the one pending beep.
    h.Backend().Restore(h.Frame()->m_hWnd);
    ASSERT_TRUE(h.RunUntilPainted());
    EXPECT_EQ(h.Document()->m_strCommandText.Str(), GetCommandInfo(view->m_nCommand).pszText);
    EXPECT_EQ(h.Backend().Beeps().size(), beeps + 1);
}

// Applying a number sets only its own side's target; 9 and other numbers set none.
TEST(GameLoop, PaintAppliesTheCurrentCommandToItsSideOnly) {
    struct Step {
        LONG command;
        BOOL red;
        BOOL white;
    };
    const Step steps[] = {
        {5, 0, 1}, {2, 0, 1}, {4, 1, 1}, {4, 1, 1}, {7, 1, 0},  {3, 0, 0},
        {8, 0, 1}, {1, 1, 1}, {9, 1, 1}, {0, 1, 1}, {10, 1, 1}, {6, 1, 0},
    };
    GameHarness h;
    CTobrell01View* view = h.View();
    ASSERT_TRUE(h.RunUntilPainted());
    for (const Step& s : steps) {
        SCOPED_TRACE(s.command);
        view->m_nCommand = s.command;
        view->Invalidate(TRUE);
        ASSERT_TRUE(h.RunUntilPainted());
        EXPECT_EQ(view->m_bRedTarget, s.red);
        EXPECT_EQ(view->m_bWhiteTarget, s.white);
        EXPECT_EQ(h.Document()->m_strCommandText.Str(), GetCommandInfo(s.command).pszText);
    }
}

// A box from the menu does not pause the game: the deadlines keep coming and the game can end
// (with its verdict box) while the rules box is still open.
TEST(GameLoop, RulesBoxDuringAGameDoesNotPauseIt) {
    GameHarness h;
    ASSERT_TRUE(h.StartGame());
    ASSERT_TRUE(h.ObeyCommands(2));
    CTobrell01View* view = h.View();
    h.Backend().SetBoxResponder([](const HeadlessBackend::BoxRecord& box) {
        return HeadlessBackend::BoxAnswer{box.depth == 1 ? 20000u : 0u, IDOK};
    });
    h.Backend().Command(ID_HOWTOPLAY);
    h.Backend().RunFor(0);
    EXPECT_EQ(view->m_nGameState, GAME_OVER);
    const auto& boxes = h.Backend().Boxes();
    ASSERT_GE(boxes.size(), 2u);
    const auto& rules = boxes[boxes.size() - 2];
    const auto& verdict = boxes.back();
    EXPECT_EQ(rules.depth, 1);
    EXPECT_EQ(verdict.depth, 2);
    EXPECT_LT(verdict.openedAt, rules.closedAt);
}

} // namespace
