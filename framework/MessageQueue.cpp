/*
 * Holds pending messages, invalid windows and timers, and hands them out one at a time through
 * DispatchOne. Posting, invalidating and setting a timer only record work; handlers run when
 * DispatchOne picks an entry, finds its window through the host and calls BackendEvents. Handlers
 * may call back into the queue, so an entry's data is copied, and messages and timers are updated,
 * before the handler runs. An entry whose window is no longer found is used up without a call.
 */
#include "framework/MessageQueue.h"

#include "framework/Messages.h"

#include <algorithm>

// A unit of at least 1 keeps timer periods from becoming 0, by which DispatchTimer would divide.
MessageQueue::MessageQueue(Host& host, Time unitsPerMillisecond)
    : m_host(host), m_unitsPerMillisecond(std::max<Time>(1, unitsPerMillisecond)) {}

// ------------------------------------------------------------------------- messages

void MessageQueue::PostMessage(WindowId id, UINT message, WPARAM wParam, LPARAM lParam) {
    m_messages.push_back({id, message, wParam, lParam, false, {}});
}

void MessageQueue::PostInput(WindowId id, UINT message, WPARAM wParam, LPARAM lParam,
                             KeyModifiers modifiers) {
    // Window id 0 means no target here: such input is dropped and not counted as refused.
    if (id != 0)
        m_messages.push_back({id, message, wParam, lParam, true, modifiers});
}

void MessageQueue::DeliverMessage(const Message& m) {
    CWnd* wnd = m_host.FindWnd(m.window);
    if (wnd == nullptr)
        return;
    // Posted messages skip the refusal count, which is for input alone.
    if (!m.input) {
        BackendEvents::Posted(*wnd, m.message, m.wParam, m.lParam);
        return;
    }
    bool delivered = false;
    switch (m.message) {
    case WM_KEYDOWN:
        delivered = BackendEvents::KeyPress(*wnd, UINT(m.wParam), m.lParam, m.modifiers);
        break;
    case WM_KEYUP:
        delivered = BackendEvents::Key(*wnd, WM_KEYUP, UINT(m.wParam), m.lParam);
        break;
    case WM_COMMAND:
        delivered = BackendEvents::Command(*wnd, UINT(m.wParam & 0xFFFF));
        break;
    case WM_CLOSE:
        delivered = BackendEvents::CloseRequest(*wnd);
        break;
    case WM_SETCURSOR:
        delivered = BackendEvents::MouseOver(*wnd, UINT(m.lParam & 0xFFFF),
                                             UINT((std::uint32_t(m.lParam) >> 16) & 0xFFFF));
        break;
    default:
        delivered = BackendEvents::MouseButton(*wnd, m.message, m.wParam, m.lParam);
        break;
    }
    if (!delivered)
        ++m_nRefusedInput;
}

// ------------------------------------------------------------------------- paints

void MessageQueue::InvalidateWindow(WindowId id, bool erase) {
    // emplace leaves an existing entry untouched, so the flags are merged by hand: true followed
    // by false stays true.
    auto [it, added] = m_invalid.emplace(id, erase);
    if (!added)
        it->second = it->second || erase;
}

void MessageQueue::ValidateWindow(WindowId id) {
    m_invalid.erase(id);
}

bool MessageQueue::BeginPaint(WindowId id) {
    auto it = m_invalid.find(id);
    if (it == m_invalid.end())
        return false;
    // Read before the erase, which invalidates the iterator. A false result can also mean that the
    // window was not invalid at all.
    const bool erase = it->second;
    m_invalid.erase(it);
    return erase;
}

bool MessageQueue::HasPaintDue() const {
    return std::any_of(m_invalid.begin(), m_invalid.end(),
                       [this](const auto& entry) { return m_host.CanPaint(entry.first); });
}

bool MessageQueue::DispatchPaint() {
    for (const auto& [id, erase] : m_invalid) {
        if (!m_host.CanPaint(id))
            continue;
        // A copy, because id refers into the map entry that the paint removes. Returning straight
        // afterwards also avoids stepping a loop whose entry is gone.
        const WindowId paintId = id;
        if (CWnd* wnd = m_host.FindWnd(paintId))
            BackendEvents::Paint(*wnd); // validates the window, whatever the handler did
        else
            m_invalid.erase(paintId);
        return true;
    }
    return false;
}

// ------------------------------------------------------------------------- timers

void MessageQueue::SetTimer(WindowId id, UINT_PTR timerId, UINT periodMs, Time now) {
    // Removing the old timer first keeps each window and id pair unique; the new entry gets a
    // fresh order number.
    KillTimer(id, timerId);
    // Widened to Time before multiplying: 16 ms at 1000 units per millisecond gives 16000.
    const Time period = Time(std::max<UINT>(1, periodMs)) * m_unitsPerMillisecond;
    m_timers.push_back({id, timerId, period, now + period, m_nTimerOrder++});
}

void MessageQueue::KillTimer(WindowId id, UINT_PTR timerId) {
    std::erase_if(m_timers, [&](const Timer& t) { return t.window == id && t.id == timerId; });
}

std::optional<MessageQueue::Time> MessageQueue::NextTimerDue() const {
    std::optional<Time> next;
    for (const Timer& t : m_timers)
        if (!next || t.due < *next)
            next = t.due;
    return next;
}

// The timers are unsorted, so the whole list is scanned for the earliest due time, with the lower
// order number breaking ties.
bool MessageQueue::DispatchTimer(Time now, Time until) {
    const Timer* due = nullptr;
    for (const Timer& t : m_timers)
        if (t.due <= now && t.due <= until &&
            (due == nullptr || t.due < due->due || (t.due == due->due && t.order < due->order)))
            due = &t;
    if (due == nullptr)
        return false;
    const WindowId window = due->window;
    const UINT_PTR timerId = due->id;
    // Taken before the due time is moved on, otherwise the lateness would be lost. With due 100,
    // period 50 and now 230, lateness is 130 and the step is (130 / 50 + 1) * 50 = 150, so the
    // next due time is 250.
    const Time lateness = now - due->due;
    // However often the period elapsed meanwhile, one message; the next keeps the phase.
    for (Timer& t : m_timers)
        if (t.window == window && t.id == timerId)
            t.due += ((now - t.due) / t.period + 1) * t.period;
    m_host.TraceTimer(window, timerId, lateness);
    // The timer is already rescheduled, so a handler that kills or restarts it has the last word.
    if (CWnd* wnd = m_host.FindWnd(window))
        BackendEvents::Timer(*wnd, timerId);
    return true;
}

// ------------------------------------------------------------------------- the loop

void MessageQueue::RemoveWindow(WindowId id) {
    std::erase_if(m_messages, [id](const Message& m) { return m.window == id; });
    std::erase_if(m_timers, [id](const Timer& t) { return t.window == id; });
    m_invalid.erase(id);
}

bool MessageQueue::DispatchOne(Time now, Time until) {
    if (!m_messages.empty()) {
        // Copied and popped first, since the handler may post more messages or remove its window's
        // entries.
        const Message message = m_messages.front();
        m_messages.pop_front();
        DeliverMessage(message);
        return true;
    }
    if (m_host.TranslateEvent())
        return true;
    if (DispatchPaint())
        return true;
    return DispatchTimer(now, until);
}
