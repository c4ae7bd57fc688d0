#pragma once
// WebBackend: the browser backend. The frame is the page (its caption the page's title, its
// menu bar and status bar HTML built from the resources), the view a canvas that shows the
// framework's surface 1:1, boxes and dialogs HTML dialogs. The message loop is the framework's
// MessageQueue on the page's clock (in microseconds), with the page's events taken in when no
// message waits; between messages it sleeps (Asyncify turns the sleep into a return to the
// browser, so the page stays alive). Modal boxes and dialogs run the same loop nested, which
// keeps timers and paints going while the framework refuses the view's input.

#include "framework/Backend.h"
#include "framework/MessageQueue.h"
#include "framework/Messages.h"
#include "framework/gdi/Surface.h"
#include "platform/web/WebPage.h"

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <vector>

class WebDialogHost;

class WebBackend : public Backend, private MessageQueue::Host {
public:
    WebBackend();
    ~WebBackend() override;
    WebBackend(const WebBackend&) = delete;
    WebBackend& operator=(const WebBackend&) = delete;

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
        CWnd* wnd;
        WindowKind kind;
        WindowId parent;
        Surface surface; // views: the persistent picture
        CSize size;
        const AcceleratorTable* accelerators = nullptr; // frames
    };

    Window* Find(WindowId id);
    const Window* Find(WindowId id) const;
    WindowId FindKind(WindowKind kind) const;
    CWnd* FindFrame() const;
    // The page's clock in the queue's unit.
    static MessageQueue::Time Now();
    // Runs the loop until stop() holds (checked after every message) or the program quits.
    void RunLoop(const std::function<bool()>& stop);
    // Milliseconds until the next timer falls due (a long wait when none runs).
    double TimeToNextTimer() const;
    void HandleEvent(const WebPage::Event& event);
    void DeliverKey(const WebPage::Event& event, bool down);

    // MessageQueue::Host
    CWnd* FindWnd(WindowId id) const override;
    // A hidden tab is the page's minimised state: nothing of it is painted.
    bool CanPaint(WindowId id) const override;
    bool TranslateEvent() override;
    void TraceTimer(WindowId window, UINT_PTR timerId, MessageQueue::Time lateness) override;

    WindowId m_nextId = 1;
    std::map<WindowId, Window> m_windows;
    MessageQueue m_queue{*this, 1000};
    std::vector<std::uint8_t> m_rgba; // the surface as the canvas takes it
    std::set<HCURSOR> m_definedCursors;
    HCURSOR m_cursor = nullptr;
    int m_lockBits = 0;
    int m_nextSerial = 1;
    std::set<int> m_closedBoxes;
    std::map<int, WebDialogHost*> m_dialogs;
    bool m_firstPaintMarked = false;
    bool m_quit = false;
    int m_exitCode = 0;
};
