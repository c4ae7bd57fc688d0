/*
 * Runs windows, timers, input and modal boxes in memory on a virtual clock. Scripted input and
 * framework calls put work into m_queue; RunLoopUntil takes it out and, once nothing more is due,
 * moves m_now straight to the next timer or to the end of the run. Message boxes and dialog waits
 * re-enter that same loop, so they share its clock, queue and quit flag. Per-window state is
 * reached by id through Find, which gives null for an id that is not live. Responders decide how a
 * box or dialog ends, and the outcome goes into a bounded record.
 */
#include "platform/headless/HeadlessBackend.h"

#include "framework/BackendEvents.h"
#include "framework/CDialog.h"
#include "framework/CString.h"
#include "framework/CWnd.h"
#include "framework/Resources.h"

#include <algorithm>
#include <cassert>

struct HeadlessBackend::Window {
    // Not owned: the CWnd must outlive this entry, because Restore and ResizeClient call through
    // the pointer until DestroyWindow removes it.
    CWnd* wnd;
    WindowKind kind;
    WindowId parent;
    CString caption;
    bool visible = false;
    bool minimized = false;
    int paints = 0;
    CSize client;
    Surface surface; // views only
    // Keyed by command id alone, so items of nested popups share one flat table.
    std::map<UINT, bool> menuChecks;
    std::vector<CString> panes;
};

// GetTickCount adds the distance m_now - m_startClock to the start tick. With startTick 100 and
// startClock 5000, a clock moved by 50 ms gives Now() 5050 and tick 150.
HeadlessBackend::HeadlessBackend(DWORD startTick, std::uint64_t startClock)
    : m_startTick(startTick), m_startClock(startClock), m_now(startClock) {}

// Defined here because destroying the unique_ptrs in m_windows needs the complete Window type,
// which the header only declares.
HeadlessBackend::~HeadlessBackend() = default;

HeadlessBackend::Window* HeadlessBackend::Find(WindowId id) const {
    auto it = m_windows.find(id);
    return it == m_windows.end() ? nullptr : it->second.get();
}

bool HeadlessBackend::CanPaint(WindowId id) const {
    // Climbs from the window to its top-level ancestor; one minimized window on the way is enough
    // to stop painting.
    for (const Window* p = Find(id); p != nullptr; p = Find(p->parent)) {
        if (p->minimized)
            return false;
        // The visible flag counts only at the top of the chain, so a child can be painted without
        // a ShowWindow of its own.
        if (p->parent == 0 && !p->visible)
            return false;
    }
    // The loop also falls through at once for an unknown id, so existence is tested here.
    return id != 0 && Find(id) != nullptr;
}

WindowId HeadlessBackend::FindWindow(WindowKind kind) const {
    // The map is ordered by id and ids only grow, so this finds the oldest live window of the
    // kind.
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

CWnd* HeadlessBackend::FindWnd(WindowId id) const { return GetWnd(id); }

const Surface* HeadlessBackend::GetSurface(WindowId id) const {
    Window* w = Find(id);
    // Points into the Window entry, so it is valid only until DestroyWindow is called for this id.
    return w ? &w->surface : nullptr;
}

bool HeadlessBackend::IsVisible(WindowId id) const {
    Window* w = Find(id);
    return w != nullptr && CanPaint(id);
}

bool HeadlessBackend::IsInvalid(WindowId id) const {
    return Find(id) != nullptr && m_queue.IsInvalid(id);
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

void HeadlessBackend::RunLoopUntil(std::uint64_t until, const std::function<bool()>& stop) {
    for (;;) {
        // Dispatching comes before the first call of stop, and stop is asked again after each
        // message. m_quit is tested before each dispatch, so a handler that quits ends this loop
        // and the loops around it.
        while (!m_quit && m_queue.DispatchOne(m_now, until))
            if (stop && stop())
                return;
        if (m_quit || (stop && stop()))
            return;
        // Nothing is due now, so the clock may jump. From 1000 with a timer due at 1300 and until
        // at 1500, it goes to 1300, dispatches, and later ends at 1500.
        std::optional<std::uint64_t> next = m_queue.NextTimerDue();
        if (!next || *next > until) {
            // A handler may have called Busy and pushed the clock past until; it must not be set
            // back.
            if (m_now < until)
                m_now = until;
            return;
        }
        // An overdue timer is dispatched at the present time, again without turning the clock
        // back.
        if (*next > m_now)
            m_now = *next;
    }
}

void HeadlessBackend::RunFor(DWORD ms) { RunLoopUntil(m_now + ms, nullptr); }

bool HeadlessBackend::RunUntil(const std::function<bool()>& pred, DWORD maxMs) {
    // RunLoopUntil would dispatch a message before asking, so a condition that already holds is
    // answered here with nothing run.
    if (pred())
        return true;
    RunLoopUntil(m_now + maxMs, pred);
    // The loop does not say why it ended (condition, time or quit), so pred is asked again and
    // must bear repeated calls.
    return pred();
}

void HeadlessBackend::RunUntilIdle(DWORD maxMs) {
    std::uint64_t end = m_now + maxMs;
    // A timer that is never killed keeps this false, and the run then lasts until maxMs or a quit.
    RunLoopUntil(end, [this] {
        return !m_queue.HasMessages() && !m_queue.HasTimers() && !m_queue.HasPaintDue();
    });
}

int HeadlessBackend::RunMessageLoop() {
    // Bounded by the default of RunUntilIdle, one virtual hour, so it can return without a quit;
    // the exit code is then still 0.
    RunUntilIdle();
    return m_exitCode;
}

void HeadlessBackend::QuitMessageLoop(int exitCode) {
    // Nothing here clears the flag: later runs return without dispatching or moving the clock.
    m_quit = true;
    m_exitCode = exitCode;
}

void HeadlessBackend::PostMessage(WindowId id, UINT message, WPARAM wParam, LPARAM lParam) {
    m_queue.PostMessage(id, message, wParam, lParam);
}

// ------------------------------------------------------------------------- input

void HeadlessBackend::MouseDown(Button b, CPoint at) {
    // The target is looked up when the input is queued, not when it is delivered, so the view must
    // already exist.
    m_queue.PostInput(FocusWindow(), b == Button::Left ? WM_LBUTTONDOWN : WM_RBUTTONDOWN,
                      b == Button::Left ? MK_LBUTTON : MK_RBUTTON, MAKELPARAM(at.x, at.y));
}

void HeadlessBackend::MouseUp(Button b, CPoint at) {
    m_queue.PostInput(FocusWindow(), b == Button::Left ? WM_LBUTTONUP : WM_RBUTTONUP, 0,
                      MAKELPARAM(at.x, at.y));
}

void HeadlessBackend::DoubleClick(Button b, CPoint at) {
    MouseDown(b, at);
    MouseUp(b, at);
    m_queue.PostInput(FocusWindow(), b == Button::Left ? WM_LBUTTONDBLCLK : WM_RBUTTONDBLCLK,
                      b == Button::Left ? MK_LBUTTON : MK_RBUTTON, MAKELPARAM(at.x, at.y));
    MouseUp(b, at);
}

// Key lParam: repeat count 1; bit 30 set when the key was already down (auto-repeat); bit 31
// set for a release.
void HeadlessBackend::KeyDown(UINT virtualKey, bool autoRepeat) {
    m_queue.PostInput(FocusWindow(), WM_KEYDOWN, virtualKey,
                      LPARAM(1) | (autoRepeat ? LPARAM(1) << 30 : 0));
}

void HeadlessBackend::KeyUp(UINT virtualKey) {
    m_queue.PostInput(FocusWindow(), WM_KEYUP, virtualKey,
                      LPARAM(1) | (LPARAM(1) << 30) | (LPARAM(1) << 31));
}

// The Ctrl state travels with the message itself; no key-down or key-up for the Ctrl key is
// queued.
void HeadlessBackend::ControlKey(UINT virtualKey) {
    KeyModifiers ctrl;
    ctrl.ctrl = true;
    m_queue.PostInput(FocusWindow(), WM_KEYDOWN, virtualKey, 1, ctrl);
}

void HeadlessBackend::Command(UINT commandId) {
    m_queue.PostInput(MainFrame(), WM_COMMAND, commandId, 0);
}

void HeadlessBackend::MoveMouse(UINT hitTest) {
    // WM_SETCURSOR carries the hit-test code in the low word of lParam and the mouse message that
    // caused it in the high word.
    m_queue.PostInput(FocusWindow(), WM_SETCURSOR, 0, MAKELPARAM(int(hitTest), int(WM_MOUSEMOVE)));
}

void HeadlessBackend::Close() { m_queue.PostInput(MainFrame(), WM_CLOSE, 0, 0); }

// ------------------------------------------------------------------------- windows

WindowId HeadlessBackend::CreateWindow(CWnd& wnd, const WindowDesc& desc) {
    auto w = std::make_unique<Window>();
    w->wnd = &wnd;
    w->kind = desc.kind;
    w->parent = desc.parent;
    w->caption = desc.caption;
    // Sizes follow the default view size at this moment. A 250 x 333 view gives a status bar of
    // 250 x 20 and a frame of 250 x 353.
    switch (desc.kind) {
    case WindowKind::View:
        w->client = m_defaultViewSize;
        w->surface.Resize(w->client.cx, w->client.cy);
        break;
    case WindowKind::StatusBar: w->client = CSize(m_defaultViewSize.cx, 20); break;
    case WindowKind::Frame: w->client = CSize(m_defaultViewSize.cx, m_defaultViewSize.cy + 20); break;
    }
    if (desc.menu != nullptr) {
        // A std::function, because the lambda has to call itself for popups of any depth. Items
        // that are neither commands nor popups are passed over.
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
    // Ids start at 1 and are not reused, which leaves 0 free to mean "no window" or "no parent".
    WindowId id = m_nextId++;
    m_windows[id] = std::move(w);
    return id;
}

void HeadlessBackend::DestroyWindow(WindowId id) {
    m_windows.erase(id);
    m_queue.RemoveWindow(id);
}

void HeadlessBackend::ShowWindow(WindowId id, int showCommand) {
    Window* w = Find(id);
    if (w == nullptr)
        return;
    // Hiding and the default case leave minimized as it was, so a minimized window that is merely
    // shown still cannot paint until SW_RESTORE.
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
    // The event comes after the flags have changed, so its handler already sees a restored window.
    // ShowWindow alone sends no such event.
    if (CWnd* wnd = GetWnd(frame))
        BackendEvents::Restored(*wnd);
}

CSize HeadlessBackend::GetClientSize(WindowId id) const {
    Window* w = Find(id);
    return w ? w->client : CSize();
}

void HeadlessBackend::ResizeClient(WindowId id, int width, int height) {
    Window* w = Find(id);
    if (w == nullptr)
        return;
    // The view's surface follows at its next paint (CPaintDC), as on a screen.
    w->client = CSize(std::max(0, width), std::max(0, height));
    // The new size is stored first, so a handler that asks GetClientSize gets it. Negative sizes
    // have become 0: -5 x 100 arrives as 0 x 100.
    BackendEvents::Resized(*w->wnd, w->client);
}

// ------------------------------------------------------------------------- painting

void HeadlessBackend::InvalidateWindow(WindowId id, bool erase) {
    // Keeps an id that is no longer live from entering the queue again after DestroyWindow cleared
    // it out.
    if (Find(id) != nullptr)
        m_queue.InvalidateWindow(id, erase);
}

void HeadlessBackend::ValidateWindow(WindowId id) { m_queue.ValidateWindow(id); }

PaintTarget HeadlessBackend::BeginPaint(WindowId id) {
    Window* w = Find(id);
    if (w == nullptr)
        return {};
    PaintTarget target;
    target.erase = m_queue.BeginPaint(id);
    // Only views have pixels; other kinds get a null surface, though their paints are counted too.
    target.surface = w->kind == WindowKind::View ? &w->surface : nullptr;
    ++w->paints;
    return target;
}

void HeadlessBackend::EndPaint(WindowId id) {
    // Runs after the painting is done, so an observer that reads GetSurface sees the finished
    // picture.
    if (m_paintObserver)
        m_paintObserver(id);
}

// ------------------------------------------------------------------------- timers

void HeadlessBackend::SetTimer(WindowId id, UINT_PTR timerId, UINT periodMs) {
    m_queue.SetTimer(id, timerId, periodMs, m_now);
}

void HeadlessBackend::KillTimer(WindowId id, UINT_PTR timerId) { m_queue.KillTimer(id, timerId); }

// ------------------------------------------------------------------------- boxes and dialogs

namespace {

// Appends a record, first dropping the oldest `limit` when twice that many are kept: at most
// 2 x limit records at any time, at a cost of one move per record.
template <typename Record>
void AppendBounded(std::vector<Record>& records, Record record, std::size_t limit,
                   std::uint64_t& dropped) {
    // With a limit of 4096, the append that finds 8192 records drops the oldest 4096 and leaves
    // 4097. Adding to dropped keeps the total count right.
    if (records.size() >= 2 * limit) {
        records.erase(records.begin(), records.begin() + std::ptrdiff_t(limit));
        dropped += limit;
    }
    records.push_back(std::move(record));
}

} // namespace

void HeadlessBackend::SetRecordLimit(std::size_t limit) {
    // A limit of 0 would make AppendBounded erase nothing on each call, and the records would grow
    // without end.
    m_nRecordLimit = limit > 0 ? limit : 1;
}

int HeadlessBackend::RunMessageBox(WindowId owner, const CString& text, const CString& caption,
                                   UINT type) {
    // Recorded before the box is answered, with provisional closing values, so the responder can
    // read it and nested boxes come after it.
    AppendBounded(m_boxes, BoxRecord{owner, text, caption, type, m_now, m_now, IDOK, GetModalDepth()},
                  m_nRecordLimit, m_nDroppedBoxes);
    // Boxes opened while this one is open may drop older records, so the record is found again
    // by its number among all boxes.
    const std::uint64_t number = BoxCount() - 1;
    BoxAnswer answer = m_boxResponder ? m_boxResponder(m_boxes.back()) : BoxAnswer{};
    // The box stays open by running the loop, so timers and paints go on meanwhile and may open
    // further boxes.
    RunLoopUntil(m_now + answer.afterMs, nullptr);
    // With a limit of 1, box 0 is dropped once two more boxes open inside it: number 0 is below
    // the 1 dropped, and there is no record left to complete.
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
            // The first tab stop with a nonzero id gets the focus, since 0 stands for "none yet".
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
            // A lead byte at the very end of the text has no partner and counts as a single byte.
            std::size_t n = IsDBCSLeadByte(BYTE(bytes[i])) && i + 1 < bytes.size() ? 2 : 1;
            // With a limit of 4 and "abc" present, a double-byte character would make 5 and is
            // skipped, while a following "d" makes 4 and is taken.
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
    // Holds if the dialog closes without a result of its own.
    int result = IDCANCEL;
};

int HeadlessBackend::RunDialog(CDialog& dialog, const DialogTemplate& tmpl, WindowId) {
    // The whole script is fetched before the dialog is initialised, so it cannot depend on what
    // OnInitDialog does.
    DialogAnswer answer = m_dialogResponder ? m_dialogResponder(tmpl) : DialogAnswer{};
    // Kept local until the dialog closes, so a dialog opened inside another is recorded before the
    // outer one. The -1 stands only if creation fails.
    DialogRecord record{tmpl.id, m_now, m_now, -1, 0, {}, {}, {}, false};
    if (answer.failToCreate) {
        AppendBounded(m_dialogs, std::move(record), m_nRecordLimit, m_nDroppedDialogs);
        return -1;
    }
    DialogHostImpl host(tmpl);
    // Read before OnInitDialog, whose own focus moves go into focusChanges instead.
    record.initialFocus = host.focus;
    dialog.AttachHost(&host);
    dialog.OnInitDialog();
    for (const DialogStep& step : answer.steps) {
        // OnInitDialog or an earlier step may have ended the dialog; the remaining steps are then
        // skipped.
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
    // The host lives on this stack frame, so the dialog must let go of it before the function
    // returns.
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
    // Uses find rather than indexing, so asking about an unknown command adds no entry and gives
    // false.
    auto it = w->menuChecks.find(commandId);
    return it != w->menuChecks.end() && it->second;
}

void HeadlessBackend::SetStatusPanes(WindowId statusBar,
                                     const std::vector<CString>& indicatorTexts) {
    // Only the number of indicators is used: all panes start empty, and earlier pane texts are
    // lost.
    if (Window* w = Find(statusBar))
        w->panes.assign(indicatorTexts.size(), CString());
}

void HeadlessBackend::SetStatusPaneText(WindowId statusBar, int pane, const CString& text) {
    Window* w = Find(statusBar);
    // Panes count from 0, so after three indicators 0 to 2 are accepted and other indexes are
    // ignored.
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
