#pragma once
#include "framework/Win32MacroGuard.h"
// Backend: the one narrow interface through which the framework reaches the outside world:
// windows, invalidation and paints, timers, modal boxes and dialogs, the beep, the clock, the
// cursor, menus and the status bar. Four implementations exist: platform/headless (a
// deterministic loop on a virtual clock), platform/qt (the desktop program), platform/win32 (the
// native Windows program) and platform/web (the browser). Every function says who calls it and
// when. The way back in is framework/BackendEvents.h: a backend reports what its window system
// did (input, a paint, a timer, a menu highlighted, idle, ...) only through those functions,
// which apply the framework's rules. The window system's order is kept: posted and input
// messages first, then a paint for a window with an invalid region, then timer messages last;
// the backends without a loop of their own (headless, web) keep it with framework/MessageQueue.

#include "framework/CString.h"
#include "framework/Types.h"

#include <cstdint>
#include <vector>

class CWnd;
class CDialog;
class Surface;
struct DialogTemplate;
struct MenuResource;
struct AcceleratorTable;

using WindowId = std::uint32_t; // 0 is "no window"

enum class WindowKind {
    Frame,     // a top-level main window with menu bar and status bar
    View,      // the client pane of a frame; has a persistent pixel surface
    StatusBar, // the status bar of a frame
};

struct WindowDesc {
    WindowKind kind = WindowKind::View;
    WindowId parent = 0;
    CString caption;
    DWORD style = 0;
    DWORD exStyle = 0;
    CRect rect;                            // outer rectangle in screen pixels (frames)
    const MenuResource* menu = nullptr;    // frames: the menu bar to build
    UINT iconId = 0;                       // frames: the icon resource to show
    // Frames: the accelerator table, for window systems that translate accelerators themselves
    // (null when the frame has none).
    const AcceleratorTable* accelerators = nullptr;
};

// What BeginPaint hands the framework's paint code.
struct PaintTarget {
    Surface* surface = nullptr; // the window's persistent surface (null: nothing to draw on)
    bool erase = false;         // the invalidation asked for the background to be erased
};

enum class LockKey { Kana, Caps, Num, Scroll };

// The live controls of a dialog while its modal loop runs; CDialog calls these.
class DialogHost {
public:
    virtual ~DialogHost() = default;
    // CDialog's data exchange and the program's dialog code read and write control texts.
    virtual void SetItemText(int id, const CString& text) = 0;
    virtual CString GetItemText(int id) const = 0;
    // DDV_MaxChars: the edit control refuses input beyond this many bytes.
    virtual void LimitItemText(int id, int maxBytes) = 0;
    // After a failed validation the framework puts the focus back on the control.
    virtual void FocusItem(int id) = 0;
    // CDialog::EndDialog: the modal loop returns `result` once the current handler is done.
    virtual void EndDialog(int result) = 0;
};

class Backend {
public:
    virtual ~Backend() = default;

    // How many modal boxes and dialogs of the program are open. The framework counts them
    // (ModalScope, around RunMessageBox and RunDialog); BackendEvents refuses the owner's input
    // while one is open, whatever the window system itself does about it.
    int GetModalDepth() const { return m_nModalDepth; }
    // CWnd::MessageBox, AfxMessageBox and CDialog::DoModal, for the time the box or dialog runs.
    class ModalScope {
    public:
        explicit ModalScope(Backend& backend) : m_backend(backend) { ++m_backend.m_nModalDepth; }
        ~ModalScope() { --m_backend.m_nModalDepth; }
        ModalScope(const ModalScope&) = delete;
        ModalScope& operator=(const ModalScope&) = delete;

    private:
        Backend& m_backend;
    };

    // --- windows ---
    // CWnd::CreateEx, before it sends WM_CREATE: makes the native window (not yet shown).
    virtual WindowId CreateWindow(CWnd& wnd, const WindowDesc& desc) = 0;
    // CWnd::DestroyWindow, after WM_DESTROY: removes the window and its timers.
    virtual void DestroyWindow(WindowId id) = 0;
    // CWnd::ShowWindow (the frame, once start-up has succeeded).
    virtual void ShowWindow(WindowId id, int showCommand) = 0;
    // CWnd::IsIconic and the paint rule (minimised windows get no paints).
    virtual bool IsMinimized(WindowId id) const = 0;
    // CWnd::GetClientRect: the client size in pixels (left and top are 0).
    virtual CSize GetClientSize(WindowId id) const = 0;

    // --- painting ---
    // CWnd::Invalidate/InvalidateRect: the whole client is invalid; erase is or-ed in until the
    // paint comes.
    virtual void InvalidateWindow(WindowId id, bool erase) = 0;
    // The framework's exception handling of a failed paint: the window counts as painted.
    virtual void ValidateWindow(WindowId id) = 0;
    // CPaintDC: the surface to draw on and whether to erase; validates the window.
    virtual PaintTarget BeginPaint(WindowId id) = 0;
    // CPaintDC's destructor: the surface is finished and may be shown.
    virtual void EndPaint(WindowId id) = 0;

    // --- timers ---
    // CWnd::SetTimer: WM_TIMER with wParam = timerId every periodMs; setting an existing id
    // restarts it.
    virtual void SetTimer(WindowId id, UINT_PTR timerId, UINT periodMs) = 0;
    // CWnd::KillTimer: harmless when the timer does not run.
    virtual void KillTimer(WindowId id, UINT_PTR timerId) = 0;

    // --- modal boxes and dialogs (each runs a nested loop that keeps dispatching timers and
    //     paints to every window, while the owner's windows receive no input) ---
    // CWnd::MessageBox: returns IDOK (or IDCANCEL when closed otherwise).
    virtual int RunMessageBox(WindowId owner, const CString& text, const CString& caption,
                              UINT type) = 0;
    // CDialog::DoModal: builds the dialog from its template, calls dialog.AttachHost and
    // OnInitDialog, routes button presses to dialog.HandleButton, returns the EndDialog result,
    // or -1 when the dialog cannot be created.
    virtual int RunDialog(CDialog& dialog, const DialogTemplate& tmpl, WindowId owner) = 0;

    // --- menus and the status bar ---
    // CMenu::CheckMenuItem: show or clear the check mark of a menu item.
    virtual void SetMenuItemCheck(WindowId frame, UINT commandId, bool checked) = 0;
    // CStatusBar::SetIndicators: one pane per indicator text (empty for pane 0); pane 0
    // stretches, each other pane is as wide as its text, whether it shows it or not.
    virtual void SetStatusPanes(WindowId statusBar, const std::vector<CString>& indicatorTexts) = 0;
    // CStatusBar::SetPaneText.
    virtual void SetStatusPaneText(WindowId statusBar, int pane, const CString& text) = 0;
    // CStatusBar's idle update of the lock indicators.
    virtual bool IsLockOn(LockKey key) const = 0;

    // --- system services ---
    // MessageBeep: a short beep; silence when there is no sound device.
    virtual void MessageBeep(UINT type) = 0;
    // GetTickCount: milliseconds on the backend's clock (virtual in the headless backend).
    virtual DWORD GetTickCount() const = 0;
    // SetCursor: the cursor to show over the window that received WM_SETCURSOR; null = arrow.
    virtual void SetCursor(HCURSOR cursor) = 0;

    // --- the message loop ---
    // CWinApp::Run: dispatches until QuitMessageLoop; returns the exit code.
    virtual int RunMessageLoop() = 0;
    // PostQuitMessage (the main window was destroyed).
    virtual void QuitMessageLoop(int exitCode) = 0;
    // CWnd::PostMessage: queued behind the messages already waiting.
    virtual void PostMessage(WindowId id, UINT message, WPARAM wParam, LPARAM lParam) = 0;

private:
    int m_nModalDepth = 0;
};
