// The order in which the framework and the headless backend deliver messages, modal loops,
// the exception rule and command routing.

#include "TestApp.h"

#include "framework/CFrameWnd.h"
#include "framework/FrameworkStrings.h"
#include "framework/Ids.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Drives a small test program on the headless backend and compares the log its handlers write with
// the expected order of events. A test sets the switches that change how the handlers behave,
// starts a TestProgram, posts commands, keys or timers, and lets the backend's simulated clock run
// with RunFor. Switches and log are reached through global functions, so the switches are reset
// before and after each test, and several tests clear the log once start-up is over.
class MessageLoop : public ::testing::Test {
protected:
    void SetUp() override { Switches() = TestSwitches(); }
    void TearDown() override { Switches() = TestSwitches(); }
};

// Works on its own copy, so the log itself keeps its entries. Used where paints may occur but
// their place does not matter.
std::vector<std::string> Without(std::vector<std::string> log, const std::string& entry) {
    log.erase(std::remove(log.begin(), log.end(), entry), log.end());
    return log;
}

TEST_F(MessageLoop, PaintRequestedByATickComesBeforeTheNextTick) {
    Switches().invalidateOnTick = true;
    TestProgram p;
    ASSERT_TRUE(p.started);
    p.backend.RunFor(0); // the initial paint
    TestLog().clear();
    // Start-up took no simulated time, so the period counts from 0 and the ticks fall at 100, 200
    // and 300.
    p.View()->SetTimer(1, 100);
    p.backend.RunFor(300);
    EXPECT_EQ(TestLog(), (std::vector<std::string>{"tick 1 @100", "paint", "tick 1 @200", "paint",
                                                   "tick 1 @300", "paint"}));
}

TEST_F(MessageLoop, TimerThatFellDueSeveralTimesWhileBusyDeliversOneMessage) {
    Switches().busyMsInTick = 350; // the first tick's handler takes 3.5 periods
    TestProgram p;
    p.View()->SetTimer(1, 100);
    // The tick comes at 100 and its handler uses up 350, so the clock stands at 450 when this
    // returns.
    p.backend.RunFor(100);
    // Later ticks must cost no time, or they would fall behind again and hide the return to the
    // old phase.
    Switches().busyMsInTick = 0;
    p.backend.RunFor(150); // clock 450 -> 600
    // One late tick at 450 for the periods that elapsed at 200, 300 and 400, then on phase.
    EXPECT_EQ(Without(TestLog(), "paint"),
              (std::vector<std::string>{"tick 1 @100", "tick 1 @450", "tick 1 @500", "tick 1 @600"}));
}

TEST_F(MessageLoop, MinimisedWindowGetsNoPaintsButTimersGoOn) {
    Switches().invalidateOnTick = true;
    TestProgram p;
    p.backend.RunFor(0);
    // The frame is minimised, not the view, yet it is the view's paints that must stop.
    p.backend.Minimize(p.backend.FindWindow(WindowKind::Frame));
    TestLog().clear();
    p.View()->SetTimer(1, 100);
    p.backend.RunFor(200);
    EXPECT_EQ(TestLog(), (std::vector<std::string>{"tick 1 @100", "tick 1 @200"}));
    p.backend.Restore(p.backend.FindWindow(WindowKind::Frame));
    p.backend.RunFor(0);
    // The ticks invalidated the view while it was minimised; the paint they asked for is held back
    // until the window is restored.
    EXPECT_EQ(TestLog().back(), "paint");
}

TEST_F(MessageLoop, TimerIdIsPassedAndKillingAStoppedTimerIsHarmless) {
    TestProgram p;
    p.View()->KillTimer(7); // never started
    p.View()->SetTimer(7, 50);
    p.backend.RunFor(50);
    p.View()->KillTimer(7);
    p.View()->KillTimer(7);
    p.backend.RunFor(500);
    // The last run is ten periods long, so a timer that survived KillTimer would show up here.
    EXPECT_EQ(Without(TestLog(), "paint"), (std::vector<std::string>{"tick 7 @50"}));
}

TEST_F(MessageLoop, TimersAndPaintsRunInsideABoxWhileInputIsRefused) {
    Switches().invalidateOnTick = true;
    TestProgram p;
    p.backend.RunFor(0);
    p.View()->SetTimer(1, 100);
    // The responder is called while the box is open and answers with the time it stays up and the
    // button pressed. In 250 ms the ticks at 100 and 200 fit, and the one at 300 does not.
    p.backend.SetBoxResponder([&](const HeadlessBackend::BoxRecord&) {
        p.backend.KeyDown('F'); // typed while the box is open
        return HeadlessBackend::BoxAnswer{250, IDOK};
    });
    TestLog().clear();
    p.backend.Command(ID_TEST_BOX);
    p.backend.RunFor(0);
    EXPECT_EQ(TestLog(), (std::vector<std::string>{"box open", "tick 1 @100", "paint", "tick 1 @200",
                                                   "paint", "box closed"}));
    EXPECT_EQ(p.backend.RefusedInputCount(), 1);
    ASSERT_EQ(p.backend.Boxes().size(), 1u);
    EXPECT_EQ(p.backend.Boxes()[0].caption, "radozu"); // no caption of its own: the app title
    EXPECT_EQ(p.backend.Boxes()[0].text, "hello");
    EXPECT_EQ(p.backend.Boxes()[0].closedAt - p.backend.Boxes()[0].openedAt, 250u);
    // After the box the same key is delivered again.
    p.backend.KeyDown('F');
    p.backend.RunFor(0);
    EXPECT_EQ(TestLog().back(), "key 70");
}

TEST_F(MessageLoop, BoxOpenedByATickWhileAnotherBoxIsOpenNestsInsideIt) {
    TestProgram p;
    Switches().boxOnTick = true; // the first tick opens a box of its own
    p.View()->SetTimer(1, 100);
    // The outer box stays for 1000 ms and any box inside it for 200. The first tick at 100 opens
    // the inner one, which therefore closes at 300. The ticks from 100 to 900 fall within the
    // outer box, which gives the nine counted at the end.
    p.backend.SetBoxResponder([](const HeadlessBackend::BoxRecord& box) {
        return HeadlessBackend::BoxAnswer{box.depth == 1 ? 1000u : 200u, IDOK};
    });
    p.backend.Command(ID_TEST_BOX);
    p.backend.RunFor(0);
    const auto& boxes = p.backend.Boxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, "hello");
    EXPECT_EQ(boxes[1].text, "tick box");
    EXPECT_EQ(boxes[1].depth, 2);
    EXPECT_EQ(boxes[1].openedAt, 100u);
    EXPECT_EQ(boxes[1].closedAt, 300u);
    EXPECT_EQ(boxes[0].closedAt, 1000u);
    EXPECT_EQ(p.backend.OpenModalCount(), 0);
    // Ticks went on inside both boxes (the inner one's handler was still running meanwhile).
    EXPECT_GE(std::count_if(TestLog().begin(), TestLog().end(),
                            [](const std::string& e) { return e.rfind("tick", 0) == 0; }),
              9);
}

TEST_F(MessageLoop, ExceptionInACommandHandlerShowsAStopBoxAndSkipsTheRest) {
    TestProgram p;
    p.backend.Command(ID_TEST_THROW);
    p.backend.RunFor(0);
    ASSERT_EQ(p.backend.Boxes().size(), 1u);
    // The type also carries the button bits, so the mask picks out the icon alone.
    EXPECT_EQ(p.backend.Boxes()[0].type & MB_ICONMASK, MB_ICONSTOP);
    EXPECT_EQ(p.backend.Boxes()[0].text, FormatMessageText(AFX_IDP_FILE_DISKFULL, "KELDOVAR.dat"));
    EXPECT_EQ(p.backend.Boxes()[0].caption, "radozu");
    // The program goes on.
    p.backend.Command(ID_TEST_VIEW_ONLY);
    p.backend.RunFor(0);
    EXPECT_EQ(TestLog().back(), "view");
}

TEST_F(MessageLoop, ExceptionInAPaintValidatesTheWindowAndShowsNothing) {
    TestProgram p;
    Switches().throwInPaint = true;
    p.View()->Invalidate();
    p.backend.RunFor(0);
    WindowId view = p.backend.FindWindow(WindowKind::View);
    // A window left invalid would be asked to paint again at once and throw again, without end.
    // The count taken below must therefore stay the same while the clock runs on.
    EXPECT_FALSE(p.backend.IsInvalid(view));
    EXPECT_TRUE(p.backend.Boxes().empty());
    int paints = p.backend.PaintCount(view);
    p.backend.RunFor(100);
    EXPECT_EQ(p.backend.PaintCount(view), paints); // no repaint loop
}

struct RouteCase {
    UINT command;
    const char* handledBy; // "" when nobody has it
};

// Deriving from MessageLoop gives every routed command the same reset of the switches.
class CommandRouting : public MessageLoop, public ::testing::WithParamInterface<RouteCase> {};

TEST_P(CommandRouting, FirstMapOnTheRouteViewDocumentFrameAppWins) {
    TestProgram p;
    p.backend.RunFor(0);
    TestLog().clear();
    p.backend.Command(GetParam().command);
    p.backend.RunFor(0);
    // Stays empty when nobody handles the command. Comparing the whole log also shows that no
    // second handler ran after the first.
    std::vector<std::string> expected;
    if (*GetParam().handledBy)
        expected.push_back(GetParam().handledBy);
    EXPECT_EQ(TestLog(), expected);
}

INSTANTIATE_TEST_SUITE_P(Route, CommandRouting,
                         ::testing::Values(RouteCase{ID_TEST_VIEW_ONLY, "view"},
                                           RouteCase{ID_TEST_EVERYWHERE, "view"},
                                           RouteCase{ID_TEST_NOT_VIEW, "doc"},
                                           RouteCase{ID_TEST_FRAME_APP, "frame"},
                                           RouteCase{ID_TEST_APP_ONLY, "app"},
                                           RouteCase{49999, ""}));

TEST_F(MessageLoop, ExitCommandClosesTheMainWindowAndEndsTheLoop) {
    TestProgram p;
    p.View()->SetTimer(1, 100);
    p.backend.Command(ID_APP_EXIT);
    // The timer is still set and would tick ten times in this span, so the run also shows that a
    // pending timer does not keep the program alive.
    p.backend.RunFor(1000);
    EXPECT_TRUE(p.backend.HasQuit());
    EXPECT_EQ(p.backend.FindWindow(WindowKind::View), 0u);
    EXPECT_EQ(p.app.m_pMainWnd, nullptr);
}

} // namespace
