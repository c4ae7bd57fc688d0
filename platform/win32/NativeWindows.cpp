// The native half's windows: the frame with its menu bar and accelerators, the view that shows
// the framework's surface 1:1, the common controls' status bar, timers, posted messages and
// the message loop. Every window procedure hands the framework only what it asks for and
// leaves the rest (non-client area, system keys, menu loops) to the system's default.

#include "platform/win32/Win32Native.h"

// The system's base header first: the others build on what it defines.
#include <windows.h>

#include <commctrl.h>

#include <iterator>
#include <map>
#include <memory>

namespace Win32Native {
namespace {

const wchar_t* const FrameClass = L"RadozuFrame";
const wchar_t* const ViewClass = L"RadozuView";

// A message of our own that carries a framework message posted to a window.
UINT g_postedMessage = 0;
// How often the lock indicators are looked at when nothing else happens (a lock may change
// while another program has the keyboard).
constexpr UINT IdleTimerId = 0x5241;
constexpr UINT IdleTimerMs = 250;

WindowEvents* g_events = nullptr;
// The menu item highlighted now, in screen pixels (valid while a menu is open), and the tooltip
// that shows a prompt too long for pane 0 whole beside it.
struct MenuTip {
    bool itemShown = false;
    RECT item{};
    HWND frame = nullptr;
    HWND tip = nullptr;
    std::wstring text;
};
MenuTip g_menuTip;
HINSTANCE g_instance = nullptr;
HACCEL g_accelerators = nullptr;
HWND g_acceleratorWindow = nullptr;
bool g_idlePending = true;

enum class Kind { Frame, View, StatusBar };

struct WindowData {
    WindowData(std::uint32_t windowId, Kind windowKind) : id(windowId), kind(windowKind) {}
    std::uint32_t id;
    Kind kind;
    HWND view = nullptr; // frames: their children
    HWND statusBar = nullptr;
    bool minimised = false;               // frames: the last WM_SIZE was SIZE_MINIMIZED
    UINT dpi = 96;                        // frames: the DPI the frame is laid out for
    std::uint32_t iconId = 0;             // frames: the icon resource of the title bar
    HICON bigIcon = nullptr;              // frames: the icons loaded for that DPI (ours)
    HICON smallIcon = nullptr;
    HFONT font = nullptr;                 // status bars: the status font at the frame's DPI
    bool invalid = false;                 // views: the framework asked for a paint
    std::vector<std::wstring> indicators; // status bars: the texts that size panes 1 and up
};

struct Posted {
    HWND window;
    std::uint32_t message;
    std::uintptr_t wParam;
    std::intptr_t lParam;
};
// Posted messages wait here under a number; the window message carries the number, so a message
// the system drops with its window takes nothing else with it.
std::map<std::uint64_t, Posted> g_posted;
std::uint64_t g_nextPosted = 1;

// The framework's message behind one of our posted window messages (false: none is waiting).
bool TakePosted(WPARAM number, Posted& posted) {
    auto it = g_posted.find(number);
    if (it == g_posted.end())
        return false;
    posted = it->second;
    g_posted.erase(it);
    return true;
}

void DropPosted(HWND window) {
    for (auto it = g_posted.begin(); it != g_posted.end();)
        it = it->second.window == window ? g_posted.erase(it) : std::next(it);
}

WindowData* DataOf(HWND hwnd) {
    return hwnd != nullptr ? reinterpret_cast<WindowData*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA))
                           : nullptr;
}


// ------------------------------------------------------------------------- DPI
// The program declares per-monitor DPI awareness in its manifest: Windows then leaves every
// pixel to it. Sizes the program has in 96-DPI pixels (the frame's 260 x 400 and its place)
// are multiplied by DPI / 96; the menu bar, the title bar, dialogs and message boxes the system
// scales itself. The calls that know a window's DPI exist from Windows 10 on: they are looked up,
// and older systems have the one DPI of the screen.

template <typename Function>
Function SystemFunction(const wchar_t* module, const char* name) {
    HMODULE handle = GetModuleHandleW(module);
    FARPROC address = handle != nullptr ? GetProcAddress(handle, name) : nullptr;
    return reinterpret_cast<Function>(reinterpret_cast<void*>(address));
}

UINT ScreenDpi() {
    HDC dc = GetDC(nullptr);
    const int dpi = dc != nullptr ? GetDeviceCaps(dc, LOGPIXELSY) : 0;
    if (dc != nullptr)
        ReleaseDC(nullptr, dc);
    return dpi > 0 ? UINT(dpi) : 96;
}

UINT DpiOf(HWND hwnd) {
    static const auto getDpiForWindow =
        SystemFunction<UINT(WINAPI*)(HWND)>(L"user32.dll", "GetDpiForWindow");
    if (getDpiForWindow != nullptr && hwnd != nullptr)
        if (const UINT dpi = getDpiForWindow(hwnd); dpi != 0)
            return dpi;
    return ScreenDpi();
}

int ScaleForDpi(int pixels, UINT dpi) {
    return MulDiv(pixels, int(dpi), 96);
}

int SystemMetricForDpi(int index, UINT dpi) {
    static const auto getSystemMetricsForDpi =
        SystemFunction<int(WINAPI*)(int, UINT)>(L"user32.dll", "GetSystemMetricsForDpi");
    return getSystemMetricsForDpi != nullptr ? getSystemMetricsForDpi(index, dpi)
                                             : GetSystemMetrics(index);
}

// The status bar's font at a DPI: the system's status font, as the user set it.
HFONT CreateStatusFont(UINT dpi) {
    static const auto parametersForDpi =
        SystemFunction<BOOL(WINAPI*)(UINT, UINT, PVOID, UINT, UINT)>(
            L"user32.dll", "SystemParametersInfoForDpi");
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof(metrics);
    const BOOL got = parametersForDpi != nullptr
                         ? parametersForDpi(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0, dpi)
                         : SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0);
    return got ? CreateFontIndirectW(&metrics.lfStatusFont) : nullptr;
}

// The title bar's icons at the frame's DPI, from the program's own icon resource (drawn at every
// size it holds); false when the program has none, and the framework's pictures stay.
bool LoadFrameIcons(HWND frame, WindowData& data) {
    if (data.iconId == 0 || FindResourceW(g_instance, MAKEINTRESOURCEW(data.iconId),
                                          MAKEINTRESOURCEW(14) /* RT_GROUP_ICON */) == nullptr)
        return false;
    auto load = [&](int metric) {
        const int size = SystemMetricForDpi(metric, data.dpi);
        return static_cast<HICON>(LoadImageW(g_instance, MAKEINTRESOURCEW(data.iconId), IMAGE_ICON,
                                             size, size, LR_DEFAULTCOLOR));
    };
    HICON big = load(SM_CXICON);
    HICON small = load(SM_CXSMICON);
    if (big == nullptr || small == nullptr) {
        if (big != nullptr)
            DestroyIcon(big);
        if (small != nullptr)
            DestroyIcon(small);
        return false;
    }
    SendMessageW(frame, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big));
    SendMessageW(frame, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));
    if (data.bigIcon != nullptr)
        DestroyIcon(data.bigIcon);
    if (data.smallIcon != nullptr)
        DestroyIcon(data.smallIcon);
    data.bigIcon = big;
    data.smallIcon = small;
    return true;
}

void SetStatusFont(HWND bar, UINT dpi) {
    WindowData* data = DataOf(bar);
    if (data == nullptr)
        return;
    HFONT font = CreateStatusFont(dpi);
    if (font == nullptr)
        return;
    SendMessageW(bar, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    if (data->font != nullptr)
        DeleteObject(data->font);
    data->font = font;
}

// The width of each indicator text in the status bar's own font.
std::vector<int> MeasureIndicators(HWND bar, const WindowData& barData) {
    HDC dc = GetDC(bar);
    HFONT font = reinterpret_cast<HFONT>(SendMessageW(bar, WM_GETFONT, 0, 0));
    HGDIOBJ old = font != nullptr ? SelectObject(dc, font) : nullptr;
    std::vector<int> widths;
    for (const std::wstring& text : barData.indicators) {
        SIZE size{};
        GetTextExtentPoint32W(dc, text.c_str(), int(text.size()), &size);
        widths.push_back(size.cx);
    }
    if (old != nullptr)
        SelectObject(dc, old);
    ReleaseDC(bar, dc);
    return widths;
}

void LayOutFrame(HWND frame) {
    WindowData* data = DataOf(frame);
    if (data == nullptr)
        return;
    RECT client{};
    GetClientRect(frame, &client);
    int barHeight = 0;
    if (data->statusBar != nullptr) {
        // The status bar places itself along the bottom when its parent's size changes.
        SendMessageW(data->statusBar, WM_SIZE, 0, 0);
        RECT bar{};
        GetWindowRect(data->statusBar, &bar);
        barHeight = bar.bottom - bar.top;
        if (WindowData* barData = DataOf(data->statusBar); barData != nullptr) {
            // Pane 0 takes what the indicators leave; they stand at the right, before the grip,
            // each as wide as its text with the pane's edges and a small margin.
            const std::vector<int> textWidths = MeasureIndicators(data->statusBar, *barData);
            const int edge = SystemMetricForDpi(SM_CXEDGE, data->dpi);
            const int margin = ScaleForDpi(2, data->dpi);
            std::vector<int> widths;
            for (int text : textWidths)
                widths.push_back(text + 2 * edge + 2 * margin);
            // Each part is given by its right edge: pane 0 ends where the first indicator
            // begins, the last indicator runs to the size grip.
            std::vector<int> parts(widths.size() + 1, -1);
            int left = client.right - SystemMetricForDpi(SM_CXVSCROLL, data->dpi);
            for (int w : widths)
                left -= w;
            for (std::size_t i = 0; i < widths.size(); ++i) {
                parts[i] = left;
                left += widths[i];
            }
            SendMessageW(data->statusBar, SB_SETPARTS, WPARAM(parts.size()),
                         reinterpret_cast<LPARAM>(parts.data()));
        }
    }
    if (data->view != nullptr) {
        const int viewHeight = client.bottom > barHeight ? client.bottom - barHeight : 0;
        MoveWindow(data->view, 0, 0, client.right, viewHeight, TRUE);
    }
}


// ------------------------------------------------------------------------- the prompt tooltip

// The screen rectangle of the item a WM_MENUSELECT names: the item is its command id, or for a
// pop-up title its position.
bool FindMenuItemRect(HWND frame, HMENU menu, UINT item, UINT flags, RECT& rect) {
    if (menu == nullptr)
        return false;
    int position = -1;
    if ((flags & MF_POPUP) != 0) {
        position = int(item);
    } else {
        const int count = GetMenuItemCount(menu);
        for (int i = 0; i < count && position < 0; ++i)
            if (GetMenuItemID(menu, i) == item)
                position = i;
    }
    // The menu bar belongs to the frame; a drop-down menu finds its own window.
    const HWND owner = menu == GetMenu(frame) ? frame : nullptr;
    return position >= 0 && GetMenuItemRect(owner, menu, UINT(position), &rect) != FALSE;
}

void HideMenuTip() {
    if (g_menuTip.tip != nullptr && !g_menuTip.text.empty()) {
        TOOLINFOW tool{};
        tool.cbSize = sizeof(tool);
        tool.hwnd = g_menuTip.frame;
        tool.uId = 1;
        SendMessageW(g_menuTip.tip, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&tool));
    }
    g_menuTip.text.clear();
}

// Shows text whole beside the highlighted menu item, in a tooltip of the common controls; on the
// right of the item, or on its left where the screen ends.
bool ShowMenuTip(HWND frame, const std::wstring& text) {
    if (!g_menuTip.itemShown)
        return false;
    if (g_menuTip.tip == nullptr || g_menuTip.frame != frame) {
        if (g_menuTip.tip != nullptr)
            DestroyWindow(g_menuTip.tip);
        g_menuTip.tip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                                        WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT,
                                        CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, frame,
                                        nullptr, g_instance, nullptr);
        g_menuTip.frame = frame;
        if (g_menuTip.tip == nullptr)
            return false;
        TOOLINFOW tool{};
        tool.cbSize = sizeof(tool);
        tool.uFlags = TTF_TRACK | TTF_ABSOLUTE;
        tool.hwnd = frame;
        tool.uId = 1;
        tool.lpszText = const_cast<wchar_t*>(L"");
        SendMessageW(g_menuTip.tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    }
    g_menuTip.text = text;
    TOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    tool.hwnd = frame;
    tool.uId = 1;
    tool.lpszText = g_menuTip.text.data();
    SendMessageW(g_menuTip.tip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
    const LRESULT size = SendMessageW(g_menuTip.tip, TTM_GETBUBBLESIZE, 0, reinterpret_cast<LPARAM>(&tool));
    const int width = LOWORD(size);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    GetMonitorInfoW(MonitorFromRect(&g_menuTip.item, MONITOR_DEFAULTTONEAREST), &monitor);
    int x = g_menuTip.item.right + 2;
    if (x + width > monitor.rcWork.right)
        x = g_menuTip.item.left - 2 - width;
    if (x < monitor.rcWork.left)
        x = monitor.rcWork.left;
    SendMessageW(g_menuTip.tip, TTM_TRACKPOSITION, 0, MAKELPARAM(x, g_menuTip.item.top));
    SendMessageW(g_menuTip.tip, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&tool));
    return true;
}

// Whether text fits pane 0 of the bar, in the bar's font, inside the pane's edges.
bool FitsFirstPane(HWND bar, const std::wstring& text) {
    RECT pane{};
    if (!SendMessageW(bar, SB_GETRECT, 0, reinterpret_cast<LPARAM>(&pane)))
        return true;
    HDC dc = GetDC(bar);
    HFONT font = reinterpret_cast<HFONT>(SendMessageW(bar, WM_GETFONT, 0, 0));
    HGDIOBJ old = font != nullptr ? SelectObject(dc, font) : nullptr;
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), int(text.size()), &size);
    if (old != nullptr)
        SelectObject(dc, old);
    ReleaseDC(bar, dc);
    const WindowData* frame = DataOf(GetParent(bar));
    const UINT dpi = frame != nullptr ? frame->dpi : 96;
    // The control draws the text inside the pane's sunken edge, a few pixels in.
    return size.cx + 2 * SystemMetricForDpi(SM_CXEDGE, dpi) + ScaleForDpi(4, dpi) <=
           pane.right - pane.left;
}

// System commands show the prompts the framework keeps under its standard strings, 61184 for
// SC_SIZE onwards, one string per command.
std::uint32_t PromptOfSystemCommand(UINT command) {
    if (command < 0xF000)
        return 0;
    return 0xEF00u + ((command - 0xF000u) >> 4);
}

LRESULT CALLBACK FrameProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    WindowData* data = DataOf(hwnd);
    if (data == nullptr)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    if (message == g_postedMessage && g_postedMessage != 0) {
        if (Posted posted{}; TakePosted(wParam, posted))
            g_events->Posted(data->id, posted.message, posted.wParam, posted.lParam);
        return 0;
    }
    switch (message) {
    case WM_SIZE:
        LayOutFrame(hwnd);
        if (wParam == SIZE_MINIMIZED) {
            data->minimised = true;
        } else if (data->minimised) {
            data->minimised = false;
            g_events->Restored(data->id);
        }
        return 0;
    case WM_DPICHANGED: {
        // Moved to a screen of another DPI (or the user changed it): the size Windows suggests
        // keeps the frame's proportions; the status bar's font and the icons follow.
        data->dpi = HIWORD(wParam);
        if (data->statusBar != nullptr)
            SetStatusFont(data->statusBar, data->dpi);
        LoadFrameIcons(hwnd, *data);
        const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
        SetWindowPos(hwnd, nullptr, suggested->left, suggested->top,
                     suggested->right - suggested->left, suggested->bottom - suggested->top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        LayOutFrame(hwnd);
        return 0;
    }
    case WM_SETFOCUS:
        // The keyboard goes on to the view.
        if (data->view != nullptr)
            SetFocus(data->view);
        return 0;
    case WM_COMMAND:
        // A menu item (notification 0) or an accelerator (1); controls send none to the frame.
        if (HIWORD(wParam) <= 1 && lParam == 0) {
            g_events->Deliver(data->id, WM_COMMAND, LOWORD(wParam), 0);
            return 0;
        }
        break;
    case WM_MENUSELECT: {
        UINT flags = HIWORD(wParam);
        if (flags == 0xFFFF && lParam == 0) {
            g_menuTip.itemShown = false;
            HideMenuTip();
            g_events->MenuClosed(data->id);
            return 0;
        }
        g_menuTip.itemShown = (flags & MF_SEPARATOR) == 0 &&
                              FindMenuItemRect(hwnd, reinterpret_cast<HMENU>(lParam),
                                               LOWORD(wParam), flags, g_menuTip.item);
        std::uint32_t prompt = 0;
        if ((flags & (MF_POPUP | MF_SEPARATOR)) == 0)
            prompt = (flags & MF_SYSMENU) != 0 ? PromptOfSystemCommand(LOWORD(wParam))
                                               : std::uint32_t(LOWORD(wParam));
        g_events->MenuSelect(data->id, prompt);
        return 0;
    }
    case WM_CLOSE:
        // The framework decides; when it agrees it destroys the window.
        g_events->Deliver(data->id, WM_CLOSE, 0, 0);
        return 0;
    case WM_TIMER:
        if (wParam == IdleTimerId) {
            g_idlePending = true;
            return 0;
        }
        g_events->Deliver(data->id, WM_TIMER, wParam, 0);
        return 0;
    case WM_NCDESTROY:
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        DropPosted(hwnd);
        if (g_menuTip.frame == hwnd) {
            // The tooltip is owned by the frame and goes with it.
            g_menuTip = MenuTip{};
        }
        if (g_acceleratorWindow == hwnd) {
            g_acceleratorWindow = nullptr;
            DestroyAcceleratorTable(g_accelerators);
            g_accelerators = nullptr;
        }
        if (data->bigIcon != nullptr)
            DestroyIcon(data->bigIcon);
        if (data->smallIcon != nullptr)
            DestroyIcon(data->smallIcon);
        delete data;
        return 0;
    default:
        break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

void ShowPicture(HDC dc, const WindowEvents::Picture& picture) {
    if (picture.pixels == nullptr || picture.width <= 0 || picture.height <= 0)
        return;
    // The surface's words are B, G, R, unused in memory: a top-down 32-bit DIB as it is.
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = picture.width;
    info.bmiHeader.biHeight = -picture.height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    SetDIBitsToDevice(dc, 0, 0, DWORD(picture.width), DWORD(picture.height), 0, 0, 0,
                      UINT(picture.height), picture.pixels, &info, DIB_RGB_COLORS);
}

// The mouse and key messages the play view handles, passed on as they come.
bool IsViewInput(UINT message) {
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_MOUSEMOVE:
    case WM_KEYDOWN:
    case WM_KEYUP:
        return true;
    default:
        return false;
    }
}

LRESULT CALLBACK ViewProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    WindowData* data = DataOf(hwnd);
    if (data == nullptr)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    if (message == g_postedMessage && g_postedMessage != 0) {
        if (Posted posted{}; TakePosted(wParam, posted))
            g_events->Posted(data->id, posted.message, posted.wParam, posted.lParam);
        return 0;
    }
    if (IsViewInput(message)) {
        if (message == WM_KEYDOWN || message == WM_KEYUP)
            g_idlePending = true;
        g_events->Deliver(data->id, message, wParam, lParam);
        return 0;
    }
    switch (message) {
    case WM_ERASEBKGND:
        // The surface covers the whole client area; erasing is the framework's business.
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps{};
        HDC dc = BeginPaint(hwnd, &ps);
        RECT client{};
        GetClientRect(hwnd, &client);
        WindowEvents::Picture picture;
        if (data->invalid) {
            data->invalid = false;
            picture = g_events->Paint(data->id, client.right, client.bottom);
        } else {
            // Uncovered by another window: the surface is shown again as it is.
            picture = g_events->Paint(data->id, -1, -1);
        }
        if (DataOf(hwnd) != nullptr)
            ShowPicture(dc, picture);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_SIZE:
        // Any change of size repaints the whole view.
        data->invalid = true;
        g_events->Deliver(data->id, WM_SIZE, wParam, lParam);
        return 0;
    case WM_SETCURSOR:
        if (reinterpret_cast<HWND>(wParam) == hwnd) {
            g_events->Deliver(data->id, WM_SETCURSOR, 0, lParam);
            return TRUE;
        }
        break;
    case WM_TIMER:
        g_events->Deliver(data->id, WM_TIMER, wParam, 0);
        return 0;
    case WM_NCDESTROY:
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        DropPosted(hwnd);
        delete data;
        return 0;
    default:
        break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

HWND Attach(HWND hwnd, std::uint32_t id, Kind kind) {
    if (hwnd != nullptr)
        SetWindowLongPtrW(hwnd, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(new WindowData{id, kind}));
    return hwnd;
}

HMENU BuildMenu(const std::vector<MenuNode>& items, bool bar) {
    HMENU menu = bar ? CreateMenu() : CreatePopupMenu();
    for (const MenuNode& item : items) {
        switch (item.kind) {
        case MenuNode::Kind::Separator:
            AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
            break;
        case MenuNode::Kind::Popup:
            AppendMenuW(menu, MF_POPUP | MF_STRING,
                        reinterpret_cast<UINT_PTR>(BuildMenu(item.children, false)),
                        item.text.c_str());
            break;
        case MenuNode::Kind::Command:
            AppendMenuW(menu, MF_STRING | (item.checked ? MF_CHECKED : MF_UNCHECKED), item.id,
                        item.text.c_str());
            break;
        }
    }
    return menu;
}

} // namespace

bool Initialise(WindowEvents& events) {
    g_events = &events;
    g_instance = GetModuleHandleW(nullptr);
    INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_BAR_CLASSES | ICC_TAB_CLASSES};
    InitCommonControlsEx(&controls);
    g_postedMessage = RegisterWindowMessageW(L"RadozuPostedMessage");

    WNDCLASSEXW frame{};
    frame.cbSize = sizeof(frame);
    frame.lpfnWndProc = FrameProc;
    frame.hInstance = g_instance;
    frame.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)); // IDC_ARROW
    frame.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    frame.lpszClassName = FrameClass;
    // Double clicks must reach the view as such; any change of size repaints it whole.
    WNDCLASSEXW view{};
    view.cbSize = sizeof(view);
    view.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    view.lpfnWndProc = ViewProc;
    view.hInstance = g_instance;
    view.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));
    view.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    view.lpszClassName = ViewClass;
    return RegisterClassExW(&frame) != 0 && RegisterClassExW(&view) != 0 && g_postedMessage != 0;
}

NativeWindow CreateFrame(std::uint32_t id, const FrameLayout& layout) {
    HMENU menu = layout.menuBar.empty() ? nullptr : BuildMenu(layout.menuBar, true);
    int x = layout.width > 0 ? layout.x : CW_USEDEFAULT;
    int y = layout.width > 0 ? layout.y : CW_USEDEFAULT;
    int cx = layout.width > 0 ? layout.width : CW_USEDEFAULT;
    int cy = layout.width > 0 ? layout.height : CW_USEDEFAULT;
    // The system adds the caption and WS_CLIPSIBLINGS to an overlapped window by itself.
    HWND hwnd = CreateWindowExW(layout.exStyle, FrameClass, layout.caption.c_str(),
                                layout.style & ~DWORD(WS_VISIBLE), x, y, cx, cy, nullptr, menu,
                                g_instance, nullptr);
    if (hwnd == nullptr) {
        if (menu != nullptr)
            DestroyMenu(menu);
        return nullptr;
    }
    Attach(hwnd, id, Kind::Frame);
    WindowData* data = DataOf(hwnd);
    data->dpi = DpiOf(hwnd);
    data->iconId = layout.iconId;
    if (layout.width > 0 && data->dpi != 96)
        SetWindowPos(hwnd, nullptr, ScaleForDpi(layout.x, data->dpi),
                     ScaleForDpi(layout.y, data->dpi), ScaleForDpi(layout.width, data->dpi),
                     ScaleForDpi(layout.height, data->dpi), SWP_NOZORDER | SWP_NOACTIVATE);
    if (!LoadFrameIcons(hwnd, *data)) {
        if (layout.bigIcon != nullptr)
            SendMessageW(hwnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(layout.bigIcon));
        if (layout.smallIcon != nullptr)
            SendMessageW(hwnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(layout.smallIcon));
    }
    SetTimer(hwnd, IdleTimerId, IdleTimerMs, nullptr);
    return hwnd;
}

NativeWindow CreateView(std::uint32_t id, NativeWindow frame, std::uint32_t style,
                        std::uint32_t exStyle) {
    HWND parent = static_cast<HWND>(frame);
    // The framework turns WS_BORDER into the sunken client edge, as the system's version 4 does.
    DWORD nativeStyle = (style | WS_CHILD | WS_CLIPSIBLINGS) & ~DWORD(WS_BORDER);
    HWND hwnd =
        CreateWindowExW(exStyle | WS_EX_CLIENTEDGE, ViewClass, L"", nativeStyle, 0, 0, 0, 0, parent,
                        reinterpret_cast<HMENU>(UINT_PTR(0xE900)), g_instance, nullptr);
    if (hwnd == nullptr)
        return nullptr;
    Attach(hwnd, id, Kind::View);
    DataOf(hwnd)->invalid = true;
    if (WindowData* frameData = DataOf(parent)) {
        frameData->view = hwnd;
        LayOutFrame(parent);
        if (GetFocus() == parent)
            SetFocus(hwnd);
    }
    return hwnd;
}

NativeWindow CreateStatusBar(std::uint32_t id, NativeWindow frame, std::uint32_t style) {
    HWND parent = static_cast<HWND>(frame);
    // Only the window bits mean something to the system; the rest are the framework's own.
    DWORD nativeStyle = (style & (WS_CHILD | WS_VISIBLE)) | WS_CHILD;
    if ((GetWindowLongW(parent, GWL_STYLE) & WS_THICKFRAME) != 0)
        nativeStyle |= SBARS_SIZEGRIP;
    HWND hwnd = CreateWindowExW(0, STATUSCLASSNAMEW, L"", nativeStyle, 0, 0, 0, 0, parent,
                                reinterpret_cast<HMENU>(UINT_PTR(0xE801)), g_instance, nullptr);
    if (hwnd == nullptr)
        return nullptr;
    Attach(hwnd, id, Kind::StatusBar);
    SetStatusFont(hwnd, DataOf(parent) != nullptr ? DataOf(parent)->dpi : DpiOf(parent));
    if (WindowData* frameData = DataOf(parent)) {
        frameData->statusBar = hwnd;
        LayOutFrame(parent);
    }
    return hwnd;
}

void DestroyNativeWindow(NativeWindow window) {
    HWND hwnd = static_cast<HWND>(window);
    if (hwnd == nullptr || !IsWindow(hwnd))
        return;
    if (HWND parent = GetParent(hwnd);
        parent != nullptr && (GetWindowLongW(hwnd, GWL_STYLE) & WS_CHILD) != 0) {
        if (WindowData* frameData = DataOf(parent)) {
            if (frameData->view == hwnd)
                frameData->view = nullptr;
            if (frameData->statusBar == hwnd)
                frameData->statusBar = nullptr;
        }
    }
    // A status bar is the common controls' window: its own data goes with our pointer.
    if (WindowData* data = DataOf(hwnd); data != nullptr && data->kind == Kind::StatusBar) {
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        DestroyWindow(hwnd);
        if (data->font != nullptr)
            DeleteObject(data->font);
        delete data;
        return;
    }
    DestroyWindow(hwnd);
}

void ShowNativeWindow(NativeWindow window, int showCommand) {
    HWND hwnd = static_cast<HWND>(window);
    ShowWindow(hwnd, showCommand);
    if (showCommand != SW_HIDE && showCommand != SW_MINIMIZE && showCommand != SW_SHOWMINIMIZED)
        SetForegroundWindow(hwnd);
    UpdateWindow(hwnd);
}

bool IsMinimised(NativeWindow window) {
    HWND top = GetAncestor(static_cast<HWND>(window), GA_ROOT);
    return top != nullptr && IsIconic(top);
}

void GetClientSize(NativeWindow window, int& width, int& height) {
    RECT rect{};
    GetClientRect(static_cast<HWND>(window), &rect);
    width = rect.right;
    height = rect.bottom;
}

void GetWindowRectangle(NativeWindow window, int& left, int& top, int& right, int& bottom) {
    RECT rect{};
    GetWindowRect(static_cast<HWND>(window), &rect);
    left = rect.left;
    top = rect.top;
    right = rect.right;
    bottom = rect.bottom;
}

void GetClientOrigin(NativeWindow window, int& x, int& y) {
    POINT at{0, 0};
    ClientToScreen(static_cast<HWND>(window), &at);
    x = at.x;
    y = at.y;
}

NativeWindow GetTopLevel(NativeWindow window) {
    return window != nullptr ? GetAncestor(static_cast<HWND>(window), GA_ROOT) : nullptr;
}

void InvalidateView(NativeWindow view) {
    HWND hwnd = static_cast<HWND>(view);
    if (WindowData* data = DataOf(hwnd))
        data->invalid = true;
    InvalidateRect(hwnd, nullptr, FALSE);
}

void ValidateView(NativeWindow view) {
    HWND hwnd = static_cast<HWND>(view);
    if (WindowData* data = DataOf(hwnd))
        data->invalid = false;
    ValidateRect(hwnd, nullptr);
}

void InvalidateOther(NativeWindow window) {
    InvalidateRect(static_cast<HWND>(window), nullptr, TRUE);
}

void StartTimer(NativeWindow window, std::uintptr_t timerId, unsigned periodMs) {
    SetTimer(static_cast<HWND>(window), timerId, periodMs, nullptr);
}

void StopTimer(NativeWindow window, std::uintptr_t timerId) {
    KillTimer(static_cast<HWND>(window), timerId);
}

void PostToWindow(NativeWindow window, std::uint32_t message, std::uintptr_t wParam,
                  std::intptr_t lParam) {
    HWND hwnd = static_cast<HWND>(window);
    std::uint64_t number = g_nextPosted++;
    g_posted[number] = Posted{hwnd, message, wParam, lParam};
    if (!PostMessageW(hwnd, g_postedMessage, WPARAM(number), 0))
        g_posted.erase(number);
}

void CheckMenuCommand(NativeWindow frame, std::uint32_t commandId, bool checked) {
    HMENU menu = GetMenu(static_cast<HWND>(frame));
    if (menu != nullptr)
        CheckMenuItem(menu, commandId, MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
}

void SetAccelerators(NativeWindow frame, const std::vector<Accelerator>& table) {
    if (g_accelerators != nullptr)
        DestroyAcceleratorTable(g_accelerators);
    std::vector<ACCEL> entries;
    for (const Accelerator& a : table)
        entries.push_back(ACCEL{BYTE(a.flags), WORD(a.key), WORD(a.command)});
    g_accelerators =
        entries.empty() ? nullptr : CreateAcceleratorTableW(entries.data(), int(entries.size()));
    g_acceleratorWindow = static_cast<HWND>(frame);
}

void SetStatusPanes(NativeWindow bar, const std::vector<std::wstring>& indicatorTexts) {
    HWND hwnd = static_cast<HWND>(bar);
    WindowData* data = DataOf(hwnd);
    if (data == nullptr)
        return;
    data->indicators.assign(indicatorTexts.begin() + (indicatorTexts.empty() ? 0 : 1),
                            indicatorTexts.end());
    LayOutFrame(GetParent(hwnd));
}

bool SetStatusText(NativeWindow bar, int pane, const std::wstring& text) {
    HWND hwnd = static_cast<HWND>(bar);
    SendMessageW(hwnd, SB_SETTEXTW, WPARAM(pane), reinterpret_cast<LPARAM>(text.c_str()));
    if (pane != 0)
        return false;
    // A menu prompt that pane 0 cannot hold shows whole beside its menu item as well.
    if (!text.empty() && g_menuTip.itemShown && !FitsFirstPane(hwnd, text))
        return ShowMenuTip(GetParent(hwnd), text);
    HideMenuTip();
    return false;
}

StatusLayout GetStatusLayout(NativeWindow bar) {
    HWND hwnd = static_cast<HWND>(bar);
    StatusLayout layout;
    RECT client{};
    GetClientRect(hwnd, &client);
    layout.width = client.right;
    const int count = int(SendMessageW(hwnd, SB_GETPARTS, 0, 0));
    layout.edges.assign(std::size_t(count > 0 ? count : 0), 0);
    if (count > 0)
        SendMessageW(hwnd, SB_GETPARTS, WPARAM(count), reinterpret_cast<LPARAM>(layout.edges.data()));
    if (WindowData* data = DataOf(hwnd))
        layout.textWidths = MeasureIndicators(hwnd, *data);
    return layout;
}

std::wstring GetStatusText(NativeWindow bar, int pane) {
    HWND hwnd = static_cast<HWND>(bar);
    LRESULT info = SendMessageW(hwnd, SB_GETTEXTLENGTHW, WPARAM(pane), 0);
    std::wstring text(std::size_t(LOWORD(info)) + 1, L'\0');
    SendMessageW(hwnd, SB_GETTEXTW, WPARAM(pane), reinterpret_cast<LPARAM>(text.data()));
    text.resize(LOWORD(info));
    return text;
}

int RunLoop() {
    MSG msg{};
    for (;;) {
        if (g_idlePending && !PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            g_idlePending = false;
            g_events->Idle();
        }
        BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        if (got == 0)
            return int(msg.wParam);
        if (got < 0)
            return 1;
        if (g_accelerators != nullptr && g_acceleratorWindow != nullptr &&
            (msg.hwnd == g_acceleratorWindow || IsChild(g_acceleratorWindow, msg.hwnd)) &&
            TranslateAcceleratorW(g_acceleratorWindow, g_accelerators, &msg))
            continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

void PostQuit(int exitCode) {
    PostQuitMessage(exitCode);
}

} // namespace Win32Native
