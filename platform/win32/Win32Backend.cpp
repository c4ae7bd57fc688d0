/*
 * Keeps one record per window id and uses that id as the link between the framework's windows and
 * the system's. Calls from the framework look the record up with `Find` and go down to
 * `Win32Native`. Events come back up with the same id through the `WindowEvents` overrides and are
 * handed to `BackendEvents`. An id without a record is ignored in both directions, which is how
 * late messages for a destroyed window are dropped. A parent has to be created before its view or
 * status bar, and `RunMessageLoop` and `QuitMessageLoop` share flags that outlive a single loop.
 */
#include "platform/win32/Win32Backend.h"

#include "framework/BackendEvents.h"
#include "framework/CDialog.h"
#include "framework/CWinApp.h"
#include "framework/CWnd.h"
#include "framework/Messages.h"
#include "framework/Resources.h"
#include "framework/Runtime.h"
#include "platform/win32/Win32Text.h"

#include <cstdlib>
#include <string>

namespace {
// The system's virtual keys of the lock indicators.
constexpr int VkKana = 0x15;
constexpr int VkCapital = 0x14;
constexpr int VkNumLock = 0x90;
constexpr int VkScroll = 0x91;

// The window's own application wins over the global one. The result is null when neither exists,
// so callers have to test it.
const Resources* ResourcesOf(const CWnd& wnd) {
    CWinApp* app = wnd.GetApp() != nullptr ? wnd.GetApp() : AfxGetApp();
    return app != nullptr ? &app->GetResources() : nullptr;
}

// Builds the nodes in template order and calls itself for popups, so submenus of any depth come
// out as nested `children`.
std::vector<Win32Native::MenuNode> MenuNodesOf(std::span<const MenuItemTemplate> items) {
    std::vector<Win32Native::MenuNode> nodes;
    for (const MenuItemTemplate& item : items) {
        Win32Native::MenuNode node;
        switch (item.kind) {
        case MenuItemTemplate::Kind::Command:
            node.kind = Win32Native::MenuNode::Kind::Command;
            break;
        case MenuItemTemplate::Kind::Popup:
            node.kind = Win32Native::MenuNode::Kind::Popup;
            node.children = MenuNodesOf(item.children);
            break;
        case MenuItemTemplate::Kind::Separator:
            node.kind = Win32Native::MenuNode::Kind::Separator;
            break;
        }
        // An item may come without text. The null test has to stay, because building a
        // `string_view` from a null `char*` is undefined.
        node.text = item.text != nullptr ? WidenText(std::string_view(item.text)) : std::wstring();
        node.id = item.id;
        node.checked = item.checked;
        nodes.push_back(std::move(node));
    }
    return nodes;
}

Win32Native::ControlKind ControlKindOf(DialogControlKind kind) {
    switch (kind) {
    case DialogControlKind::PushButton:
        return Win32Native::ControlKind::PushButton;
    case DialogControlKind::DefPushButton:
        return Win32Native::ControlKind::DefPushButton;
    case DialogControlKind::Edit:
        return Win32Native::ControlKind::Edit;
    case DialogControlKind::Static:
        return Win32Native::ControlKind::Static;
    case DialogControlKind::Icon:
        return Win32Native::ControlKind::Icon;
    }
    // Reached only by a value outside the enumerators, which then becomes static text.
    return Win32Native::ControlKind::Static;
}

// The image of an icon resource closest to a size.
const IconImage* ImageOfSize(const IconResource& icon, int size) {
    // Stays null when the icon has no images, and `NativeIconOf` turns that into a null icon.
    const IconImage* best = nullptr;
    // Only widths are compared, and the strict `<` keeps the earlier image on a tie. With widths
    // 16 and 48 and a wanted size of 32, both are 16 away, so whichever is listed first is taken.
    for (const IconImage& image : icon.images)
        if (best == nullptr || std::abs(image.width - size) < std::abs(best->width - size))
            best = &image;
    return best;
}

Win32Native::NativeIcon NativeIconOf(const IconImage* image) {
    if (image == nullptr)
        return nullptr;
    return Win32Native::CreateIconFromPicture({image->width, image->height, image->argb.data()});
}

// One dialog while its modal loop runs: the framework's DialogHost on the system's controls.
class Win32DialogHost : public DialogHost, public Win32Native::DialogEvents {
public:
    // Holds the dialog by reference, so the dialog has to outlive the host.
    explicit Win32DialogHost(CDialog& dialog) : m_dialog(dialog) {}

    // The order matters: `OnInitDialog` may already fill or limit controls through the host, so
    // the native handle has to be stored and the host attached before it runs.
    bool InitDialog(Win32Native::NativeWindow native) override {
        m_native = native;
        m_dialog.AttachHost(this);
        return m_dialog.OnInitDialog() != FALSE;
    }
    void Button(int id) override { m_dialog.HandleButton(id); }

    void SetItemText(int id, const CString& text) override {
        Win32Native::SetItemText(m_native, id, WidenText(text));
    }
    CString GetItemText(int id) const override {
        return NarrowText(Win32Native::GetItemText(m_native, id));
    }
    void LimitItemText(int id, int maxBytes) override {
        // A negative limit counts as 0, which lets only empty text through. The limit is in code
        // page 932 bytes, not characters: with `maxBytes` 8, eight ASCII letters fit, but only
        // four kanji of two bytes each. The check below captures the number by value, so it
        // doesn't depend on this call's locals.
        const std::size_t limit = maxBytes > 0 ? std::size_t(maxBytes) : 0;
        // A character code page 932 cannot hold would be lost in the name: it is refused too.
        Win32Native::LimitItemText(m_native, id, [limit](const std::wstring& text) {
            std::optional<std::size_t> bytes = MeasureNarrowText(text);
            return bytes.has_value() && *bytes <= limit;
        });
    }
    void FocusItem(int id) override { Win32Native::FocusItem(m_native, id); }
    void EndDialog(int result) override { Win32Native::EndDialogBox(m_native, result); }

private:
    CDialog& m_dialog;
    Win32Native::NativeWindow m_native = nullptr;
};
} // namespace

Win32Backend::Win32Backend() {
    // Hands this object to the native half as the receiver of window events. If it fails,
    // `m_usable` stays false and `CreateWindow` returns 0 for each request.
    m_usable = Win32Native::Initialise(*this);
}

Win32Backend::~Win32Backend() {
    // Only windows without a parent are destroyed by hand, since the system destroys child windows
    // along with their parent. Destroying a child here as well could use a handle that is already
    // gone.
    for (auto& [id, w] : m_windows)
        if (w.parent == 0)
            Win32Native::DestroyNativeWindow(w.native);
}

void Win32Backend::Trace(const char* event, const std::string& details) const {
    // Does nothing without a log, but the arguments are built before the call. That is why callers
    // on busy paths test `m_trace` themselves first.
    if (m_trace != nullptr)
        m_trace->Write(event, details);
}

// ------------------------------------------------------------------------- lookups

Win32Backend::Window* Win32Backend::Find(WindowId id) {
    // Ids start at 1, so 0 finds nothing and serves as "no window". The pointer returned stays
    // good while other windows come and go, because `std::map` doesn't move its elements; it ends
    // when this window's own record is erased.
    auto it = m_windows.find(id);
    return it == m_windows.end() ? nullptr : &it->second;
}

const Win32Backend::Window* Win32Backend::Find(WindowId id) const {
    auto it = m_windows.find(id);
    return it == m_windows.end() ? nullptr : &it->second;
}

CWnd* Win32Backend::GetWnd(WindowId id) const {
    const Window* w = Find(id);
    return w != nullptr ? w->wnd : nullptr;
}

// Gives null for an unknown id, 0 included, so a box or dialog asked for with such an owner gets a
// null owner handle.
Win32Native::NativeWindow Win32Backend::TopLevelOf(WindowId id) const {
    const Window* w = Find(id);
    return w != nullptr ? Win32Native::GetTopLevel(w->native) : nullptr;
}

// Builds the pair of native icons at the first request and reuses it afterwards. An empty pair is
// stored too, so an id asked for before the application exists, or one without a resource, stays
// without icons from then on.
const Win32Backend::Icons& Win32Backend::IconsOf(UINT iconId) {
    auto it = m_icons.find(iconId);
    if (it != m_icons.end())
        return it->second;
    Icons icons;
    CWinApp* app = AfxGetApp();
    const IconResource* icon = app != nullptr ? app->GetResources().FindIcon(iconId) : nullptr;
    if (icon != nullptr) {
        // 32 and 16 pixels are the usual large and small icon sizes; a resource lacking them
        // supplies its nearest width.
        icons.big = NativeIconOf(ImageOfSize(*icon, 32));
        icons.small = NativeIconOf(ImageOfSize(*icon, 16));
    }
    return m_icons.emplace(iconId, icons).first->second;
}

// ------------------------------------------------------------------------- from the system

std::intptr_t Win32Backend::Deliver(std::uint32_t id, std::uint32_t message, std::uintptr_t wParam,
                                    std::intptr_t lParam) {
    // The record is used just to reach the `CWnd`. A handler may destroy the window and erase the
    // record, so `w` must not be touched after a `BackendEvents` call.
    Window* w = Find(id);
    if (w == nullptr)
        return 0;
    CWnd& wnd = *w->wnd;
    // The two 16-bit halves of an lParam (the hit-test code and mouse message, the size).
    const auto low = [](std::intptr_t value) { return UINT(std::uintptr_t(value) & 0xFFFF); };
    // The cast to unsigned keeps sign bits out of the shift. For WM_SIZE an `lParam` of 0x00F00140
    // splits into low 0x140 and high 0xF0, a client area of 320 by 240.
    const auto high = [](std::intptr_t value) {
        return UINT((std::uintptr_t(value) >> 16) & 0xFFFF);
    };
    // Messages that arrive in great number are finished in this first switch, before the "input"
    // trace line, so that they don't flood the log.
    switch (message) {
    case WM_SETCURSOR:
        BackendEvents::MouseOver(wnd, low(lParam), high(lParam));
        return 0;
    case WM_TIMER:
        Trace("tick", std::to_string(wParam));
        BackendEvents::Timer(wnd, UINT_PTR(wParam));
        return 0;
    case WM_SIZE:
        BackendEvents::Resized(wnd, CSize(LONG(low(lParam)), LONG(high(lParam))));
        return 0;
    case WM_MOUSEMOVE:
        // No window of the program follows the mouse: the cursor comes with WM_SETCURSOR.
        return 0;
    default:
        break;
    }
    if (m_trace != nullptr)
        Trace("input", std::to_string(message) + " " + std::to_string(wParam));
    switch (message) {
    case WM_COMMAND:
        BackendEvents::Command(wnd, UINT(wParam));
        break;
    case WM_CLOSE:
        // This passes the request on and returns 0. The native window goes when the framework
        // calls `DestroyWindow`.
        BackendEvents::CloseRequest(wnd);
        break;
    case WM_KEYDOWN:
    case WM_KEYUP:
        BackendEvents::Key(wnd, UINT(message), UINT(wParam), LPARAM(lParam));
        break;
    default:
        // Whatever has no case above is treated as a mouse button message. A new kind of message
        // from the native half needs its own case, or it ends up here.
        BackendEvents::MouseButton(wnd, UINT(message), WPARAM(wParam), LPARAM(lParam));
        break;
    }
    return 0;
}

void Win32Backend::Posted(std::uint32_t id, std::uint32_t message, std::uintptr_t wParam,
                          std::intptr_t lParam) {
    // A message can still be queued when its window is destroyed. Ids count upward and aren't
    // handed out again, so the lookup fails and the message is dropped instead of reaching a newer
    // window.
    if (const Window* w = Find(id))
        BackendEvents::Posted(*w->wnd, UINT(message), WPARAM(wParam), LPARAM(lParam));
}

Win32Native::WindowEvents::Picture Win32Backend::Paint(std::uint32_t id, int width, int height) {
    Window* w = Find(id);
    if (w == nullptr || w->kind != WindowKind::View)
        return {};
    // A negative width or height skips the framework's painting and returns the picture as it
    // stands. Otherwise the sizes aren't used: the result has the surface's own dimensions.
    if (width >= 0 && height >= 0) {
        BackendEvents::Paint(*w->wnd);
        // The paint handler may have destroyed the window, so the earlier pointer can't be trusted
        // and the record is looked up again.
        w = Find(id);
        if (w == nullptr)
            return {};
    }
    // Read after painting, because the handler may have changed the surface's buffer or size. The
    // picture points into the record's surface, so it has to be used before the window is painted
    // again or destroyed.
    return {w->surface.Data(), w->surface.Width(), w->surface.Height()};
}

void Win32Backend::MenuSelect(std::uint32_t id, std::uint32_t promptId) {
    if (CWnd* wnd = GetWnd(id))
        BackendEvents::MenuSelect(*wnd, promptId);
}

void Win32Backend::MenuClosed(std::uint32_t id) {
    if (CWnd* wnd = GetWnd(id))
        BackendEvents::MenuClosed(*wnd);
}

void Win32Backend::Restored(std::uint32_t id) {
    if (CWnd* wnd = GetWnd(id))
        BackendEvents::Restored(*wnd);
}

void Win32Backend::Idle() {
    // The frames are gathered first because an idle handler may create or destroy windows, and
    // erasing a record during the walk could invalidate the map's iterator.
    std::vector<CWnd*> frames;
    for (auto& [id, w] : m_windows)
        if (w.kind == WindowKind::Frame)
            frames.push_back(w.wnd);
    for (CWnd* frame : frames)
        BackendEvents::Idle(*frame);
}

// ------------------------------------------------------------------------- windows

WindowId Win32Backend::CreateWindow(CWnd& wnd, const WindowDesc& desc) {
    if (!m_usable)
        return 0;
    // The native window is created with its id, so the number is taken beforehand. A creation that
    // fails just uses up that number.
    const WindowId id = m_nextId++;
    const Window* parent = Find(desc.parent);
    Win32Native::NativeWindow native = nullptr;
    switch (desc.kind) {
    case WindowKind::Frame: {
        Win32Native::FrameLayout layout;
        layout.caption = WidenText(desc.caption);
        layout.style = desc.style;
        layout.exStyle = desc.exStyle;
        // An empty rectangle leaves the layout's default position and size in place. Otherwise
        // edges become extents: left 10 and right 650 give x 10 and width 640.
        if (!desc.rect.IsRectEmpty()) {
            layout.x = desc.rect.left;
            layout.y = desc.rect.top;
            layout.width = desc.rect.Width();
            layout.height = desc.rect.Height();
        }
        if (desc.menu != nullptr)
            layout.menuBar = MenuNodesOf(desc.menu->items);
        layout.iconId = desc.iconId;
        if (desc.iconId != 0 && ResourcesOf(wnd) != nullptr) {
            const Icons& icons = IconsOf(desc.iconId);
            layout.bigIcon = icons.big;
            layout.smallIcon = icons.small;
        }
        native = Win32Native::CreateFrame(id, layout);
        break;
    }
    case WindowKind::View:
        // A child needs a parent that is already registered here, so the frame has to be created
        // first.
        if (parent == nullptr)
            return 0;
        native = Win32Native::CreateView(id, parent->native, desc.style, desc.exStyle);
        break;
    case WindowKind::StatusBar:
        if (parent == nullptr)
            return 0;
        native = Win32Native::CreateStatusBar(id, parent->native, desc.style);
        break;
    }
    if (native == nullptr)
        return 0;
    // The record is added only after the native window exists. Events reported under this id
    // during creation find no record and are ignored, so the framework gets no calls for a window
    // whose id it doesn't have yet.
    Window w;
    w.wnd = &wnd;
    w.kind = desc.kind;
    w.parent = desc.parent;
    w.native = native;
    // Only the pointer is kept, so the accelerator table has to live as long as the window.
    w.accelerators = desc.accelerators;
    m_windows.emplace(id, std::move(w));
    return id;
}

void Win32Backend::DestroyWindow(WindowId id) {
    auto it = m_windows.find(id);
    if (it == m_windows.end())
        return;
    // Copied out because erasing the record makes the iterator invalid.
    Win32Native::NativeWindow native = it->second.native;
    // Gone for the framework first, so that nothing the system sends while the window goes
    // reaches a half-destroyed object.
    m_windows.erase(it);
    Win32Native::DestroyNativeWindow(native);
}

void Win32Backend::ShowWindow(WindowId id, int showCommand) {
    Window* w = Find(id);
    if (w == nullptr)
        return;
    // The table is translated anew each time a frame is shown, and before it appears. Entries
    // changed later take effect at the next `ShowWindow`.
    if (w->kind == WindowKind::Frame && w->accelerators != nullptr) {
        std::vector<Win32Native::Accelerator> table;
        for (const AcceleratorEntry& e : w->accelerators->entries)
            table.push_back({e.flags, e.key, e.command});
        Win32Native::SetAccelerators(w->native, table);
    }
    Trace("show", std::to_string(id));
    Win32Native::ShowNativeWindow(w->native, showCommand);
}

bool Win32Backend::IsMinimized(WindowId id) const {
    const Window* w = Find(id);
    return w != nullptr && Win32Native::IsMinimised(w->native);
}

CSize Win32Backend::GetClientSize(WindowId id) const {
    const Window* w = Find(id);
    if (w == nullptr)
        return CSize();
    int width = 0;
    int height = 0;
    Win32Native::GetClientSize(w->native, width, height);
    return CSize(width, height);
}

// ------------------------------------------------------------------------- painting

void Win32Backend::InvalidateWindow(WindowId id, bool erase) {
    Window* w = Find(id);
    if (w == nullptr)
        return;
    if (w->kind == WindowKind::View) {
        // A request to erase sticks until `BeginPaint` or `ValidateWindow` clears it. Invalidating
        // with true and then with false still erases at the next paint.
        w->erase = w->erase || erase;
        Win32Native::InvalidateView(w->native);
    } else {
        Win32Native::InvalidateOther(w->native);
    }
}

void Win32Backend::ValidateWindow(WindowId id) {
    Window* w = Find(id);
    if (w == nullptr || w->kind != WindowKind::View)
        return;
    w->erase = false;
    Win32Native::ValidateView(w->native);
}

PaintTarget Win32Backend::BeginPaint(WindowId id) {
    Window* w = Find(id);
    if (w == nullptr || w->kind != WindowKind::View)
        return {};
    if (m_trace != nullptr)
        Trace("paint-begin", std::to_string(id));
    // The target carries a copy of the flag, which is cleared right away, so an erase requested
    // while painting is kept for the following paint. It also holds a pointer into the record and
    // mustn't be used once the window is destroyed.
    PaintTarget target{&w->surface, w->erase};
    w->erase = false;
    return target;
}

void Win32Backend::EndPaint(WindowId id) {
    const Window* w = Find(id);
    // Ending a paint has no effect beyond the log; the picture itself is returned by `Paint`.
    if (m_trace == nullptr || w == nullptr || w->kind != WindowKind::View)
        return;
    Trace("paint-end", std::to_string(id));
    // Logged once per backend, not once per view. The line holds the id, the view's origin and
    // surface size, then the top-level window's left, top, width and height.
    if (!m_firstPaintTraced) {
        // Where the view is on the screen, for the driving script's screenshots.
        m_firstPaintTraced = true;
        int x = 0;
        int y = 0;
        Win32Native::GetClientOrigin(w->native, x, y);
        int left = 0, top = 0, right = 0, bottom = 0;
        Win32Native::GetWindowRectangle(TopLevelOf(id), left, top, right, bottom);
        Trace("first-paint", std::to_string(id) + " " + std::to_string(x) + " " +
                                 std::to_string(y) + " " + std::to_string(w->surface.Width()) +
                                 " " + std::to_string(w->surface.Height()) + " " +
                                 std::to_string(left) + " " + std::to_string(top) + " " +
                                 std::to_string(right - left) + " " + std::to_string(bottom - top));
        // The status bar's panes as laid out: its width, the panes' right edges, the
        // indicators' text widths.
        for (const auto& [barId, bar] : m_windows) {
            if (bar.kind != WindowKind::StatusBar)
                continue;
            const Win32Native::StatusLayout layout = Win32Native::GetStatusLayout(bar.native);
            // The bars separate the three groups: a width of 640 with edges 500 and 640 and text
            // widths 30 and 40 reads "640 | 500 640 | 30 40".
            std::string line = std::to_string(layout.width) + " |";
            for (int edge : layout.edges)
                line += " " + std::to_string(edge);
            line += " |";
            for (int width : layout.textWidths)
                line += " " + std::to_string(width);
            Trace("status-panes", line);
        }
    }
}

// ------------------------------------------------------------------------- timers

void Win32Backend::SetTimer(WindowId id, UINT_PTR timerId, UINT periodMs) {
    // Ticks come back through `Deliver` as WM_TIMER with `timerId` in `wParam`, so timers are told
    // apart by window and id together.
    if (const Window* w = Find(id))
        Win32Native::StartTimer(w->native, timerId, periodMs);
}

void Win32Backend::KillTimer(WindowId id, UINT_PTR timerId) {
    if (const Window* w = Find(id))
        Win32Native::StopTimer(w->native, timerId);
}

// ------------------------------------------------------------------------- boxes and dialogs

int Win32Backend::RunMessageBox(WindowId owner, const CString& text, const CString& caption,
                                UINT type) {
    // Logged once the box is there to take keys: a driving script sends them on this line.
    int result = Win32Native::ShowMessageBox(
        TopLevelOf(owner), WidenText(text), WidenText(caption), type,
        [this, &text] { Trace("box-open", Utf8OfText(text)); });
    Trace("box-close", std::to_string(GetModalDepth()));
    // A box that could not be shown counts as closed without OK.
    return result != 0 ? result : IDCANCEL;
}

// Copies the template into a native layout, then runs the dialog with a host that lives on this
// stack frame. `InitDialog` attaches that host from inside the modal loop, and it is detached
// again before returning.
int Win32Backend::RunDialog(CDialog& dialog, const DialogTemplate& tmpl, WindowId owner) {
    Win32Native::DialogLayout layout;
    layout.style = tmpl.style;
    layout.cx = tmpl.cx;
    layout.cy = tmpl.cy;
    // A null caption or font name leaves the layout's default, and the test also keeps a null
    // pointer out of `string_view`.
    if (tmpl.caption != nullptr)
        layout.caption = WidenText(std::string_view(tmpl.caption));
    if (tmpl.fontName != nullptr)
        layout.fontName = WidenText(std::string_view(tmpl.fontName));
    layout.pointSize = tmpl.pointSize;
    for (const DialogItemTemplate& item : tmpl.items) {
        Win32Native::DialogItem native;
        native.id = item.id;
        native.kind = ControlKindOf(item.kind);
        // Icon controls take their picture from `iconId`, so text on such an item is ignored.
        if (item.text != nullptr && item.kind != DialogControlKind::Icon)
            native.text = WidenText(std::string_view(item.text));
        native.x = item.x;
        native.y = item.y;
        native.cx = item.cx;
        native.cy = item.cy;
        native.style = item.style;
        if (item.kind == DialogControlKind::Icon)
            native.icon = IconsOf(item.iconId).big;
        native.iconId = item.iconId;
        layout.items.push_back(std::move(native));
    }
    Win32DialogHost host(dialog);
    Trace("dialog-open", std::to_string(tmpl.id));
    int result = Win32Native::RunDialogBox(layout, TopLevelOf(owner), host);
    Trace("dialog-close", std::to_string(result));
    // The host is about to be destroyed, so the dialog must not keep its address.
    dialog.AttachHost(nullptr);
    return result;
}

// ------------------------------------------------------------------------- menus and status bar

void Win32Backend::SetMenuItemCheck(WindowId frame, UINT commandId, bool checked) {
    if (const Window* w = Find(frame))
        Win32Native::CheckMenuCommand(w->native, commandId, checked);
}

void Win32Backend::SetStatusPanes(WindowId statusBar,
                                  const std::vector<CString>& indicatorTexts) {
    const Window* w = Find(statusBar);
    if (w == nullptr)
        return;
    std::vector<std::wstring> indicators;
    for (const CString& text : indicatorTexts)
        indicators.push_back(WidenText(text));
    Win32Native::SetStatusPanes(w->native, indicators);
}

void Win32Backend::SetStatusPaneText(WindowId statusBar, int pane, const CString& text) {
    if (const Window* w = Find(statusBar)) {
        // The test spares the conversion to UTF-8 on each status change when nothing is logged.
        if (m_trace != nullptr)
            Trace("status", std::to_string(pane) + " " + Utf8OfText(text));
        // The native half's answer decides on the second log line; the pane's text is set either
        // way.
        if (Win32Native::SetStatusText(w->native, pane, WidenText(text)))
            Trace("status-tip", Utf8OfText(text));
    }
}

bool Win32Backend::IsLockOn(LockKey key) const {
    // Asks for the toggle state, whether the indicator is on, and not whether the key is held
    // down.
    switch (key) {
    case LockKey::Kana:
        return Win32Native::IsKeyToggled(VkKana);
    case LockKey::Caps:
        return Win32Native::IsKeyToggled(VkCapital);
    case LockKey::Num:
        return Win32Native::IsKeyToggled(VkNumLock);
    case LockKey::Scroll:
        return Win32Native::IsKeyToggled(VkScroll);
    }
    return false;
}

// ------------------------------------------------------------------------- system services

void Win32Backend::MessageBeep(UINT type) {
    Trace("beep");
    Win32Native::Beep(type);
}

DWORD Win32Backend::GetTickCount() const {
    // Cut to 32 bits, so the count wraps round. Intervals should be taken by unsigned subtraction,
    // which survives the wrap: 5 - 0xFFFFFFFB gives 10.
    return DWORD(Win32Native::TickCount());
}

void Win32Backend::SetCursor(HCURSOR cursor) {
    if (cursor == nullptr) {
        Win32Native::ShowCursor(nullptr);
        return;
    }
    // Cursors are built at first use and cached by the address of their art, not its content. Art
    // changed after that, or other art at the same address, would still show the first cursor.
    auto it = m_cursors.find(cursor);
    if (it == m_cursors.end()) {
        // Collects pointers to the row texts without copying the characters, so they are good only
        // as long as the art itself.
        std::vector<const char*> rows(cursor->rows.begin(), cursor->rows.end());
        it =
            m_cursors
                .emplace(cursor, Win32Native::CreateCursorFromArt(cursor->width, cursor->height,
                                                                  cursor->hotX, cursor->hotY, rows))
                .first;
    }
    Win32Native::ShowCursor(it->second);
}

// ------------------------------------------------------------------------- the loop

int Win32Backend::RunMessageLoop() {
    // `m_quit` isn't reset, so once a quit was requested every later call returns at once.
    // `QuitMessageLoop(3)` during start-up makes this return 3 without dispatching anything.
    if (m_quit)
        return m_exitCode;
    // Tells `QuitMessageLoop` that a loop is there to receive the quit message. It stays set while
    // modal boxes run nested loops inside this one.
    m_loopRunning = true;
    int code = Win32Native::RunLoop();
    m_loopRunning = false;
    // A code given to `QuitMessageLoop` takes precedence; the loop's own result counts only when
    // it ended some other way.
    return m_quit ? m_exitCode : code;
}

void Win32Backend::QuitMessageLoop(int exitCode) {
    // Recorded before anything is posted, so `RunMessageLoop` finds the code whether it is running
    // now or starts later.
    m_quit = true;
    m_exitCode = exitCode;
    Trace("quit", std::to_string(exitCode));
    // Outside the loop (a start-up that failed, a test) the next loop simply does not run; the
    // quit message would also end every later modal box at once.
    if (m_loopRunning)
        Win32Native::PostQuit(exitCode);
}

void Win32Backend::PostMessage(WindowId id, UINT message, WPARAM wParam, LPARAM lParam) {
    // Goes through the system's queue, so the framework sees the message later through `Posted`,
    // not during this call.
    if (const Window* w = Find(id))
        Win32Native::PostToWindow(w->native, message, wParam, lParam);
}
