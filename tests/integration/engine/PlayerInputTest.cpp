// The player's input in the headless backend: sequences of mouse and key events during a game,
// each followed by the flags, the pose, the key guards and whether a repaint was asked for;
// the same events outside a game; and the double clicks in every state.

#include "framework/Cp932.h"
#include "tests/support/GameHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Button = HeadlessBackend::Button;

// KeyRepeat stands apart from KeyDown because the game must treat them differently: a held key
// keeps sending presses, and those must not raise a flag again. LeftDouble and RightDouble stand
// for a whole double click, which ends with the button released.
enum class Event {
    LeftDown,
    LeftUp,
    RightDown,
    RightUp,
    LeftDouble,
    RightDouble,
    KeyDown,
    KeyRepeat,
    KeyUp,
};

// Virtual-key codes. F and Numpad6 raise and lower the red flag, J and Multiply the white one.
constexpr UINT F = 70, J = 74, Numpad6 = 102, Multiply = 106;

// One row of a scenario: an event and the state expected once it has been handled. The pose
// follows from the two flags: 4 with both down, 2 with red up, 5 with white up, 3 with both up.
struct Step {
    Event event;
    // Not read for mouse events, whose rows write 0.
    UINT key; // for the key events
    BOOL red, white;
    LONG pose;
    // A guard is set by a key press and cleared by the release of either key of its side; the
    // mouse leaves it alone. While it is 1, further presses on that side change nothing and ask
    // for no repaint.
    BOOL redGuard, whiteGuard;
    bool repaint; // the step asked for a (full) repaint
};

void Send(HeadlessBackend& b, Event e, UINT key) {
    switch (e) {
    case Event::LeftDown:
        b.MouseDown(Button::Left);
        break;
    case Event::LeftUp:
        b.MouseUp(Button::Left);
        break;
    case Event::RightDown:
        b.MouseDown(Button::Right);
        break;
    case Event::RightUp:
        b.MouseUp(Button::Right);
        break;
    case Event::LeftDouble:
        // The click ends with a release, so a flag that its presses raised is down again when the
        // step is checked.
        b.DoubleClick(Button::Left);
        break;
    case Event::RightDouble:
        b.DoubleClick(Button::Right);
        break;
    case Event::KeyDown:
        b.KeyDown(key);
        break;
    case Event::KeyRepeat:
        // The second argument marks the press as an auto-repeat of a key already down.
        b.KeyDown(key, true);
        break;
    case Event::KeyUp:
        b.KeyUp(key);
        break;
    }
}

// Steps build on each other: each row starts from the flags and guards the row before it left, so
// inserting or reordering rows changes what the later ones must expect.
struct Scenario {
    const char* name;
    std::vector<Step> steps;
};

// Each step's event is handled on its own, with the paint it asks for, before the next one.
void Play(const Scenario& s) {
    SCOPED_TRACE(s.name);
    GameHarness h;
    // Every scenario gets its own harness and game, so its first step starts with both flags down,
    // pose 4 and both guards clear. A failed ASSERT leaves only this function, and the caller goes
    // on with the next scenario.
    ASSERT_TRUE(h.StartGame());
    CTobrell01View* view = h.View();
    // No virtual time passes (RunFor(0)), so no deadline comes in the middle.
    int index = 0;
    for (const Step& step : s.steps) {
        SCOPED_TRACE("step " + std::to_string(++index));
        // Taken before the event is sent, so that a paint it causes is counted.
        const int paints = h.Backend().PaintCount(view->m_hWnd);
        Send(h.Backend(), step.event, step.key);
        h.Backend().RunFor(0);
        EXPECT_EQ(view->m_bRedUp, step.red);
        EXPECT_EQ(view->m_bWhiteUp, step.white);
        EXPECT_EQ(view->m_nPose, step.pose);
        EXPECT_EQ(view->m_bRedKeyHeld, step.redGuard);
        EXPECT_EQ(view->m_bWhiteKeyHeld, step.whiteGuard);
        // Checked in both directions: a row with false fails if any paint came, and a row with
        // true is met by one or more.
        EXPECT_EQ(h.Backend().PaintCount(view->m_hWnd) > paints, step.repaint);
    }
    EXPECT_EQ(view->m_nGameState, GAME_PLAYING);
    // A second box would mean that a double click had started a new game.
    EXPECT_EQ(h.Backend().Boxes().size(), 1u); // only the start's "Get ready"
}

TEST(PlayerInput, DuringAGame) {
    using E = Event;
    // Columns after the key: red, white, pose, red guard, white guard, repaint. In the second
    // scenario F gives red 1 and guard 1; the left button's release gives red 0 but leaves guard
    // 1, so the repeat is ignored. Only F's release brings the guard to 0, and the next press
    // raises red again.
    const Scenario scenarios[] = {
        {"auto-repeat raises once",
         {{E::KeyDown, F, 1, 0, 2, 1, 0, true},
          {E::KeyRepeat, F, 1, 0, 2, 1, 0, false},
          {E::KeyRepeat, F, 1, 0, 2, 1, 0, false},
          {E::KeyUp, F, 0, 0, 4, 0, 0, true}}},
        {"F held, the left button lowers red and the repeat does not raise it again",
         {{E::KeyDown, F, 1, 0, 2, 1, 0, true},
          {E::LeftDown, 0, 1, 0, 2, 1, 0, true},
          {E::LeftUp, 0, 0, 0, 4, 1, 0, true},
          {E::KeyRepeat, F, 0, 0, 4, 1, 0, false},
          {E::KeyUp, F, 0, 0, 4, 0, 0, true},
          {E::KeyDown, F, 1, 0, 2, 1, 0, true}}},
        {"releasing F lowers red while the left button holds it",
         {{E::LeftDown, 0, 1, 0, 2, 0, 0, true},
          {E::KeyDown, F, 1, 0, 2, 1, 0, true},
          {E::KeyUp, F, 0, 0, 4, 0, 0, true},
          {E::LeftUp, 0, 0, 0, 4, 0, 0, true}}},
        {"the keypad keys share the guards of F and J",
         {{E::KeyDown, Numpad6, 1, 0, 2, 1, 0, true},
          {E::KeyDown, F, 1, 0, 2, 1, 0, false},
          {E::KeyUp, F, 0, 0, 4, 0, 0, true},
          {E::KeyDown, Multiply, 0, 1, 5, 0, 1, true},
          {E::KeyRepeat, Multiply, 0, 1, 5, 0, 1, false},
          {E::KeyDown, J, 0, 1, 5, 0, 1, false},
          {E::KeyUp, Multiply, 0, 0, 4, 0, 0, true},
          {E::KeyDown, J, 0, 1, 5, 0, 1, true},
          {E::KeyDown, F, 1, 1, 3, 1, 1, true},
          {E::KeyUp, Numpad6, 0, 1, 5, 0, 1, true},
          {E::KeyUp, J, 0, 0, 4, 0, 0, true}}},
        {"poses follow both flags",
         {{E::LeftDown, 0, 1, 0, 2, 0, 0, true},
          {E::RightDown, 0, 1, 1, 3, 0, 0, true},
          {E::LeftUp, 0, 0, 1, 5, 0, 0, true},
          {E::LeftDown, 0, 1, 1, 3, 0, 0, true},
          {E::RightUp, 0, 1, 0, 2, 0, 0, true},
          {E::LeftUp, 0, 0, 0, 4, 0, 0, true}}},
        {"a change to the value the flag has still repaints",
         {{E::LeftUp, 0, 0, 0, 4, 0, 0, true},
          {E::RightUp, 0, 0, 0, 4, 0, 0, true},
          {E::KeyUp, J, 0, 0, 4, 0, 0, true}}},
        {"other keys do nothing",
         {{E::KeyDown, 71, 0, 0, 4, 0, 0, false},
          {E::KeyDown, 54, 0, 0, 4, 0, 0, false},
          {E::KeyDown, 56, 0, 0, 4, 0, 0, false},
          {E::KeyDown, 75, 0, 0, 4, 0, 0, false},
          {E::KeyUp, 71, 0, 0, 4, 0, 0, false}}},
        {"double clicks act as presses and never restart",
         {{E::LeftDouble, 0, 0, 0, 4, 0, 0, true},
          {E::RightDouble, 0, 0, 0, 4, 0, 0, true},
          {E::RightDown, 0, 0, 1, 5, 0, 0, true},
          {E::LeftDouble, 0, 0, 1, 5, 0, 0, true}}},
    };
    for (const Scenario& s : scenarios)
        Play(s);
}

// Outside a game no event changes anything or asks for a repaint; only the left double click
// acts, by starting a game.
TEST(PlayerInput, NothingOutsideAGame) {
    struct Ev {
        Event event;
        UINT key;
    };
    // The left double click is left out because it would start a game.
    const Ev events[] = {
        {Event::LeftDown, 0},    {Event::LeftUp, 0},       {Event::RightDown, 0},
        {Event::RightUp, 0},     {Event::KeyDown, F},      {Event::KeyUp, F},
        {Event::KeyDown, J},     {Event::KeyUp, Multiply}, {Event::KeyDown, Numpad6},
        {Event::RightDouble, 0},
    };
    for (bool afterAGame : {false, true}) {
        SCOPED_TRACE(afterAGame ? "game over, F and the right button left holding"
                                : "idle before the first game");
        GameHarness h;
        CTobrell01View* view = h.View();
        if (afterAGame) {
            ASSERT_TRUE(h.StartGame());
            // Red is raised by key, which also sets its guard, and white by mouse, which does not.
            // With both flags up, a release that was wrongly obeyed would show; with them down it
            // would change nothing.
            h.Backend().KeyDown(F);
            h.Backend().MouseDown(Button::Right);
            // The game ends at the first deadline whose targets are not both up; 5000 ms leaves
            // room for four deadlines of 1200 ms.
            ASSERT_TRUE(
                h.Backend().RunUntil([&] { return view->m_nGameState == GAME_OVER; }, 5000));
        }
        // Uses up any repaint still pending, which would otherwise be counted against the first
        // event.
        ASSERT_TRUE(h.RunUntilPainted());
        const BOOL red = view->m_bRedUp, white = view->m_bWhiteUp;
        const BOOL redGuard = view->m_bRedKeyHeld, whiteGuard = view->m_bWhiteKeyHeld;
        const LONG pose = view->m_nPose, state = view->m_nGameState;
        const std::size_t boxes = h.Backend().Boxes().size();
        for (const Ev& e : events) {
            const int paints = h.Backend().PaintCount(view->m_hWnd);
            Send(h.Backend(), e.event, e.key);
            h.Backend().RunFor(0);
            // The event is printed as its position in the enum, from 0 for LeftDown to 8 for
            // KeyUp.
            EXPECT_EQ(h.Backend().PaintCount(view->m_hWnd), paints) << int(e.event);
        }
        EXPECT_EQ(view->m_bRedUp, red);
        EXPECT_EQ(view->m_bWhiteUp, white);
        EXPECT_EQ(view->m_bRedKeyHeld, redGuard);
        EXPECT_EQ(view->m_bWhiteKeyHeld, whiteGuard);
        EXPECT_EQ(view->m_nPose, pose);
        EXPECT_EQ(view->m_nGameState, state);
        EXPECT_EQ(h.Backend().Boxes().size(), boxes);
        // Confirms that this round really began with raised flags and a set guard, without which
        // the comparisons above would prove little.
        if (afterAGame) {
            EXPECT_EQ(red, 1);
            EXPECT_EQ(redGuard, 1);
            EXPECT_EQ(white, 1);
        }
    }
}

TEST(PlayerInput, LeftDoubleClickStartsAGameWhenNoneRuns) {
    for (bool afterAGame : {false, true}) {
        SCOPED_TRACE(afterAGame ? "game over" : "idle");
        GameHarness h;
        CTobrell01View* view = h.View();
        if (afterAGame) {
            ASSERT_TRUE(h.StartGame());
            ASSERT_TRUE(h.MissDeadline());
        }
        // The earlier game has already left boxes behind, so the start is recognised by one more
        // box, not by a total.
        const std::size_t boxes = h.Backend().Boxes().size();
        h.Backend().DoubleClick(Button::Left);
        h.Backend().RunFor(0);
        ASSERT_EQ(h.Backend().Boxes().size(), boxes + 1);
        EXPECT_EQ(h.Backend().Boxes().back().text.Str(), Utf8ToCp932("Ｇｅｔ　ｒｅａｄｙ！"));
        EXPECT_EQ(view->m_nGameState, GAME_PLAYING);
        // The press before it and the releases around it changed nothing.
        EXPECT_EQ(view->m_bRedUp, 0);
        // Pose 4 is the playing pose with both flags down; before a first game the pose is 1.
        EXPECT_EQ(view->m_nPose, 4);
        EXPECT_EQ(view->m_nScore, 0);
    }
}

// Between deadlines the flags may go up and down freely; only the state at the deadline counts.
TEST(PlayerInput, OnlyTheStateAtTheDeadlineCounts) {
    GameHarness h;
    ASSERT_TRUE(h.StartGame());
    CTobrell01View* view = h.View();
    const BOOL red = view->m_bRedTarget;
    // Five rounds of 100 ms up and 50 ms down take 750 ms, short of the first deadline at 1200 ms.
    // Longer or additional rounds could cross it and end the game.
    for (int i = 0; i < 5; ++i) {
        h.Backend().MouseDown(Button::Left);
        h.Backend().RunFor(100);
        h.Backend().MouseUp(Button::Left);
        h.Backend().RunFor(50);
    }
    ASSERT_EQ(view->m_nScore, 0);
    ASSERT_TRUE(h.SetFlags(red, view->m_bWhiteTarget));
    // A wrong state at the deadline would end the game with the score still 0, so reaching 1 shows
    // that the flags set last were the ones compared.
    ASSERT_TRUE(h.Backend().RunUntil([&] { return view->m_nScore == 1; }, 2000));
    EXPECT_EQ(view->m_nGameState, GAME_PLAYING);
}

} // namespace
