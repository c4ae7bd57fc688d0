#pragma once
// Win32Native: the seam between the two halves of the Windows backend. The native half (the
// Native*.cpp files) includes <windows.h> and nothing of the framework, whose names (TRUE, RGB,
// BOOL, CreateWindow, MessageBox, ...) the system headers define as macros of their own; the
// framework half (Win32Backend and the program's main) includes the framework and nothing of
// Windows. Only standard C++ types cross: handles as opaque pointers, texts as UTF-16, message
// numbers and parameters as the integers both sides already agree on.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Win32Native {

using NativeWindow = void*; // an HWND
using NativeCursor = void*; // an HCURSOR
using NativeIcon = void*;   // an HICON

// ------------------------------------------------------------------------- what comes back

// The framework half's side of the window procedures: every call names the framework's
// window id that the native window was created for.
class WindowEvents {
public:
    virtual ~WindowEvents() = default;
    // A message of the system for the framework's window, with the classic numbers and
    // parameters (mouse, keys, WM_TIMER, WM_SIZE, WM_CLOSE, WM_COMMAND, WM_SETCURSOR).
    virtual std::intptr_t Deliver(std::uint32_t id, std::uint32_t message, std::uintptr_t wParam,
                                  std::intptr_t lParam) = 0;
    // A message the framework posted (PostToWindow) has come back for its window.
    virtual void Posted(std::uint32_t id, std::uint32_t message, std::uintptr_t wParam,
                        std::intptr_t lParam) = 0;
    // WM_PAINT of a view: with the client's size, the framework paints (the framework asked for
    // the paint); with -1, -1 the surface is only shown again (another window uncovered it).
    // Returns the surface to show 1:1 (null pixels: nothing to show yet).
    struct Picture {
        const std::uint32_t* pixels = nullptr; // 0xFFRRGGBB, top row first, no padding
        int width = 0;
        int height = 0;
    };
    virtual Picture Paint(std::uint32_t id, int width, int height) = 0;
    // The menu of frame id highlights the item with the prompt string promptId (0: no item,
    // a pop-up title or a separator), or has closed.
    virtual void MenuSelect(std::uint32_t id, std::uint32_t promptId) = 0;
    virtual void MenuClosed(std::uint32_t id) = 0;
    // The frame came back from being minimised.
    virtual void Restored(std::uint32_t id) = 0;
    // The message loop has nothing to do: the lock indicators may follow the keyboard.
    virtual void Idle() = 0;
};

// ------------------------------------------------------------------------- windows

struct MenuNode {
    enum class Kind { Command, Popup, Separator };
    Kind kind = Kind::Command;
    std::wstring text; // "&" marks the mnemonic, "\t" starts the right-aligned accelerator label
    std::uint32_t id = 0;
    bool checked = false;
    std::vector<MenuNode> children;
};

struct Accelerator {
    std::uint8_t flags; // FVIRTKEY, FSHIFT, FCONTROL, FALT, FNOINVERT: the classic bits
    std::uint16_t key;
    std::uint16_t command;
};

struct FrameLayout {
    std::wstring caption;
    std::uint32_t style = 0;
    std::uint32_t exStyle = 0;
    int x = 0, y = 0, width = 0, height = 0; // outer rectangle; width 0: the system places it
    std::vector<MenuNode> menuBar;
    // The title bar's icon: the program's icon resource iconId at the frame's DPI when the
    // program holds one, otherwise these pictures.
    std::uint32_t iconId = 0;
    NativeIcon bigIcon = nullptr;
    NativeIcon smallIcon = nullptr;
};

// Registers the window classes once; false when the system refuses.
bool Initialise(WindowEvents& events);
NativeWindow CreateFrame(std::uint32_t id, const FrameLayout& layout);
NativeWindow CreateView(std::uint32_t id, NativeWindow frame, std::uint32_t style,
                        std::uint32_t exStyle);
NativeWindow CreateStatusBar(std::uint32_t id, NativeWindow frame, std::uint32_t style);
void DestroyNativeWindow(NativeWindow window);
void ShowNativeWindow(NativeWindow window, int showCommand);
bool IsMinimised(NativeWindow window);
void GetClientSize(NativeWindow window, int& width, int& height);
// The outer rectangle in screen pixels.
void GetWindowRectangle(NativeWindow window, int& left, int& top, int& right, int& bottom);
// The client area's top-left corner in screen pixels.
void GetClientOrigin(NativeWindow window, int& x, int& y);
// The top-level window a window belongs to (itself for a frame).
NativeWindow GetTopLevel(NativeWindow window);

// The framework's invalidation of a view: the next WM_PAINT asks the framework to paint.
// Exposures by other windows only show the surface again.
void InvalidateView(NativeWindow view);
void ValidateView(NativeWindow view);
void InvalidateOther(NativeWindow window);

void StartTimer(NativeWindow window, std::uintptr_t timerId, unsigned periodMs);
void StopTimer(NativeWindow window, std::uintptr_t timerId);
// Queues a posted message for the framework behind what is already waiting; it comes back
// through WindowEvents::Deliver unless the window is gone by then.
void PostToWindow(NativeWindow window, std::uint32_t message, std::uintptr_t wParam,
                  std::intptr_t lParam);

void CheckMenuCommand(NativeWindow frame, std::uint32_t commandId, bool checked);
// The accelerators of the main window, translated by the message loop.
void SetAccelerators(NativeWindow frame, const std::vector<Accelerator>& table);

// Pane 0 stretches; each further pane is as wide as its indicator text.
void SetStatusPanes(NativeWindow bar, const std::vector<std::wstring>& indicatorTexts);
// True when the text is a menu prompt too long for pane 0, shown whole beside the highlighted
// menu item as well.
bool SetStatusText(NativeWindow bar, int pane, const std::wstring& text);
// How the bar is laid out, for the tests: its width, the right edge of each pane (-1: to the end)
// and the width of each indicator text in the bar's font.
struct StatusLayout {
    int width = 0;
    std::vector<int> edges;
    std::vector<int> textWidths;
};
StatusLayout GetStatusLayout(NativeWindow bar);
std::wstring GetStatusText(NativeWindow bar, int pane);

// ------------------------------------------------------------------------- the loop

// GetMessage, TranslateAccelerator, DispatchMessage until the quit message; its exit code.
int RunLoop();
void PostQuit(int exitCode);

// ------------------------------------------------------------------------- boxes and dialogs

// MessageBoxW with the classic style bits; its result.
// shown, when given, is called once the box exists and is active (for the timestamp log, whose
// readers send keys to the box).
int ShowMessageBox(NativeWindow owner, const std::wstring& text, const std::wstring& caption,
                   unsigned type, std::function<void()> shown = {});

enum class ControlKind { PushButton, DefPushButton, Edit, Static, Icon };

struct DialogItem {
    int id = -1;
    ControlKind kind = ControlKind::Static;
    std::wstring text;
    short x = 0, y = 0, cx = 0, cy = 0; // dialog units
    std::uint32_t style = 0;
    NativeIcon icon = nullptr; // an Icon control's picture
    std::uint32_t iconId = 0;  // its icon resource: at the dialog's DPI when the program holds it
};

struct DialogLayout {
    std::uint32_t style = 0;
    short cx = 0, cy = 0;
    std::wstring caption;
    std::wstring fontName; // with DS_SETFONT
    std::uint16_t pointSize = 0;
    std::vector<DialogItem> items; // template order, which is the tab order
};

// The framework half's side of one running dialog.
class DialogEvents {
public:
    virtual ~DialogEvents() = default;
    // WM_INITDIALOG: the controls exist; true leaves the focus to the system (first tab stop).
    virtual bool InitDialog(NativeWindow dialog) = 0;
    // A push button, Enter (IDOK) or Esc and the close command (IDCANCEL).
    virtual void Button(int id) = 0;
};

// DialogBoxIndirectParamW on a template built in memory; the EndDialogBox result, or -1 when
// the dialog could not be created.
int RunDialogBox(const DialogLayout& layout, NativeWindow owner, DialogEvents& events);
void EndDialogBox(NativeWindow dialog, int result);
void SetItemText(NativeWindow dialog, int id, const std::wstring& text);
std::wstring GetItemText(NativeWindow dialog, int id);
// The edit control keeps only texts that fits() accepts: a change that would make it refuse is
// taken back at once, with the classic beep.
void LimitItemText(NativeWindow dialog, int id, std::function<bool(const std::wstring&)> fits);
void FocusItem(NativeWindow dialog, int id);

// ------------------------------------------------------------------------- pictures

struct IconPicture {
    int width = 0, height = 0;
    const std::uint32_t* argb = nullptr; // 0xAARRGGBB, top row first
};
NativeIcon CreateIconFromPicture(const IconPicture& picture);
// Rows of '.', 'W', 'B' and 'I' (transparent, white, black, inverted screen).
NativeCursor CreateCursorFromArt(int width, int height, int hotX, int hotY,
                                 const std::vector<const char*>& rows);
// null: the system's arrow.
void ShowCursor(NativeCursor cursor);

// ------------------------------------------------------------------------- system services

void Beep(unsigned type);
std::uint32_t TickCount();
// The toggle state of a lock key (VK_CAPITAL, VK_NUMLOCK, VK_SCROLL, VK_KANA).
bool IsKeyToggled(int virtualKey);
// Microseconds on a monotonic clock and since 1970 (for the timestamp log).
long long MonotonicMicroseconds();
long long WallClockMicroseconds();
// The command line as the system keeps it, split into arguments.
std::vector<std::wstring> GetArguments();
// How the program was asked to show its main window (SW_SHOWNORMAL when nothing was asked).
int GetStartupShowCommand();
// The folder for the player's own files: the player's Saved Games folder (the one Windows keeps
// for games' saves; savedGames true), or failing that the local application data folder; empty
// when neither is known.
std::wstring GetPlayerGamesFolder(bool& savedGames);
// An environment variable, empty when unset.
std::wstring GetEnvironment(const wchar_t* name);

} // namespace Win32Native
