/*
 * Puts the framework's windows, input, painting, timers and modal boxes on a browser page through
 * the WebPage bridge. RunLoop drives it: m_queue dispatches messages, paints and timers,
 * TranslateEvent feeds it page events one at a time, and HandleEvent passes those on through
 * BackendEvents. Boxes and dialogs run RunLoop again inside the handler that opened them, and
 * m_quit ends every level at once. Windows sit in m_windows by id, and input goes to the first
 * window of the wanted kind, so routing counts on one frame and one view.
 */
#include "platform/web/WebBackend.h"

#include "framework/BackendEvents.h"
#include "framework/CDialog.h"
#include "framework/CWinApp.h"
#include "framework/CWnd.h"
#include "framework/Cp932.h"
#include "framework/Resources.h"
#include "framework/Runtime.h"
#include "platform/web/WebDialogHost.h"
#include "platform/web/WebJson.h"

#include <algorithm>
#include <optional>

namespace {
// How long the loop sleeps when no timer runs; any input wakes it earlier.
constexpr double IdleWaitMs = 60000.0;

// Lock bits as the page reports them.
constexpr int CapsBit = 1, NumBit = 2, ScrollBit = 4;
// Modifier bits of key events.
constexpr int CtrlBit = 1, ShiftBit = 2, AltBit = 4;
// DeliverKey tests for these two by code: F10 needs no modifier, and the release of Alt can come
// with the Alt bit already clear.
constexpr UINT VK_MENU = 0x12, VK_F10 = 0x79;

// Falls back to the global application when the window has none; null when there is neither, so
// callers must check.
const Resources* ResourcesOf(const CWnd& wnd) {
    CWinApp* app = wnd.GetApp() != nullptr ? wnd.GetApp() : AfxGetApp();
    return app != nullptr ? &app->GetResources() : nullptr;
}

std::string Utf8(const CString& text) {
    return Cp932ToUtf8(text.View());
}
} // namespace

WebBackend::WebBackend() {
    // LocksChanged reports only later changes, so without this first reading IsLockOn would answer
    // from 0, all locks off.
    m_lockBits = WebPage::GetLockBits();
}

WebBackend::~WebBackend() = default;

// ------------------------------------------------------------------------- lookups

WebBackend::Window* WebBackend::Find(WindowId id) {
    // Null for 0 and for a destroyed id. A std::map does not move its entries, so the pointer
    // holds until DestroyWindow erases that id.
    auto it = m_windows.find(id);
    return it == m_windows.end() ? nullptr : &it->second;
}

const WebBackend::Window* WebBackend::Find(WindowId id) const {
    auto it = m_windows.find(id);
    return it == m_windows.end() ? nullptr : &it->second;
}

WindowId WebBackend::FindKind(WindowKind kind) const {
    // Ids rise and the map is ordered, so this finds the oldest window of the kind. 0 can mean
    // "none" because m_nextId starts at 1.
    for (const auto& [id, w] : m_windows)
        if (w.kind == kind)
            return id;
    return 0;
}

CWnd* WebBackend::FindWnd(WindowId id) const {
    const Window* w = Find(id);
    return w != nullptr ? w->wnd : nullptr;
}

CWnd* WebBackend::FindFrame() const { return FindWnd(FindKind(WindowKind::Frame)); }

// ------------------------------------------------------------------------- windows

WindowId WebBackend::CreateWindow(CWnd& wnd, const WindowDesc& desc) {
    WindowId id = m_nextId++;
    // The CWnd and the accelerator table are kept as plain pointers, not owned; both must outlive
    // the entry.
    Window window{&wnd, desc.kind, desc.parent, Surface(), CSize(), desc.accelerators};
    switch (desc.kind) {
    case WindowKind::Frame:
        // The page is the frame: its title is the caption, its menu bar the menu.
        WebPage::SetTitle(Utf8(desc.caption));
        if (desc.menu != nullptr)
            WebPage::BuildMenu(WebJson::Menu(*desc.menu));
        if (const Resources* resources = ResourcesOf(wnd); resources != nullptr && desc.iconId != 0)
            if (const IconResource* icon = resources->FindIcon(desc.iconId))
                for (const IconImage& image : icon->images)
                    WebPage::DefineIcon(desc.iconId, image.width, image.height, image.argb.data());
        break;
    case WindowKind::View:
        // GetClientSize answers from this stored size, not from the page; after this only a Resize
        // event changes it.
        window.size = CSize(WebPage::GetViewWidth(), WebPage::GetViewHeight());
        break;
    case WindowKind::StatusBar:
        break;
    }
    m_windows.emplace(id, std::move(window));
    return id;
}

void WebBackend::DestroyWindow(WindowId id) {
    m_queue.RemoveWindow(id);
    // The surface goes with the entry, so a PaintTarget from BeginPaint must not be used after
    // this.
    m_windows.erase(id);
}

void WebBackend::ShowWindow(WindowId id, int showCommand) {
    const Window* w = Find(id);
    if (w == nullptr || w->kind != WindowKind::Frame)
        return;
    // The page cannot be minimised or hidden by the program; any other show makes it seen.
    if (showCommand != SW_HIDE && showCommand != SW_MINIMIZE && showCommand != SW_SHOWMINIMIZED)
        WebPage::ShowFrame();
    if (w->accelerators != nullptr)
        WebPage::SetAccelerators(WebJson::Accelerators(*w->accelerators));
}

bool WebBackend::IsMinimized(WindowId) const {
    // A hidden tab is the page's minimised state: nothing of it is seen.
    return WebPage::IsHidden();
}

CSize WebBackend::GetClientSize(WindowId id) const {
    const Window* w = Find(id);
    if (w == nullptr)
        return CSize();
    if (w->kind == WindowKind::View)
        return w->size;
    // The frame and the status bar have no size of their own here and answer with the view's;
    // before a view exists they get a default CSize.
    WindowId view = FindKind(WindowKind::View);
    return view != 0 ? Find(view)->size : CSize();
}

// ------------------------------------------------------------------------- painting

void WebBackend::InvalidateWindow(WindowId id, bool erase) {
    if (const Window* w = Find(id); w != nullptr && w->kind == WindowKind::View)
        m_queue.InvalidateWindow(id, erase);
}

void WebBackend::ValidateWindow(WindowId id) { m_queue.ValidateWindow(id); }

PaintTarget WebBackend::BeginPaint(WindowId id) {
    Window* w = Find(id);
    if (w == nullptr || w->kind != WindowKind::View)
        return {};
    // The target is the window's own surface, not a fresh one: pixels this paint leaves alone keep
    // their earlier picture, which EndPaint relies on when it sends the whole surface.
    return PaintTarget{&w->surface, m_queue.BeginPaint(id)};
}

void WebBackend::EndPaint(WindowId id) {
    const Window* w = Find(id);
    if (w == nullptr || w->kind != WindowKind::View)
        return;
    const Surface& s = w->surface;
    // The surface holds 0xFFRRGGBB words; the canvas takes the bytes R, G, B, A.
    m_rgba.resize(std::size_t(s.Width()) * std::size_t(s.Height()) * 4);
    std::uint8_t* out = m_rgba.data();
    const std::uint32_t* in = s.Data();
    for (std::size_t i = 0, n = std::size_t(s.Width()) * std::size_t(s.Height()); i < n; ++i) {
        // For example 0xFF336699 becomes the bytes 33 66 99 FF. Shifting the word, not copying its
        // memory, makes the result independent of byte order.
        const std::uint32_t p = in[i];
        out[0] = std::uint8_t(p >> 16);
        out[1] = std::uint8_t(p >> 8);
        out[2] = std::uint8_t(p);
        out[3] = 0xFF;
        out += 4;
    }
    WebPage::Present(m_rgba.data(), s.Width(), s.Height());
    WebPage::Mark("paint-end");
    if (!m_firstPaintMarked) {
        m_firstPaintMarked = true;
        WebPage::Mark("first-paint");
    }
}

// ------------------------------------------------------------------------- timers

MessageQueue::Time WebBackend::Now() {
    // Milliseconds with a fraction become whole microseconds: 12.5 gives 12500. Timers set and
    // timers checked must both use this clock, or they would fall due at the wrong moment.
    return MessageQueue::Time(std::max(0.0, WebPage::Now()) * 1000.0);
}

void WebBackend::SetTimer(WindowId id, UINT_PTR timerId, UINT periodMs) {
    if (Find(id) != nullptr)
        m_queue.SetTimer(id, timerId, periodMs, Now());
}

void WebBackend::KillTimer(WindowId id, UINT_PTR timerId) { m_queue.KillTimer(id, timerId); }

double WebBackend::TimeToNextTimer() const {
    std::optional<MessageQueue::Time> due = m_queue.NextTimerDue();
    if (!due)
        return IdleWaitMs;
    // The due time is absolute and in microseconds. Due at 2500000 with the page's clock at 2480.0
    // gives a wait of 20 ms; an overdue timer gives 0, not a negative wait.
    return std::max(0.0, double(*due) / 1000.0 - WebPage::Now());
}

void WebBackend::TraceTimer(WindowId, UINT_PTR, MessageQueue::Time lateness) {
    WebPage::Mark("tick", double(lateness) / 1000.0);
}

// ------------------------------------------------------------------------- the loop

bool WebBackend::CanPaint(WindowId) const { return !WebPage::IsHidden(); }

bool WebBackend::TranslateEvent() {
    WebPage::Event event = WebPage::TakeEvent();
    if (event.kind == WebPage::EventKind::None)
        return false;
    // The event counts as taken even if HandleEvent ignores it; false means only that the page had
    // none.
    HandleEvent(event);
    return true;
}

void WebBackend::RunLoop(const std::function<bool()>& stop) {
    // m_quit is never reset, so a quit inside a nested box ends that loop and then each loop
    // around it as control returns.
    while (!m_quit && !stop()) {
        if (m_queue.DispatchOne(Now()))
            continue;
        // Reached only when nothing was dispatched. The wait is worked out anew each time, since a
        // handler may have set or killed a timer.
        WebPage::Wait(TimeToNextTimer());
    }
}

int WebBackend::RunMessageLoop() {
    RunLoop([] { return false; });
    return m_exitCode;
}

void WebBackend::QuitMessageLoop(int exitCode) {
    // Only sets the flag: the handler that called this runs to its end before RunLoop sees it.
    m_quit = true;
    m_exitCode = exitCode;
}

void WebBackend::PostMessage(WindowId id, UINT message, WPARAM wParam, LPARAM lParam) {
    m_queue.PostMessage(id, message, wParam, lParam);
}

// ------------------------------------------------------------------------- page events

void WebBackend::DeliverKey(const WebPage::Event& event, bool down) {
    const UINT vk = UINT(event.a);
    // A press carries its modifiers in c because b holds the auto-repeat flag; read from b, a
    // repeat of 1 would look like Ctrl.
    const int modifiers = down ? event.c : event.b;
    CWnd* view = FindWnd(FindKind(WindowKind::View));
    if (vk == 0 || view == nullptr)
        return;
    KeyModifiers held;
    held.ctrl = (modifiers & CtrlBit) != 0;
    held.shift = (modifiers & ShiftBit) != 0;
    held.alt = (modifiers & AltBit) != 0;
    // The key-message flags: repeat count 1, bit 30 the previous state, bit 31 a release.
    LPARAM flags = 1;
    // A first press gives 1, an auto-repeat 0x40000001 and a release 0xC0000001, since a key being
    // released was down before.
    if (!down || event.b != 0)
        flags |= LPARAM(1) << 30;
    if (!down)
        flags |= LPARAM(1) << 31;
    // Alt combinations and F10 are system keys, which belong to the menu, not to the view: they
    // can only be accelerators.
    const bool systemKey = held.alt || vk == VK_MENU || vk == VK_F10;
    if (down) {
        WebPage::Mark("input", double(held.ctrl || held.alt ? WM_COMMAND : WM_KEYDOWN));
        if (systemKey)
            BackendEvents::AcceleratorKey(*view, vk, held);
        else
            BackendEvents::KeyPress(*view, vk, flags, held);
    } else if (!systemKey) {
        // The release is judged by the modifiers held now, not at the press. If Alt is let go
        // before the letter in an Alt combination, the view gets that letter's WM_KEYUP without a
        // WM_KEYDOWN.
        WebPage::Mark("input", double(WM_KEYUP));
        BackendEvents::Key(*view, WM_KEYUP, vk, flags);
    }
}

void WebBackend::HandleEvent(const WebPage::Event& event) {
    using WebPage::EventKind;
    // Looked up afresh for each event, since an earlier handler may have destroyed a window;
    // either pointer can be null.
    const WindowId viewId = FindKind(WindowKind::View);
    CWnd* view = FindWnd(viewId);
    CWnd* frame = FindFrame();
    switch (event.kind) {
    case EventKind::MouseDown:
    case EventKind::MouseUp: {
        const bool left = event.a == 0;
        // Only the left (0) and right (2) buttons pass; a middle click, 1, is dropped.
        if ((event.a != 0 && event.a != 2) || view == nullptr)
            return;
        UINT message;
        if (event.kind == EventKind::MouseUp)
            message = left ? WM_LBUTTONUP : WM_RBUTTONUP;
        else if (event.d != 0)
            message = left ? WM_LBUTTONDBLCLK : WM_RBUTTONDBLCLK;
        else
            message = left ? WM_LBUTTONDOWN : WM_RBUTTONDOWN;
        WebPage::Mark("input", double(message));
        BackendEvents::MouseButton(*view, message, left ? MK_LBUTTON : MK_RBUTTON,
                                   MAKELPARAM(event.b, event.c));
        return;
    }
    case EventKind::KeyDown:
        DeliverKey(event, true);
        return;
    case EventKind::KeyUp:
        DeliverKey(event, false);
        return;
    case EventKind::Command:
        if (frame != nullptr) {
            WebPage::Mark("input", double(WM_COMMAND));
            BackendEvents::Command(*frame, UINT(event.a));
        }
        return;
    case EventKind::MenuSelect:
        if (frame != nullptr)
            BackendEvents::MenuSelect(*frame, UINT(event.a));
        return;
    case EventKind::MenuClosed:
        if (frame != nullptr)
            BackendEvents::MenuClosed(*frame);
        return;
    case EventKind::SetCursor:
        if (view != nullptr)
            BackendEvents::MouseOver(*view, HTCLIENT, WM_MOUSEMOVE);
        return;
    case EventKind::Resize:
        if (Window* w = Find(viewId)) {
            // Stored before Resized is called, so a handler that asks GetClientSize already gets
            // the new size.
            w->size = CSize(std::max(0, event.a), std::max(0, event.b));
            BackendEvents::Resized(*w->wnd, w->size);
        }
        return;
    case EventKind::BoxClosed:
        // Only noted here; the RunMessageBox waiting for this serial finds it at its next check.
        // An outer box's serial stays in the set until the loops nested inside it have returned.
        m_closedBoxes.insert(event.a);
        return;
    case EventKind::DialogButton:
        // A click still queued when its dialog has ended or is gone finds no live host and is
        // dropped.
        if (auto it = m_dialogs.find(event.a); it != m_dialogs.end() && !it->second->HasEnded()) {
            // The button's own dialog takes it, even with another box open above it: that box
            // is modal to it, and the page keeps it inert until then.
            if (CDialog* dialog = it->second->GetDialog())
                dialog->HandleButton(event.b);
        }
        return;
    case EventKind::LocksChanged:
        // Stored before Idle, so idle handlers that ask IsLockOn see the new state.
        m_lockBits = event.a;
        if (frame != nullptr)
            BackendEvents::Idle(*frame);
        return;
    case EventKind::Visibility:
        // Back from a hidden tab: the views show whole again.
        if (event.a == 0 && frame != nullptr)
            BackendEvents::Restored(*frame);
        return;
    case EventKind::None:
        return;
    }
}

// ------------------------------------------------------------------------- boxes and dialogs

int WebBackend::RunMessageBox(WindowId, const CString& text, const CString& caption, UINT type) {
    int icon = 0;
    // The mask strips the button bits of type; a type with none of the four icons leaves 0.
    switch (type & MB_ICONMASK) {
    case MB_ICONSTOP:
        icon = 1;
        break;
    case MB_ICONQUESTION:
        icon = 2;
        break;
    case MB_ICONEXCLAMATION:
        icon = 3;
        break;
    case MB_ICONINFORMATION:
        icon = 4;
        break;
    default:
        break;
    }
    // Boxes and dialogs draw from one counter, so no two of them share a serial.
    const int serial = m_nextSerial++;
    WebPage::OpenBox(serial, Utf8(text), Utf8(caption), icon);
    // A quit also ends this loop; the serial is then not in the set, the erase does nothing, and
    // the caller still gets IDOK.
    RunLoop([&] { return m_closedBoxes.count(serial) != 0; });
    m_closedBoxes.erase(serial);
    // The only button is OK, and Esc on a box with only OK is OK as well.
    return IDOK;
}

int WebBackend::RunDialog(CDialog& dialog, const DialogTemplate& tmpl, WindowId) {
    const int serial = m_nextSerial++;
    // The host lives on this stack frame while m_dialogs and the dialog hold plain pointers to it,
    // so both must let go of it before the return.
    WebDialogHost host(serial, dialog);
    m_dialogs[serial] = &host;
    // The page must have the controls before OnInitDialog runs, because the host passes reads and
    // writes of their texts straight to the page.
    WebPage::OpenDialog(serial, WebJson::Dialog(tmpl));
    dialog.AttachHost(&host);
    // OnInitDialog returns TRUE when the dialog leaves the focus to the system: the first tab
    // stop gets it.
    if (dialog.OnInitDialog())
        for (const DialogItemTemplate& item : tmpl.items)
            if ((item.style & WS_TABSTOP) != 0) {
                WebPage::FocusItem(serial, item.id);
                break;
            }
    // The condition is tested before the first message, so a dialog that ends itself in
    // OnInitDialog closes without dispatching one. If a quit stops the loop first, the result is
    // still the host's initial -1.
    RunLoop([&] { return host.HasEnded(); });
    dialog.AttachHost(nullptr);
    WebPage::CloseDialog(serial);
    m_dialogs.erase(serial);
    return host.GetResult();
}

// ------------------------------------------------------------------------- menus and status bar

void WebBackend::SetMenuItemCheck(WindowId, UINT commandId, bool checked) {
    WebPage::SetMenuCheck(commandId, checked);
}

void WebBackend::SetStatusPanes(WindowId statusBar, const std::vector<CString>& indicatorTexts) {
    if (Find(statusBar) != nullptr)
        WebPage::SetStatusPanes(WebJson::Strings(indicatorTexts));
}

void WebBackend::SetStatusPaneText(WindowId, int pane, const CString& text) {
    WebPage::SetStatusText(pane, Utf8(text));
}

bool WebBackend::IsLockOn(LockKey key) const {
    // The page knows Caps Lock and Num Lock from its key and mouse events; Scroll Lock only
    // where the browser reports it (Chromium under X11 does not); the Kana lock never.
    switch (key) {
    case LockKey::Caps:
        return (m_lockBits & CapsBit) != 0;
    case LockKey::Num:
        return (m_lockBits & NumBit) != 0;
    case LockKey::Scroll:
        return (m_lockBits & ScrollBit) != 0;
    case LockKey::Kana:
        return false;
    }
    return false;
}

// ------------------------------------------------------------------------- system services

void WebBackend::MessageBeep(UINT) {
    WebPage::Mark("beep");
    WebPage::Beep();
}

DWORD WebBackend::GetTickCount() const {
    // Going through 64 bits makes the count wrap to 0 after 2^32 ms, about 49.7 days; converting a
    // double too large for DWORD directly would be undefined.
    return DWORD(std::uint64_t(WebPage::Now()));
}

void WebBackend::SetCursor(HCURSOR cursor) {
    // A null cursor is let through even when m_cursor is null, its starting value, so that a first
    // call with null still reaches the page.
    if (cursor == m_cursor && cursor != nullptr)
        return;
    m_cursor = cursor;
    if (cursor == nullptr) {
        WebPage::ShowCursor(0);
        return;
    }
    // insert reports true only the first time a handle is seen, so the picture is sent once, and
    // before ShowCursor names its id.
    if (m_definedCursors.insert(cursor).second)
        WebPage::DefineCursor(cursor->id, WebJson::Cursor(*cursor));
    WebPage::ShowCursor(cursor->id);
}
