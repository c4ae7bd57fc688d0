#include "platform/headless/HeadlessBackend.h"

#include "framework/CDialog.h"
#include "framework/CFrameWnd.h"
#include "framework/CString.h"
#include "framework/CWnd.h"
#include "framework/Resources.h"

#include <algorithm>
#include <cassert>

struct HeadlessBackend::Window {
    CWnd* wnd;
    WindowKind kind;
    WindowId parent;
    CString caption;
    bool visible = false;
    bool minimized = false;
    bool invalid = false;
    bool erase = false;
    int paints = 0;
    CSize client;
    Surface surface; // views only
    std::map<UINT, bool> menuChecks;
    std::vector<CString> panes;
};

HeadlessBackend::HeadlessBackend(DWORD startTick, std::uint64_t startClock)
    : m_startTick(startTick), m_startClock(startClock), m_now(startClock) {}

HeadlessBackend::~HeadlessBackend() = default;

HeadlessBackend::Window* HeadlessBackend::Find(WindowId id) const {
    auto it = m_windows.find(id);
    return it == m_windows.end() ? nullptr : it->second.get();
}

// A window is painted only while it and every parent are shown and none is minimised.
bool HeadlessBackend::CanPaint(const Window& w) const {
    for (const Window* p = &w; p != nullptr; p = Find(p->parent)) {
        if (p->minimized)
            return false;
        if (p->parent == 0 && !p->visible)
            return false;
    }
    return true;
}

WindowId HeadlessBackend::FindWindow(WindowKind kind) const {
    for (const auto& [id, w] : m_windows)
        if (w->kind == kind)
            return id;
    return 0;
}

WindowId HeadlessBackend::FocusWindow() const { return FindWindow(WindowKind::View); }
WindowId HeadlessBackend::MainFrame() const { return FindWindow(WindowKind::Frame); }

CWnd* HeadlessBackend::GetWnd(WindowId id) const {
    Window* w = Find(id);
    return w ? w->wnd : nullptr;
}

const Surface* HeadlessBackend::GetSurface(WindowId id) const {
    Window* w = Find(id);
    return w ? &w->surface : nullptr;
}

bool HeadlessBackend::IsVisible(WindowId id) const {
    Window* w = Find(id);
    return w != nullptr && CanPaint(*w);
}

bool HeadlessBackend::IsInvalid(WindowId id) const {
    Window* w = Find(id);
    return w != nullptr && w->invalid;
}

int HeadlessBackend::PaintCount(WindowId id) const {
    Window* w = Find(id);
    return w ? w->paints : 0;
}

CString HeadlessBackend::GetCaption(WindowId id) const {
    Window* w = Find(id);
    return w ? w->caption : CString();
}

// ------------------------------------------------------------------------- the loop

std::optional<std::uint64_t> HeadlessBackend::NextTimerDue() const {
    std::optional<std::uint64_t> next;
    for (const Timer& t : m_timers)
        if (!next || t.due < *next)
            next = t.due;
    return next;
}

bool HeadlessBackend::DispatchOne(std::uint64_t until) {
    if (!m_queue.empty()) {
        Queued q = m_queue.front();
        m_queue.pop_front();
        Window* w = Find(q.window);
        if (w == nullptr)
            return true;
        if (q.input && m_modalDepth > 0) {
            // A modal box or dialog is open: its owner's windows get no mouse, key or menu input.
            ++m_refusedInput;
            return true;
        }
        w->wnd->SendMessage(q.message, q.wParam, q.lParam);
        return true;
    }
    for (auto& [id, w] : m_windows) {
        if (w->invalid && CanPaint(*w)) {
            WindowId paintId = id;
            w->wnd->SendMessage(WM_PAINT);
            // A paint handler that did not validate (no BeginPaint) must not loop for ever.
            if (Window* still = Find(paintId); still != nullptr && still->invalid) {
                still->invalid = false;
                still->erase = false;
            }
            return true;
        }
    }
    const Timer* due = nullptr;
    for (const Timer& t : m_timers)
        if (t.due <= m_now && t.due <= until && (due == nullptr || t.due < due->due ||
                               (t.due == due->due && t.order < due->order)))
            due = &t;
    if (due != nullptr) {
        Timer fired = *due;
        // However often the period elapsed meanwhile, one message; the next keeps the phase.
        for (Timer& t : m_timers) {
            if (t.window == fired.window && t.id == fired.id) {
                std::uint64_t late = m_now - t.due;
                t.due += (late / t.period + 1) * t.period;
            }
        }
        if (Window* w = Find(fired.window))
            w->wnd->SendMessage(WM_TIMER, fired.id, 0);
        return true;
    }
    return false;
}

void HeadlessBackend::RunLoopUntil(std::uint64_t until, const std::function<bool()>& stop) {
    for (;;) {
        while (!m_quit && DispatchOne(until))
            if (stop && stop())
                return;
        if (m_quit || (stop && stop()))
            return;
        std::optional<std::uint64_t> next = NextTimerDue();
        if (!next || *next > until) {
            if (m_now < until)
                m_now = until;
            return;
        }
        if (*next > m_now)
            m_now = *next;
    }
}

void HeadlessBackend::RunFor(DWORD ms) { RunLoopUntil(m_now + ms, nullptr); }

bool HeadlessBackend::RunUntil(const std::function<bool()>& pred, DWORD maxMs) {
    if (pred())
        return true;
    RunLoopUntil(m_now + maxMs, pred);
    return pred();
}

void HeadlessBackend::RunUntilIdle(DWORD maxMs) {
    std::uint64_t end = m_now + maxMs;
    RunLoopUntil(end, [this] {
        if (!m_queue.empty() || !m_timers.empty())
            return false;
        for (const auto& [id, w] : m_windows)
            if (w->invalid && CanPaint(*w))
                return false;
        return true;
    });
}

int HeadlessBackend::RunMessageLoop() {
    RunUntilIdle();
    return m_exitCode;
}

void HeadlessBackend::QuitMessageLoop(int exitCode) {
    m_quit = true;
    m_exitCode = exitCode;
}

void HeadlessBackend::PostMessage(WindowId id, UINT message, WPARAM wParam, LPARAM lParam) {
    m_queue.push_back({id, message, wParam, lParam, false});
}

// ------------------------------------------------------------------------- input

void HeadlessBackend::QueueInput(WindowId id, UINT message, WPARAM wParam, LPARAM lParam) {
    if (id != 0)
        m_queue.push_back({id, message, wParam, lParam, true});
}

void HeadlessBackend::MouseDown(Button b, CPoint at) {
    QueueInput(FocusWindow(), b == Button::Left ? WM_LBUTTONDOWN : WM_RBUTTONDOWN,
               b == Button::Left ? MK_LBUTTON : MK_RBUTTON, MAKELPARAM(at.x, at.y));
}

void HeadlessBackend::MouseUp(Button b, CPoint at) {
    QueueInput(FocusWindow(), b == Button::Left ? WM_LBUTTONUP : WM_RBUTTONUP, 0,
               MAKELPARAM(at.x, at.y));
}

void HeadlessBackend::DoubleClick(Button b, CPoint at) {
    MouseDown(b, at);
    MouseUp(b, at);
    QueueInput(FocusWindow(), b == Button::Left ? WM_LBUTTONDBLCLK : WM_RBUTTONDBLCLK,
               b == Button::Left ? MK_LBUTTON : MK_RBUTTON, MAKELPARAM(at.x, at.y));
    MouseUp(b, at);
}

// Key lParam: repeat count 1; bit 30 set when the key was already down (auto-repeat); bit 31
// set for a release.
void HeadlessBackend::KeyDown(UINT virtualKey, bool autoRepeat) {
    QueueInput(FocusWindow(), WM_KEYDOWN, virtualKey, LPARAM(1) | (autoRepeat ? LPARAM(1) << 30 : 0));
}

void HeadlessBackend::KeyUp(UINT virtualKey) {
    QueueInput(FocusWindow(), WM_KEYUP, virtualKey, LPARAM(1) | (LPARAM(1) << 30) | (LPARAM(1) << 31));
}

void HeadlessBackend::ControlKey(UINT virtualKey) {
    if (m_modalDepth > 0) {
        ++m_refusedInput;
        return;
    }
    WindowId frame = MainFrame();
    auto* f = frame ? dynamic_cast<CFrameWnd*>(GetWnd(frame)) : nullptr;
    if (f == nullptr || !f->TranslateAccelerator(virtualKey, true, false, false))
        QueueInput(FocusWindow(), WM_KEYDOWN, virtualKey, 1);
}

void HeadlessBackend::Command(UINT commandId) { QueueInput(MainFrame(), WM_COMMAND, commandId, 0); }

void HeadlessBackend::MoveMouse(UINT hitTest) {
    WindowId view = FocusWindow();
    QueueInput(view, WM_SETCURSOR, reinterpret_cast<WPARAM>(GetWnd(view)),
               MAKELPARAM(int(hitTest), int(WM_MOUSEMOVE)));
}

void HeadlessBackend::Close() { QueueInput(MainFrame(), WM_CLOSE, 0, 0); }

// ------------------------------------------------------------------------- windows

WindowId HeadlessBackend::CreateWindow(CWnd& wnd, const WindowDesc& desc) {
    auto w = std::make_unique<Window>();
    w->wnd = &wnd;
    w->kind = desc.kind;
    w->parent = desc.parent;
    w->caption = desc.caption;
    switch (desc.kind) {
    case WindowKind::View:
        w->client = m_defaultViewSize;
        w->surface.Resize(w->client.cx, w->client.cy);
        break;
    case WindowKind::StatusBar: w->client = CSize(m_defaultViewSize.cx, 20); break;
    case WindowKind::Frame: w->client = CSize(m_defaultViewSize.cx, m_defaultViewSize.cy + 20); break;
    }
    if (desc.menu != nullptr) {
        std::function<void(std::span<const MenuItemTemplate>)> collect =
            [&](std::span<const MenuItemTemplate> items) {
                for (const MenuItemTemplate& item : items) {
                    if (item.kind == MenuItemTemplate::Kind::Command)
                        w->menuChecks[item.id] = item.checked;
                    else if (item.kind == MenuItemTemplate::Kind::Popup)
                        collect(item.children);
                }
            };
        collect(desc.menu->items);
    }
    WindowId id = m_nextId++;
    m_windows[id] = std::move(w);
    return id;
}

void HeadlessBackend::DestroyWindow(WindowId id) {
    m_windows.erase(id);
    std::erase_if(m_timers, [id](const Timer& t) { return t.window == id; });
    std::erase_if(m_queue, [id](const Queued& q) { return q.window == id; });
}

void HeadlessBackend::ShowWindow(WindowId id, int showCommand) {
    Window* w = Find(id);
    if (w == nullptr)
        return;
    switch (showCommand) {
    case SW_HIDE: w->visible = false; break;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
        w->visible = true;
        w->minimized = true;
        break;
    case SW_RESTORE:
        w->visible = true;
        w->minimized = false;
        break;
    default: w->visible = true; break;
    }
}

bool HeadlessBackend::IsMinimized(WindowId id) const {
    Window* w = Find(id);
    return w != nullptr && w->minimized;
}

void HeadlessBackend::Minimize(WindowId frame) { ShowWindow(frame, SW_MINIMIZE); }

void HeadlessBackend::Restore(WindowId frame) {
    ShowWindow(frame, SW_RESTORE);
    // Coming back from the task bar exposes every window: a full repaint.
    for (auto& [id, w] : m_windows)
        if (id == frame || w->parent == frame)
            InvalidateWindow(id, true);
}

CSize HeadlessBackend::GetClientSize(WindowId id) const {
    Window* w = Find(id);
    return w ? w->client : CSize();
}

void HeadlessBackend::ResizeClient(WindowId id, int width, int height) {
    Window* w = Find(id);
    if (w == nullptr)
        return;
    w->client = CSize(std::max(0, width), std::max(0, height));
    if (w->kind == WindowKind::View)
        w->surface.Resize(w->client.cx, w->client.cy);
    // Views redraw the whole client on any change of size.
    InvalidateWindow(id, true);
    w->wnd->SendMessage(WM_SIZE, 0, MAKELPARAM(w->client.cx, w->client.cy));
}

// ------------------------------------------------------------------------- painting

void HeadlessBackend::InvalidateWindow(WindowId id, bool erase) {
    if (Window* w = Find(id)) {
        w->invalid = true;
        w->erase = w->erase || erase;
    }
}

void HeadlessBackend::ValidateWindow(WindowId id) {
    if (Window* w = Find(id)) {
        w->invalid = false;
        w->erase = false;
    }
}

PaintTarget HeadlessBackend::BeginPaint(WindowId id) {
    Window* w = Find(id);
    if (w == nullptr)
        return {};
    PaintTarget target;
    target.erase = w->erase;
    target.surface = w->kind == WindowKind::View ? &w->surface : nullptr;
    w->invalid = false;
    w->erase = false;
    ++w->paints;
    return target;
}

void HeadlessBackend::EndPaint(WindowId id) {
    if (m_paintObserver)
        m_paintObserver(id);
}

// ------------------------------------------------------------------------- timers

void HeadlessBackend::SetTimer(WindowId id, UINT_PTR timerId, UINT periodMs) {
    KillTimer(id, timerId);
    DWORD period = periodMs == 0 ? 1 : periodMs;
    m_timers.push_back({id, timerId, period, m_now + period, m_timerOrder++});
}

void HeadlessBackend::KillTimer(WindowId id, UINT_PTR timerId) {
    std::erase_if(m_timers, [&](const Timer& t) { return t.window == id && t.id == timerId; });
}

// ------------------------------------------------------------------------- boxes and dialogs

namespace {

// Appends a record, first dropping the oldest `limit` when twice that many are kept: at most
// 2 x limit records at any time, at a cost of one move per record.
template <typename Record>
void AppendBounded(std::vector<Record>& records, Record record, std::size_t limit,
                   std::uint64_t& dropped) {
    if (records.size() >= 2 * limit) {
        records.erase(records.begin(), records.begin() + std::ptrdiff_t(limit));
        dropped += limit;
    }
    records.push_back(std::move(record));
}

} // namespace

void HeadlessBackend::SetRecordLimit(std::size_t limit) {
    m_nRecordLimit = limit > 0 ? limit : 1;
}

int HeadlessBackend::RunMessageBox(WindowId owner, const CString& text, const CString& caption,
                                   UINT type) {
    AppendBounded(m_boxes, BoxRecord{owner, text, caption, type, m_now, m_now, IDOK, m_modalDepth + 1},
                  m_nRecordLimit, m_nDroppedBoxes);
    // Boxes opened while this one is open may drop older records, so the record is found again
    // by its number among all boxes.
    const std::uint64_t number = BoxCount() - 1;
    BoxAnswer answer = m_boxResponder ? m_boxResponder(m_boxes.back()) : BoxAnswer{};
    ++m_modalDepth;
    RunLoopUntil(m_now + answer.afterMs, nullptr);
    --m_modalDepth;
    if (number >= m_nDroppedBoxes) {
        BoxRecord& record = m_boxes[std::size_t(number - m_nDroppedBoxes)];
        record.closedAt = m_now;
        record.result = answer.result;
    }
    return answer.result;
}

class HeadlessBackend::DialogHostImpl : public DialogHost {
public:
    explicit DialogHostImpl(const DialogTemplate& tmpl) {
        for (const DialogItemTemplate& item : tmpl.items) {
            texts[item.id] = CString(item.text != nullptr ? item.text : "");
            if (focus == 0 && (item.style & WS_TABSTOP) != 0)
                focus = item.id;
        }
    }
    void SetItemText(int id, const CString& text) override { texts[id] = text; }
    CString GetItemText(int id) const override {
        auto it = texts.find(id);
        return it == texts.end() ? CString() : it->second;
    }
    void LimitItemText(int id, int maxBytes) override { limits[id] = maxBytes; }
    void FocusItem(int id) override {
        focus = id;
        focusChanges.push_back(id);
    }
    void EndDialog(int r) override {
        ended = true;
        result = r;
    }
    // An edit control takes typed characters one by one, refusing each that would exceed its
    // byte limit: a single-byte character may still fit after a refused double-byte one.
    void Type(int id, const CString& typed) {
        CString& text = texts[id];
        auto limit = limits.find(id);
        const std::string& bytes = typed.Str();
        for (std::size_t i = 0; i < bytes.size();) {
            std::size_t n = IsDBCSLeadByte(BYTE(bytes[i])) && i + 1 < bytes.size() ? 2 : 1;
            if (limit == limits.end() || text.GetLength() + int(n) <= limit->second)
                text += CString(bytes.data() + i, int(n));
            i += n;
        }
    }

    std::map<int, CString> texts;
    std::map<int, int> limits;
    std::vector<int> focusChanges;
    int focus = 0;
    bool ended = false;
    int result = IDCANCEL;
};

int HeadlessBackend::RunDialog(CDialog& dialog, const DialogTemplate& tmpl, WindowId) {
    DialogAnswer answer = m_dialogResponder ? m_dialogResponder(tmpl) : DialogAnswer{};
    DialogRecord record{tmpl.id, m_now, m_now, -1, 0, {}, {}, {}, false};
    if (answer.failToCreate) {
        AppendBounded(m_dialogs, std::move(record), m_nRecordLimit, m_nDroppedDialogs);
        return -1;
    }
    DialogHostImpl host(tmpl);
    record.initialFocus = host.focus;
    dialog.AttachHost(&host);
    dialog.OnInitDialog();
    ++m_modalDepth;
    for (const DialogStep& step : answer.steps) {
        if (host.ended)
            break;
        switch (step.kind) {
        case DialogStep::Kind::Wait: RunLoopUntil(m_now + step.ms, nullptr); break;
        case DialogStep::Kind::Type: host.Type(step.controlId, step.text); break;
        case DialogStep::Kind::SetText: host.SetItemText(step.controlId, step.text); break;
        case DialogStep::Kind::Press: dialog.HandleButton(step.controlId); break;
        }
    }
    if (!host.ended) {
        record.cancelledByBackend = true;
        host.EndDialog(IDCANCEL);
    }
    --m_modalDepth;
    dialog.AttachHost(nullptr);
    record.closedAt = m_now;
    record.result = host.result;
    record.texts = host.texts;
    record.limits = host.limits;
    record.focusChanges = host.focusChanges;
    AppendBounded(m_dialogs, std::move(record), m_nRecordLimit, m_nDroppedDialogs);
    return host.result;
}

// ------------------------------------------------------------------------- the rest

void HeadlessBackend::SetMenuItemCheck(WindowId frame, UINT commandId, bool checked) {
    if (Window* w = Find(frame))
        w->menuChecks[commandId] = checked;
}

bool HeadlessBackend::IsMenuItemChecked(WindowId frame, UINT commandId) const {
    Window* w = Find(frame);
    if (w == nullptr)
        return false;
    auto it = w->menuChecks.find(commandId);
    return it != w->menuChecks.end() && it->second;
}

void HeadlessBackend::SetStatusPaneCount(WindowId statusBar, int count) {
    if (Window* w = Find(statusBar))
        w->panes.assign(std::size_t(std::max(0, count)), CString());
}

void HeadlessBackend::SetStatusPaneText(WindowId statusBar, int pane, const CString& text) {
    Window* w = Find(statusBar);
    if (w != nullptr && pane >= 0 && std::size_t(pane) < w->panes.size())
        w->panes[std::size_t(pane)] = text;
}

CString HeadlessBackend::GetStatusPaneText(WindowId statusBar, int pane) const {
    Window* w = Find(statusBar);
    if (w == nullptr || pane < 0 || std::size_t(pane) >= w->panes.size())
        return CString();
    return w->panes[std::size_t(pane)];
}

void HeadlessBackend::MessageBeep(UINT type) {
    AppendBounded(m_beeps, BeepRecord{m_now, type}, m_nRecordLimit, m_nDroppedBeeps);
}
