// The native half's modal boxes and dialogs: MessageBoxW, and dialogs run by the system's
// dialog manager from templates built in memory, so that dialog units, the template's font,
// Tab order, Enter and Esc are the system's own. Both run the system's nested loops, which go on
// dispatching the view's timer and paint messages while the owner is disabled.

#include "platform/win32/Win32Native.h"

// The system's base header first: the others build on what it defines.
#include <windows.h>

#include <commctrl.h>

#include <cstring>
#include <functional>
#include <string_view>
#include <map>
#include <memory>

namespace Win32Native {
namespace {

// Appends to a template buffer, which the dialog manager reads as WORDs and DWORDs.
class TemplateWriter {
public:
    void Word(WORD value) { Append(&value, sizeof(value)); }
    void Dword(DWORD value) { Append(&value, sizeof(value)); }
    void Short(short value) { Append(&value, sizeof(value)); }
    void Text(const std::wstring& text) {
        Append(text.c_str(), (text.size() + 1) * sizeof(wchar_t));
    }
    void AlignToDword() {
        while (m_bytes.size() % 4 != 0)
            m_bytes.push_back(0);
    }
    std::size_t Size() const { return m_bytes.size(); }
    // The dialog manager wants the template DWORD-aligned; vector<DWORD> storage gives that.
    std::vector<DWORD> Finish() const {
        std::vector<DWORD> aligned((m_bytes.size() + 3) / 4, 0);
        std::memcpy(aligned.data(), m_bytes.data(), m_bytes.size());
        return aligned;
    }

private:
    void Append(const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        m_bytes.insert(m_bytes.end(), bytes, bytes + size);
    }
    std::vector<unsigned char> m_bytes;
};

// The predefined control classes by their atoms.
WORD ClassAtomOf(ControlKind kind) {
    switch (kind) {
    case ControlKind::PushButton:
    case ControlKind::DefPushButton:
        return 0x0080;
    case ControlKind::Edit:
        return 0x0081;
    case ControlKind::Static:
    case ControlKind::Icon:
        return 0x0082;
    }
    return 0x0082;
}

DWORD ControlStyleOf(const DialogItem& item) {
    DWORD style = WS_CHILD | WS_VISIBLE | item.style;
    switch (item.kind) {
    case ControlKind::PushButton:
        style = (style & ~DWORD(BS_DEFPUSHBUTTON)) | BS_PUSHBUTTON;
        break;
    case ControlKind::DefPushButton:
        style |= BS_DEFPUSHBUTTON;
        break;
    case ControlKind::Edit:
        break;
    case ControlKind::Static:
        break;
    case ControlKind::Icon:
        style |= SS_ICON;
        break;
    }
    return style;
}

std::vector<DWORD> BuildTemplate(const DialogLayout& layout) {
    TemplateWriter out;
    DWORD style = layout.style;
    if (!layout.fontName.empty())
        style |= DS_SETFONT;
    else
        style &= ~DWORD(DS_SETFONT);
    out.Dword(style);
    out.Dword(0); // extended style
    out.Word(WORD(layout.items.size()));
    out.Short(0); // x and y: the dialog is centred over its owner when it opens
    out.Short(0);
    out.Short(layout.cx);
    out.Short(layout.cy);
    out.Word(0); // no menu
    out.Word(0); // the dialog class
    out.Text(layout.caption);
    if ((style & DS_SETFONT) != 0) {
        out.Word(layout.pointSize != 0 ? layout.pointSize : 9);
        out.Text(layout.fontName);
    }
    for (const DialogItem& item : layout.items) {
        out.AlignToDword();
        out.Dword(ControlStyleOf(item));
        out.Dword(0);
        out.Short(item.x);
        out.Short(item.y);
        out.Short(item.cx);
        out.Short(item.cy);
        out.Word(WORD(item.id));
        out.Word(0xFFFF);
        out.Word(ClassAtomOf(item.kind));
        out.Text(item.kind == ControlKind::Icon ? std::wstring() : item.text);
        out.Word(0); // no creation data
    }
    return out.Finish();
}

struct RunningDialog {
    const DialogLayout* layout;
    DialogEvents* events;
    HWND owner;
    std::vector<HICON> loaded; // icons loaded for the dialog's DPI, destroyed with it
};

// The program's icon resource at the size of a large icon at the dialog's DPI (48 pixels at
// 150 %), drawn at that size; null when the program holds no such resource.
HICON LoadIconForDpi(HWND dialog, std::uint32_t iconId) {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    if (iconId == 0 ||
        FindResourceW(instance, MAKEINTRESOURCEW(iconId), MAKEINTRESOURCEW(14) /* RT_GROUP_ICON */) ==
            nullptr)
        return nullptr;
    using GetDpi = UINT(WINAPI*)(HWND);
    using GetMetric = int(WINAPI*)(int, UINT);
    HMODULE user = GetModuleHandleW(L"user32.dll");
    const auto getDpi = reinterpret_cast<GetDpi>(
        reinterpret_cast<void*>(GetProcAddress(user, "GetDpiForWindow")));
    const auto getMetric = reinterpret_cast<GetMetric>(
        reinterpret_cast<void*>(GetProcAddress(user, "GetSystemMetricsForDpi")));
    const int size = getDpi != nullptr && getMetric != nullptr
                         ? getMetric(SM_CXICON, getDpi(dialog))
                         : GetSystemMetrics(SM_CXICON);
    return static_cast<HICON>(
        LoadImageW(instance, MAKEINTRESOURCEW(iconId), IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
}

// The edit controls whose texts are limited, with the last text that fitted.
struct Limit {
    std::function<bool(const std::wstring&)> fits;
    std::wstring accepted;
    DWORD selectionStart = 0;
    DWORD selectionEnd = 0;
    bool restoring = false;
};
std::map<HWND, std::map<int, Limit>> g_limits;

void CentreOverOwner(HWND dialog, HWND owner) {
    RECT area{};
    if (owner == nullptr || !IsWindowVisible(owner) || IsIconic(owner))
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    else
        GetWindowRect(owner, &area);
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    RECT self{};
    GetWindowRect(dialog, &self);
    int width = self.right - self.left;
    int height = self.bottom - self.top;
    int x = (area.left + area.right - width) / 2;
    int y = (area.top + area.bottom - height) / 2;
    // Kept on the screen, as the system keeps its dialogs.
    if (x + width > work.right)
        x = work.right - width;
    if (y + height > work.bottom)
        y = work.bottom - height;
    if (x < work.left)
        x = work.left;
    if (y < work.top)
        y = work.top;
    SetWindowPos(dialog, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

std::wstring WindowText(HWND hwnd) {
    int length = GetWindowTextLengthW(hwnd);
    std::wstring text(std::size_t(length) + 1, L'\0');
    int got = GetWindowTextW(hwnd, text.data(), length + 1);
    text.resize(std::size_t(got > 0 ? got : 0));
    return text;
}

void CheckLimit(HWND dialog, int id, HWND edit) {
    auto byDialog = g_limits.find(dialog);
    if (byDialog == g_limits.end())
        return;
    auto it = byDialog->second.find(id);
    if (it == byDialog->second.end() || it->second.restoring)
        return;
    Limit& limit = it->second;
    std::wstring text = WindowText(edit);
    if (limit.fits(text)) {
        limit.accepted = text;
        SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&limit.selectionStart),
                     reinterpret_cast<LPARAM>(&limit.selectionEnd));
        return;
    }
    // The change is refused on its own: the text before it comes back, with the caret.
    limit.restoring = true;
    SetWindowTextW(edit, limit.accepted.c_str());
    SendMessageW(edit, EM_SETSEL, limit.selectionStart, limit.selectionEnd);
    limit.restoring = false;
    MessageBeep(MB_OK);
}

INT_PTR CALLBACK DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: {
        auto* running = reinterpret_cast<RunningDialog*>(lParam);
        SetWindowLongPtrW(hwnd, DWLP_USER, lParam);
        // The controls stand in template order; an icon without an id of its own (-1, which
        // several statics share) is found by its place.
        HWND control = GetWindow(hwnd, GW_CHILD);
        for (const DialogItem& item : running->layout->items) {
            if (control == nullptr)
                break;
            if (item.kind == ControlKind::Icon) {
                HICON icon = LoadIconForDpi(hwnd, item.iconId);
                if (icon != nullptr)
                    running->loaded.push_back(icon);
                else
                    icon = static_cast<HICON>(item.icon);
                if (icon != nullptr)
                    SendMessageW(control, STM_SETICON, reinterpret_cast<WPARAM>(icon), 0);
            }
            control = GetWindow(control, GW_HWNDNEXT);
        }
        CentreOverOwner(hwnd, running->owner);
        return running->events->InitDialog(hwnd) ? TRUE : FALSE;
    }
    case WM_COMMAND: {
        auto* running = reinterpret_cast<RunningDialog*>(GetWindowLongPtrW(hwnd, DWLP_USER));
        if (running == nullptr)
            return FALSE;
        int id = LOWORD(wParam);
        int code = HIWORD(wParam);
        if (code == EN_CHANGE) {
            CheckLimit(hwnd, id, reinterpret_cast<HWND>(lParam));
            return TRUE;
        }
        // A push button, or Enter (IDOK) and Esc (IDCANCEL) from the dialog manager.
        if (code == BN_CLICKED) {
            running->events->Button(id);
            return TRUE;
        }
        return FALSE;
    }
    case WM_DESTROY:
        g_limits.erase(hwnd);
        return FALSE;
    default:
        return FALSE;
    }
}

// The owner a new box or dialog is given: the main window's last active pop-up, that is the box
// already open over it (the rules box when the verdict comes during it), or the main window
// itself. Owned by the main window while another box is open, a closing box would hand the
// activation back to the main window, which that other box keeps disabled: the keyboard would go
// nowhere, and the box still open would take no Return.
HWND SafeOwner(HWND owner) {
    if (owner == nullptr)
        return nullptr;
    HWND popup = GetLastActivePopup(owner);
    return popup != nullptr && IsWindowVisible(popup) && IsWindowEnabled(popup) ? popup : owner;
}

// What a box being shown waits to say once the system has made and activated it.
std::function<void()>* g_boxShown = nullptr;

LRESULT CALLBACK BoxHookProc(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_ACTIVATE && g_boxShown != nullptr && *g_boxShown) {
        wchar_t name[16] = {};
        GetClassNameW(reinterpret_cast<HWND>(wParam), name, 16);
        if (std::wstring_view(name) == L"#32770") { // the dialog class message boxes are made of
            std::function<void()> shown = std::move(*g_boxShown);
            *g_boxShown = nullptr;
            shown();
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

} // namespace

int ShowMessageBox(NativeWindow owner, const std::wstring& text, const std::wstring& caption,
                   unsigned type, std::function<void()> shown) {
    // The box's window is watched for with a hook of this thread: it is activated once it exists.
    std::function<void()>* outer = g_boxShown;
    HHOOK hook = shown ? SetWindowsHookExW(WH_CBT, BoxHookProc, nullptr, GetCurrentThreadId())
                       : nullptr;
    if (hook == nullptr && shown) {
        shown();
        shown = nullptr;
    }
    g_boxShown = &shown;
    const int result =
        MessageBoxW(SafeOwner(static_cast<HWND>(owner)), text.c_str(), caption.c_str(), type);
    g_boxShown = outer;
    if (hook != nullptr)
        UnhookWindowsHookEx(hook);
    if (shown)
        shown(); // never activated (a box that could not be made): said all the same
    return result;
}

int RunDialogBox(const DialogLayout& layout, NativeWindow owner, DialogEvents& events) {
    std::vector<DWORD> tmpl = BuildTemplate(layout);
    RunningDialog running{&layout, &events, static_cast<HWND>(owner), {}};
    // Centred over the main window (running.owner), owned by what is in front of it.
    INT_PTR result = DialogBoxIndirectParamW(
        GetModuleHandleW(nullptr), reinterpret_cast<LPCDLGTEMPLATEW>(tmpl.data()),
        SafeOwner(static_cast<HWND>(owner)), DialogProc, reinterpret_cast<LPARAM>(&running));
    for (HICON icon : running.loaded)
        DestroyIcon(icon);
    return int(result);
}

void EndDialogBox(NativeWindow dialog, int result) {
    EndDialog(static_cast<HWND>(dialog), result);
}

void SetItemText(NativeWindow dialog, int id, const std::wstring& text) {
    HWND hwnd = static_cast<HWND>(dialog);
    // The program's own text goes in past any limit, as the system's limit only binds typing.
    Limit* limit = nullptr;
    if (auto byDialog = g_limits.find(hwnd); byDialog != g_limits.end())
        if (auto it = byDialog->second.find(id); it != byDialog->second.end())
            limit = &it->second;
    if (limit != nullptr)
        limit->restoring = true;
    SetDlgItemTextW(hwnd, id, text.c_str());
    if (limit != nullptr) {
        limit->restoring = false;
        limit->accepted = text;
    }
}

std::wstring GetItemText(NativeWindow dialog, int id) {
    HWND item = GetDlgItem(static_cast<HWND>(dialog), id);
    return item != nullptr ? WindowText(item) : std::wstring();
}

void LimitItemText(NativeWindow dialog, int id, std::function<bool(const std::wstring&)> fits) {
    HWND hwnd = static_cast<HWND>(dialog);
    HWND edit = GetDlgItem(hwnd, id);
    if (edit == nullptr)
        return;
    Limit& limit = g_limits[hwnd][id];
    limit.fits = std::move(fits);
    limit.accepted = WindowText(edit);
}

void FocusItem(NativeWindow dialog, int id) {
    HWND hwnd = static_cast<HWND>(dialog);
    if (HWND item = GetDlgItem(hwnd, id))
        SendMessageW(hwnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(item), TRUE);
}

} // namespace Win32Native
