#pragma once
#include "framework/Win32MacroGuard.h"
// MessageQueue: the message loop's rules for the backends whose window system has no loop of its
// own (headless, web). It holds what the window system would: posted and input messages in the
// order they came, the invalid windows, and the timers; and it decides what comes next, in the
// window system's order:
// 1. the oldest posted or input message (input through BackendEvents, which refuses it while a
//    box or dialog is open; the refusals are counted);
// 2. else one event of the backend's own window system (Host::TranslateEvent), if one waits;
// 3. else a paint of the first invalid window (by window id) that can be seen;
// 4. else the timer that fell due first (equal times: the one set first); however many periods
//    elapsed meanwhile, it delivers one message, and its next time keeps the phase.
// The clock is the backend's: the queue is told the time and never reads a clock itself.

#include "framework/Backend.h"
#include "framework/BackendEvents.h"
#include "framework/Types.h"

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <vector>

class CWnd;

class MessageQueue {
public:
    // A time on the backend's clock, in the backend's own unit (given to the constructor).
    using Time = std::uint64_t;

    // What the queue needs of its backend.
    class Host {
    public:
        virtual ~Host() = default;
        // The program's window of a window id; null once it is gone.
        virtual CWnd* FindWnd(WindowId id) const = 0;
        // Whether the window can be seen now (it and its parents shown, none minimised): only
        // then is it painted; its invalidation waits meanwhile.
        virtual bool CanPaint(WindowId id) const = 0;
        // Translates one event that the window system has waiting into BackendEvents calls;
        // false when none is waiting. Asked only when no message is queued.
        virtual bool TranslateEvent() { return false; }
        // Just before a timer's message, how late it is (the backend's timestamp log).
        virtual void TraceTimer(WindowId, UINT_PTR, Time) {}
    };

    // unitsPerMillisecond: how many units of the backend's clock make a millisecond (headless
    // counts milliseconds, the browser microseconds).
    explicit MessageQueue(Host& host, Time unitsPerMillisecond = 1);
    MessageQueue(const MessageQueue&) = delete;
    MessageQueue& operator=(const MessageQueue&) = delete;

    // ---------------------------------------------------------------- messages
    // Backend::PostMessage: queued behind the messages already waiting.
    void PostMessage(WindowId id, UINT message, WPARAM wParam, LPARAM lParam);
    // The backend's input, queued the same way: a mouse button, WM_SETCURSOR (the hit-test code
    // and mouse message in lParam), WM_KEYDOWN (offered to the accelerators first, with
    // modifiers), WM_KEYUP, WM_COMMAND (the command in wParam) or WM_CLOSE.
    void PostInput(WindowId id, UINT message, WPARAM wParam, LPARAM lParam,
                   KeyModifiers modifiers = {});
    bool HasMessages() const { return !m_messages.empty(); }
    // Input that a box or dialog refused, since the queue was made.
    std::uint64_t RefusedInputCount() const { return m_nRefusedInput; }

    // ---------------------------------------------------------------- paints
    // Backend::InvalidateWindow: erase is or-ed in until the paint comes.
    void InvalidateWindow(WindowId id, bool erase);
    // Backend::ValidateWindow.
    void ValidateWindow(WindowId id);
    // Backend::BeginPaint: whether to erase; the window is valid from now on.
    bool BeginPaint(WindowId id);
    bool IsInvalid(WindowId id) const { return m_invalid.count(id) != 0; }
    // An invalid window can be seen, so a paint is due.
    bool HasPaintDue() const;

    // ---------------------------------------------------------------- timers
    // Backend::SetTimer: the first message periodMs after now (0 counts as 1); setting an
    // existing timer restarts it, and among timers due at the same time it then comes last.
    void SetTimer(WindowId id, UINT_PTR timerId, UINT periodMs, Time now);
    // Backend::KillTimer: harmless when the timer does not run.
    void KillTimer(WindowId id, UINT_PTR timerId);
    bool HasTimers() const { return !m_timers.empty(); }
    std::optional<Time> NextTimerDue() const;

    // Backend::DestroyWindow: its messages, invalidation and timers go with it.
    void RemoveWindow(WindowId id);

    // ---------------------------------------------------------------- the loop
    // Dispatches the next thing in the order above; timers only if due by `until` (and by now).
    // False when nothing was to be done.
    bool DispatchOne(Time now, Time until);
    bool DispatchOne(Time now) { return DispatchOne(now, now); }

private:
    struct Message {
        WindowId window;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        bool input;
        KeyModifiers modifiers;
    };
    struct Timer {
        WindowId window;
        UINT_PTR id;
        Time period;
        Time due;
        std::uint64_t order;
    };

    void DeliverMessage(const Message& message);
    bool DispatchPaint();
    bool DispatchTimer(Time now, Time until);

    Host& m_host;
    Time m_unitsPerMillisecond;
    std::deque<Message> m_messages;
    std::map<WindowId, bool> m_invalid; // invalid windows, and whether to erase
    std::vector<Timer> m_timers;
    std::uint64_t m_nTimerOrder = 0;
    std::uint64_t m_nRefusedInput = 0;
};
