// The framework's message queue, which the backends without a loop of their own use: what comes
// next (messages, the window system's events, paints, timers), how timers keep their beat, the
// input a box refuses and the accelerators a key press is offered to first.

#include "TestApp.h"

#include "framework/MessageQueue.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace {

// The window id comes first and wParam is added only for timers, keys and commands. A message
// outside the cases is written in decimal, so 0x400 for window 2 reads "2 message 1024".
std::string Describe(WindowId id, UINT message, WPARAM wParam) {
    std::string name;
    switch (message) {
    case WM_PAINT:
        name = "paint";
        break;
    case WM_TIMER:
        name = "timer " + std::to_string(wParam);
        break;
    case WM_KEYDOWN:
        name = "key " + std::to_string(wParam);
        break;
    case WM_COMMAND:
        name = "command " + std::to_string(wParam);
        break;
    case WM_LBUTTONDOWN:
        name = "click";
        break;
    default:
        name = "message " + std::to_string(message);
        break;
    }
    return std::to_string(id) + " " + name;
}

// A window that only records what reaches it; its paint handler begins the paint, as CPaintDC
// does, and tells whether it was asked to erase.
class QueueFixture : public ::testing::Test, protected MessageQueue::Host {
protected:
    class RecordingWnd : public CWnd {
    public:
        RecordingWnd(QueueFixture& fixture, WindowId id) : m_fixture(fixture), m_id(id) {}
        // BeginPaint is reached only for WM_PAINT, because the && stops before it for other
        // messages; its result decides whether " erased" is added.
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM) override {
            std::string entry = Describe(m_id, message, wParam);
            if (message == WM_PAINT && m_fixture.m_queue.BeginPaint(m_id))
                entry += " erased";
            // The stamp is the fixture's clock at delivery, not the time the timer was due, so a
            // timer due at 100 but delivered at 450 reads "@450".
            if (message == WM_TIMER)
                entry += " @" + std::to_string(m_fixture.m_now);
            m_fixture.m_log.push_back(entry);
            return 0;
        }

    private:
        QueueFixture& m_fixture;
        WindowId m_id;
    };

    QueueFixture() {
        for (WindowId id : {1u, 2u, 3u})
            m_windows[id] = std::make_unique<RecordingWnd>(*this, id);
    }

    // An id missing from m_windows gives null, so a test can make a window vanish by erasing its
    // entry.
    CWnd* FindWnd(WindowId id) const override {
        auto it = m_windows.find(id);
        return it == m_windows.end() ? nullptr : it->second.get();
    }
    // Only m_hidden is asked: an id whose window was erased still counts as able to paint.
    bool CanPaint(WindowId id) const override { return m_hidden.count(id) == 0; }
    // Takes one waiting event per call and logs its text; false means that the window system has
    // nothing left.
    bool TranslateEvent() override {
        if (m_events.empty())
            return false;
        m_log.push_back(m_events.front());
        m_events.pop_front();
        return true;
    }

    // Dispatches everything due at `now`.
    void RunAt(MessageQueue::Time now) {
        // The clock is set before dispatching because WindowProc stamps timer entries with it.
        m_now = now;
        while (m_queue.DispatchOne(m_now)) {
        }
    }
    // Runs the clock from its time to `until`, stopping at each timer as a loop would.
    void RunUntil(MessageQueue::Time until) {
        RunAt(m_now);
        while (auto next = m_queue.NextTimerDue()) {
            // A timer due exactly at the limit still runs; only a later one ends the loop.
            if (*next > until)
                break;
            // An overdue timer runs at the current time, so the clock never steps back here.
            RunAt(std::max(*next, m_now));
        }
        // The clock ends at the limit even when no timer was due then, so a following call carries
        // on from there.
        m_now = until;
    }

    // The fixture is the queue's host, so FindWnd, CanPaint and TranslateEvent above answer for
    // it.
    MessageQueue m_queue{*this};
    std::map<WindowId, std::unique_ptr<RecordingWnd>> m_windows;
    std::set<WindowId> m_hidden;
    std::deque<std::string> m_events; // what the window system has waiting
    std::vector<std::string> m_log;
    MessageQueue::Time m_now = 0;
};

using Log = std::vector<std::string>;

// The calls are made in nearly the reverse of the expected order. Posted messages and input share
// one line, so the key stays between 1024 and 1025. Window 2 paints before window 3 although 3 was
// invalidated first, and the timer comes last although it was set first.
TEST_F(QueueFixture, MessagesInTheirOrderThenEventsThenPaintsThenTimers) {
    m_queue.SetTimer(1, 7, 10, 0);
    m_queue.InvalidateWindow(3, false);
    m_queue.InvalidateWindow(2, true);
    m_queue.PostMessage(2, 0x400, 0, 0);
    m_queue.PostInput(1, WM_KEYDOWN, 70, 1);
    m_queue.PostMessage(1, 0x401, 0, 0);
    m_events = {"event a", "event b"};
    RunAt(10);
    EXPECT_EQ(m_log, (Log{"2 message 1024", "1 key 70", "1 message 1025", "event a", "event b",
                          "2 paint erased", "3 paint", "1 timer 7 @10"}));
}

TEST_F(QueueFixture, MessagePostedByAHandlerComesBeforeThePaintItAskedFor) {
    m_queue.PostMessage(1, 0x400, 0, 0);
    m_now = 0;
    // Exactly one message is dispatched; the test then makes the two calls itself, in the place
    // where a handler would have made them.
    ASSERT_TRUE(m_queue.DispatchOne(0));
    m_queue.InvalidateWindow(2, false);
    m_queue.PostMessage(1, 0x401, 0, 0);
    RunAt(0);
    EXPECT_EQ(m_log, (Log{"1 message 1024", "1 message 1025", "2 paint"}));
}

// A pending paint that cannot run must not hold up the timer, which ranks below paints. IsInvalid
// tells that the mark is kept, while HasPaintDue also depends on CanPaint, so the two differ until
// m_hidden is cleared.
TEST_F(QueueFixture, HiddenWindowKeepsItsInvalidationUntilItCanBeSeen) {
    m_hidden = {2};
    m_queue.InvalidateWindow(2, false);
    m_queue.SetTimer(1, 1, 10, 0);
    RunAt(10);
    EXPECT_EQ(m_log, (Log{"1 timer 1 @10"}));
    EXPECT_TRUE(m_queue.IsInvalid(2));
    EXPECT_FALSE(m_queue.HasPaintDue());
    m_queue.InvalidateWindow(2, true); // erase is or-ed in meanwhile
    m_queue.InvalidateWindow(2, false);
    m_hidden.clear();
    EXPECT_TRUE(m_queue.HasPaintDue());
    // The three requests for window 2 passed false, true and false, and they end in a single paint
    // that erases.
    RunAt(10);
    EXPECT_EQ(m_log.back(), "2 paint erased");
    EXPECT_FALSE(m_queue.IsInvalid(2));
}

struct TimerCase {
    const char* name;
    std::vector<std::pair<WindowId, UINT>> timers; // set in this order at time 0, ids 1, 2, ...
    MessageQueue::Time runUntil;
    Log expected;
};

void PrintTo(const TimerCase& c, std::ostream* os) {
    *os << c.name;
}

class TimerOrder : public QueueFixture, public ::testing::WithParamInterface<TimerCase> {};

TEST_P(TimerOrder, EarliestFirstAndEqualTimesInTheOrderSet) {
    UINT_PTR timerId = 1;
    // Timer ids go up across the whole list, not per window, so the id in a log entry also tells
    // the place in the setting order.
    for (const auto& [window, period] : GetParam().timers)
        m_queue.SetTimer(window, timerId++, period, 0);
    RunUntil(GetParam().runUntil);
    EXPECT_EQ(m_log, GetParam().expected);
}

// In the first case both timers are due at 60, and timer 1 goes first because it was set first,
// though timer 2 has fired more often. In the second case the windows come as 2, 1, 3, so the
// window id does not break the tie. In the third a period of 0 counts as 1; added as it is, it
// would leave the timer due at the same moment for ever.
INSTANTIATE_TEST_SUITE_P(
    Cases, TimerOrder,
    ::testing::Values(TimerCase{"ShorterPeriodFirst",
                                {{1, 30}, {2, 20}},
                                60,
                                {"2 timer 2 @20", "1 timer 1 @30", "2 timer 2 @40", "1 timer 1 @60",
                                 "2 timer 2 @60"}},
                      TimerCase{"EqualTimesBySettingOrder",
                                {{2, 10}, {1, 10}, {3, 10}},
                                10,
                                {"2 timer 1 @10", "1 timer 2 @10", "3 timer 3 @10"}},
                      TimerCase{"ZeroPeriodIsOneMillisecond",
                                {{1, 0}},
                                3,
                                {"1 timer 1 @1", "1 timer 1 @2", "1 timer 1 @3"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(QueueFixture, RestartedTimerStartsAgainAndComesAfterTimersSetBefore) {
    m_queue.SetTimer(1, 1, 10, 0);
    m_queue.SetTimer(2, 2, 15, 0);
    // The same window and timer id replace the first setting, so nothing fires at 10. The new due
    // time is 5 + 10 = 15, equal to timer 2's 0 + 15, and the restart puts timer 1 behind it.
    m_queue.SetTimer(1, 1, 10, 5); // restarted: due at 15, with timer 2, and after it
    RunUntil(15);
    EXPECT_EQ(m_log, (Log{"2 timer 2 @15", "1 timer 1 @15"}));
}

TEST_F(QueueFixture, TimerLateBySeveralPeriodsDeliversOneMessageAndKeepsItsPhase) {
    m_queue.SetTimer(1, 1, 100, 0);
    // The timer was due at 100, 200, 300 and 400 by now, but one message covers them all.
    RunAt(450); // the loop was busy from 100 to 450
    EXPECT_EQ(m_log, (Log{"1 timer 1 @450"}));
    // The next beat is a multiple of the period from the first setting: 500, not 450 + 100 = 550.
    EXPECT_EQ(m_queue.NextTimerDue(), MessageQueue::Time(500));
    RunAt(499);
    EXPECT_EQ(m_log.size(), 1u);
    RunAt(500);
    EXPECT_EQ(m_log.back(), "1 timer 1 @500");
}

TEST_F(QueueFixture, TimersDueAfterTheLimitWaitEvenIfTheClockIsPastIt) {
    m_queue.SetTimer(1, 1, 100, 0);
    m_now = 150;
    // The second argument limits the due time rather than the clock: the timer was due at 100, so
    // a limit of 99 holds it back although it is already 150. The limit is inclusive, so 100 lets
    // it go.
    EXPECT_FALSE(m_queue.DispatchOne(150, 99)); // a run that was to end at 99
    EXPECT_TRUE(m_log.empty());
    EXPECT_TRUE(m_queue.DispatchOne(150, 100));
    EXPECT_EQ(m_log, (Log{"1 timer 1 @150"}));
}

TEST_F(QueueFixture, PeriodsCountInTheBackendsUnit) {
    // The second argument is the number of clock units in a millisecond. A period of 5 set at 250
    // is due at 5 * 1000 + 250 = 5250, and next at 5250 + 5000 = 10250.
    MessageQueue microseconds(*this, 1000);
    microseconds.SetTimer(1, 1, 5, 250);
    EXPECT_EQ(microseconds.NextTimerDue(), MessageQueue::Time(5250));
    EXPECT_FALSE(microseconds.DispatchOne(5249));
    EXPECT_TRUE(microseconds.DispatchOne(5250));
    EXPECT_EQ(microseconds.NextTimerDue(), MessageQueue::Time(10250));
}

// Window 1 has a timer, a posted message, input and an invalidation when it is removed. Its object
// stays in m_windows, so anything the queue had kept would still reach it and show in the log.
// KillTimer goes by window and id together, so timer 2 of window 2 still fires.
TEST_F(QueueFixture, KilledTimerAndRemovedWindowLeaveNothingBehind) {
    m_queue.KillTimer(1, 9); // never set: harmless
    m_queue.SetTimer(1, 1, 10, 0);
    m_queue.SetTimer(2, 1, 10, 0);
    m_queue.SetTimer(2, 2, 10, 0);
    m_queue.KillTimer(2, 1);
    m_queue.PostMessage(1, 0x400, 0, 0);
    m_queue.PostInput(1, WM_LBUTTONDOWN, 0, 0);
    m_queue.InvalidateWindow(1, true);
    m_queue.RemoveWindow(1);
    RunUntil(10);
    EXPECT_EQ(m_log, (Log{"2 timer 2 @10"}));
    EXPECT_FALSE(m_queue.IsInvalid(1));
}

TEST_F(QueueFixture, MessageForAWindowThatIsGoneIsDropped) {
    m_queue.PostMessage(3, 0x400, 0, 0);
    m_queue.InvalidateWindow(3, false);
    // From here FindWnd gives null for window 3 while CanPaint still says yes, so both the message
    // and the paint come up for dispatch and have to be discarded.
    m_windows.erase(3); // gone without the backend telling the queue
    RunAt(0);
    EXPECT_TRUE(m_log.empty());
    EXPECT_FALSE(m_queue.HasMessages());
    EXPECT_FALSE(m_queue.IsInvalid(3));
}

// ------------------------------------------------------------------ key presses

struct KeyCase {
    const char* name;
    UINT key;
    bool ctrl;
    const char* reached; // what the program logged
};

void PrintTo(const KeyCase& c, std::ostream* os) {
    *os << c.name;
}

class KeyPress : public ::testing::TestWithParam<KeyCase> {};

// The headless loop, like the window system's, offers a key press to the frame's accelerators
// before the view gets it, and only with the modifiers the entry names.
TEST_P(KeyPress, AnAcceleratorBecomesItsCommandAnyOtherKeyReachesTheView) {
    TestProgram p;
    ASSERT_TRUE(p.started);
    // Runs what start-up left waiting, such as the first paint, so that the log cleared next holds
    // only what the key causes.
    p.backend.RunFor(0);
    TestLog().clear();
    if (GetParam().ctrl)
        p.backend.ControlKey(GetParam().key);
    else
        p.backend.KeyDown(GetParam().key);
    EXPECT_TRUE(TestLog().empty()); // queued, not handled while the script runs
    p.backend.RunFor(0);
    EXPECT_EQ(TestLog(), (std::vector<std::string>{GetParam().reached}));
}

// TestResources has Ctrl+T as its one accelerator, so that press arrives as the command that logs
// "view". T alone and Ctrl+U reach OnKeyDown, which logs the key codes 84 and 85.
INSTANTIATE_TEST_SUITE_P(Keys, KeyPress,
                         ::testing::Values(KeyCase{"CtrlT", 'T', true, "view"},
                                           KeyCase{"TWithoutCtrl", 'T', false, "key 84"},
                                           KeyCase{"CtrlU", 'U', true, "key 85"}),
                         [](const auto& info) { return std::string(info.param.name); });

// ------------------------------------------------------------------ input while a box is open

struct RefusedCase {
    const char* name;
    void (*send)(HeadlessBackend& backend);
};

void PrintTo(const RefusedCase& c, std::ostream* os) {
    *os << c.name;
}

class RefusedWhileABoxIsOpen : public ::testing::TestWithParam<RefusedCase> {
protected:
    // The switches are shared by the whole test program, so they are reset on both sides of each
    // test.
    void SetUp() override { Switches() = TestSwitches(); }
    void TearDown() override { Switches() = TestSwitches(); }
};

// The box stays open for 250 ms, so the 100 ms timer ticks at 100 and 200 before "box closed"; its
// third tick would come at 300. The posted command is handled inside the box's loop, which puts
// "view" between the two box entries.
TEST_P(RefusedWhileABoxIsOpen, InputIsRefusedAndPostedMessagesAndTimersGoOn) {
    TestProgram p;
    ASSERT_TRUE(p.started);
    p.backend.RunFor(0);
    p.View()->SetTimer(1, 100);
    p.backend.SetBoxResponder([&](const HeadlessBackend::BoxRecord&) {
        // Sent from the responder, the input arrives while the box is open, which is what gets it
        // refused.
        GetParam().send(p.backend);
        p.View()->PostMessage(WM_COMMAND, ID_TEST_VIEW_ONLY); // posted, not input
        return HeadlessBackend::BoxAnswer{250, IDOK};
    });
    TestLog().clear();
    p.backend.Command(ID_TEST_BOX);
    p.backend.RunFor(0);
    EXPECT_EQ(p.backend.RefusedInputCount(), 1);
    EXPECT_EQ(TestLog(), (std::vector<std::string>{"box open", "view", "tick 1 @100", "tick 1 @200",
                                                   "box closed"}));
    EXPECT_EQ(p.backend.OpenModalCount(), 0);
    ASSERT_NE(p.Frame(), nullptr); // a close request would have destroyed it
    // With the box closed the same input is taken.
    GetParam().send(p.backend);
    p.backend.RunFor(0);
    // The count stays at 1, so the second sending was accepted.
    EXPECT_EQ(p.backend.RefusedInputCount(), 1);
}

// Each entry must add exactly one to the refused count, the Ctrl+T press included. The lambdas
// capture nothing, which lets them convert to the plain function pointer in RefusedCase.
INSTANTIATE_TEST_SUITE_P(
    Inputs, RefusedWhileABoxIsOpen,
    ::testing::Values(
        RefusedCase{"MouseButton",
                    [](HeadlessBackend& b) { b.MouseDown(HeadlessBackend::Button::Left); }},
        RefusedCase{"KeyDown", [](HeadlessBackend& b) { b.KeyDown('F'); }},
        RefusedCase{"KeyUp", [](HeadlessBackend& b) { b.KeyUp('F'); }},
        RefusedCase{"AcceleratorKey", [](HeadlessBackend& b) { b.ControlKey('T'); }},
        RefusedCase{"MenuCommand", [](HeadlessBackend& b) { b.Command(ID_TEST_APP_ONLY); }},
        RefusedCase{"MouseOver", [](HeadlessBackend& b) { b.MoveMouse(); }},
        RefusedCase{"CloseRequest", [](HeadlessBackend& b) { b.Close(); }}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
