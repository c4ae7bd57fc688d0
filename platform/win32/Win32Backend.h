#pragma once
// Win32Backend: the framework half of the native Windows backend. Each framework window is a
// real window of the system, made through the native half (Win32Native.h): the frame a
// top-level window with the menu bar built from the menu resource and the accelerator table
// translated by the message loop, the view a child window that shows the framework's surface
// 1:1, the status bar the common controls' own. The system keeps the message order the program
// relies on (input and posted messages, then paints, then timers), and its modal boxes and
// dialogs run nested loops that go on dispatching timers and paints while the owner is disabled.
// This half only translates: texts between code page 932 and UTF-16, resources into the
// system's menus, templates, icons and cursors, and native messages into framework messages.

#include "framework/Backend.h"
#include "framework/gdi/Surface.h"
#include "platform/win32/Win32Native.h"
#include "platform/win32/Win32Trace.h"

#include <map>

class Win32Backend : public Backend, private Win32Native::WindowEvents {
public:
    Win32Backend();
    ~Win32Backend() override;
    Win32Backend(const Win32Backend&) = delete;
    Win32Backend& operator=(const Win32Backend&) = delete;

    // The system refused to register the window classes.
    bool IsUsable() const { return m_usable; }
    // The timestamp log of the measuring switch (not owned; null logs nothing).
    void SetTrace(Win32Trace* trace) { m_trace = trace; }

    // ---------------------------------------------------------------- Backend
    WindowId CreateWindow(CWnd& wnd, const WindowDesc& desc) override;
    void DestroyWindow(WindowId id) override;
    void ShowWindow(WindowId id, int showCommand) override;
    bool IsMinimized(WindowId id) const override;
    CSize GetClientSize(WindowId id) const override;
    void InvalidateWindow(WindowId id, bool erase) override;
    void ValidateWindow(WindowId id) override;
    PaintTarget BeginPaint(WindowId id) override;
    void EndPaint(WindowId id) override;
    void SetTimer(WindowId id, UINT_PTR timerId, UINT periodMs) override;
    void KillTimer(WindowId id, UINT_PTR timerId) override;
    int RunMessageBox(WindowId owner, const CString& text, const CString& caption,
                      UINT type) override;
    int RunDialog(CDialog& dialog, const DialogTemplate& tmpl, WindowId owner) override;
    void SetMenuItemCheck(WindowId frame, UINT commandId, bool checked) override;
    void SetStatusPanes(WindowId statusBar, const std::vector<CString>& indicatorTexts) override;
    void SetStatusPaneText(WindowId statusBar, int pane, const CString& text) override;
    bool IsLockOn(LockKey key) const override;
    void MessageBeep(UINT type) override;
    DWORD GetTickCount() const override;
    void SetCursor(HCURSOR cursor) override;
    int RunMessageLoop() override;
    void QuitMessageLoop(int exitCode) override;
    void PostMessage(WindowId id, UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    struct Window {
        CWnd* wnd = nullptr;
        WindowKind kind = WindowKind::View;
        WindowId parent = 0;
        Win32Native::NativeWindow native = nullptr;
        Surface surface;    // views: the persistent picture
        bool erase = false; // views: an invalidation asked for erasing
        const AcceleratorTable* accelerators = nullptr; // frames
    };
    struct Icons {
        Win32Native::NativeIcon big = nullptr;
        Win32Native::NativeIcon small = nullptr;
    };

    Window* Find(WindowId id);
    const Window* Find(WindowId id) const;
    CWnd* GetWnd(WindowId id) const;
    Win32Native::NativeWindow TopLevelOf(WindowId id) const;
    const Icons& IconsOf(UINT iconId);
    void Trace(const char* event, const std::string& details = std::string()) const;

    // Win32Native::WindowEvents
    std::intptr_t Deliver(std::uint32_t id, std::uint32_t message, std::uintptr_t wParam,
                          std::intptr_t lParam) override;
    void Posted(std::uint32_t id, std::uint32_t message, std::uintptr_t wParam,
                std::intptr_t lParam) override;
    Picture Paint(std::uint32_t id, int width, int height) override;
    void MenuSelect(std::uint32_t id, std::uint32_t promptId) override;
    void MenuClosed(std::uint32_t id) override;
    void Restored(std::uint32_t id) override;
    void Idle() override;

    bool m_usable = false;
    WindowId m_nextId = 1;
    std::map<WindowId, Window> m_windows;
    std::map<UINT, Icons> m_icons;
    std::map<HCURSOR, Win32Native::NativeCursor> m_cursors;
    Win32Trace* m_trace = nullptr;
    bool m_firstPaintTraced = false;
    bool m_loopRunning = false;
    bool m_quit = false;
    int m_exitCode = 0;
};
