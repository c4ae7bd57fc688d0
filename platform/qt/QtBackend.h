#pragma once
// QtBackend: the desktop backend on Qt 6 Widgets. Each framework window becomes a widget: the
// frame a QtFrameWindow (menu bar, accelerators, status bar), the view a QtViewWidget (the
// persistent surface shown 1:1), the status bar the frame's own. It only translates: Qt's
// events become calls of BackendEvents, and the framework's requests become widget calls. The
// message order the program relies on is kept: input and posted messages come as Qt delivers
// them, and every paint that a message asked for is made before the next timer message. Modal
// boxes and dialogs run Qt's nested loops, which go on delivering timers and paints while the
// owner's windows get no input (Qt blocks it, and the framework refuses it as well).

#include "framework/Backend.h"
#include "framework/Messages.h"
#include "platform/qt/QtLockKeys.h"

#include <QCursor>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <map>
#include <memory>
#include <vector>

class AlsaBeeper;
class QtFrameWindow;
class QtTrace;
class QtViewWidget;

class QtBackend : public Backend {
public:
    // Needs the QApplication to exist already.
    QtBackend();
    ~QtBackend() override;
    QtBackend(const QtBackend&) = delete;
    QtBackend& operator=(const QtBackend&) = delete;

    // The timestamp log of the measuring switch (not owned; null logs nothing).
    // Also marks the moment in the trace: Qt and the backend are ready, the program starts.
    void SetTrace(QtTrace* trace);
    QtTrace* GetTrace() const { return m_trace; }

    // ---------------------------------------------------------------- for tests
    WindowId FindWindow(WindowKind kind) const;
    CWnd* GetWnd(WindowId id) const;
    QWidget* GetWidget(WindowId id) const;
    QtFrameWindow* GetFrameWindow(WindowId id) const;
    QtViewWidget* GetViewWidget(WindowId id) const;
    int GetBeepCount() const { return m_beepCount; }
    HCURSOR GetCurrentCursor() const { return m_cursor; }
    QtLockKeys& GetLockKeys() { return m_lockKeys; }

    // ---------------------------------------------------------------- from the widgets
    // Each passes a Qt event on to BackendEvents for window id (which may be gone by now); the
    // input is traced when measuring.
    // The view's mouse button: WM_LBUTTONDOWN ... WM_RBUTTONDBLCLK with the MK_ flags.
    void DeliverMouseButton(WindowId view, UINT message, WPARAM flags, QPoint at);
    // The view's key: WM_KEYDOWN or WM_KEYUP with the key flags.
    void DeliverKey(WindowId view, UINT message, UINT virtualKey, LPARAM keyFlags);
    // A menu item or an accelerator of the frame.
    void DeliverCommand(WindowId frame, UINT commandId);
    // The frame's close button or the window manager asks it to close.
    void DeliverClose(WindowId frame);
    // The mouse is over the view's client area: WM_SETCURSOR, whose handler sets the cursor.
    void DeliverSetCursor(WindowId view, UINT mouseMessage);
    // The view has a new size.
    void DeliverResize(WindowId view, QSize size);
    // The view's paint event: the framework paints when the view is invalid.
    void PaintView(WindowId view);
    // The frame's menu: an item (its command, 0 for a pop-up title) is highlighted; it closed.
    void DeliverMenuSelect(WindowId frame, UINT commandId);
    void DeliverMenuClosed(WindowId frame);
    // The frame came back from the task bar.
    void RestoreFrame(WindowId frame);
    // After input, when the loop is idle: the status bar's lock indicators follow the keyboard.
    void RequestIdleUpdate();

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
    bool IsLockOn(LockKey key) const override { return m_lockKeys.IsOn(key); }
    void MessageBeep(UINT type) override;
    DWORD GetTickCount() const override;
    void SetCursor(HCURSOR cursor) override;
    int RunMessageLoop() override;
    void QuitMessageLoop(int exitCode) override;
    void PostMessage(WindowId id, UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    struct Window {
        CWnd* wnd;
        WindowKind kind;
        WindowId parent;
        QPointer<QWidget> widget;
        const AcceleratorTable* accelerators; // frames
    };
    struct Timer {
        WindowId window;
        UINT_PTR id;
        QTimer* timer; // deleted later: it may be the one whose tick is being handled
    };

    const Window* Find(WindowId id) const;
    void TraceInput(UINT message, WPARAM wParam) const;
    QtFrameWindow* FrameOf(WindowId id) const;
    QWidget* TopLevelOf(WindowId id) const;
    void DeliverTimer(WindowId id, UINT_PTR timerId);
    void DeliverPosted(WindowId id, UINT message, WPARAM wParam, LPARAM lParam);
    // Paints every view whose invalidation has not been painted yet.
    void FlushPaints();
    void UpdateIdleState();
    void ActivateOwner(QWidget* owner);
    void Trace(const char* event, const QString& details = QString()) const;

    WindowId m_nextId = 1;
    std::map<WindowId, Window> m_windows;
    std::vector<Timer> m_timers;
    QObject m_context; // posted messages and timers live as long as the backend
    QTimer m_idleTimer;
    bool m_idlePending = false;
    std::unique_ptr<AlsaBeeper> m_beeper;
    bool m_bStreamAsked = false; // the beeper's stream, asked for after the first paint
    QtLockKeys m_lockKeys;
    std::map<HCURSOR, QCursor> m_cursors;
    HCURSOR m_cursor = nullptr;
    WindowId m_cursorTarget = 0;
    QtTrace* m_trace = nullptr;
    int m_beepCount = 0;
    bool m_firstPaintTraced = false;
    bool m_loopRunning = false;
    bool m_quit = false;
    int m_exitCode = 0;
};
