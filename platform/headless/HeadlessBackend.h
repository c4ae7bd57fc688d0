#pragma once
// HeadlessBackend: the backend without a screen. Its loop is the framework's MessageQueue (the
// window system's message order, timers, and input refused while a box is open) on a virtual
// clock that only moves when a test, a tool or a benchmark runs the loop. Modal boxes and
// dialogs run nested loops that keep dispatching timers and paints, and are answered by
// scripted responders; every box, dialog, beep and paint is recorded. Whole games run in it in
// milliseconds of real time, the same way every time.

#include "framework/Backend.h"
#include "framework/MessageQueue.h"
#include "framework/Messages.h"
#include "framework/gdi/Surface.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class HeadlessBackend : public Backend, private MessageQueue::Host {
public:
    // The virtual clock counts milliseconds in 64 bits, so it never runs out however long a
    // simulation plays; GetTickCount gives its low 32 bits and wraps after 49.7 days, as the
    // window system's does.
    // startTick: what GetTickCount returns before the clock has moved.
    // startClock: where Now() starts; tests start it just short of 2^32 ms to see a run cross
    // the point where a 32-bit count of milliseconds would wrap.
    explicit HeadlessBackend(DWORD startTick = 0, std::uint64_t startClock = 0);
    ~HeadlessBackend() override;

    // ---------------------------------------------------------------- the loop and the clock
    // Virtual milliseconds since the backend was made (plus startClock).
    std::uint64_t Now() const { return m_now; }
    // Dispatches everything that falls due within the next ms milliseconds, moving the clock.
    void RunFor(DWORD ms);
    // Runs until pred() holds (checked after every message) or maxMs have passed; TRUE if held.
    bool RunUntil(const std::function<bool()>& pred, DWORD maxMs);
    // Runs until no message is queued, no window needs a paint and no timer runs (or maxMs).
    void RunUntilIdle(DWORD maxMs = 3600u * 1000u);
    // Moves the clock without dispatching, as if the current handler took ms to run.
    void Busy(DWORD ms) { m_now += ms; }
    bool HasQuit() const { return m_quit; }
    int ExitCode() const { return m_exitCode; }

    // ---------------------------------------------------------------- scripted input
    // Each is queued now, delivered to the focus window (the view) by the next Run call, and
    // refused while a modal box or dialog is open.
    enum class Button { Left, Right };
    void MouseDown(Button b, CPoint at = CPoint(10, 10));
    void MouseUp(Button b, CPoint at = CPoint(10, 10));
    // What the window system sends for a double click: press, release, double click, release.
    void DoubleClick(Button b, CPoint at = CPoint(10, 10));
    // autoRepeat: a further key-down of a key that is held (previous-state bit set).
    void KeyDown(UINT virtualKey, bool autoRepeat = false);
    void KeyUp(UINT virtualKey);
    // A key pressed with Ctrl held: the main frame's accelerators translate it.
    void ControlKey(UINT virtualKey);
    // A menu command chosen in the main frame.
    void Command(UINT commandId);
    // The mouse moves over the view with this hit-test code (WM_SETCURSOR).
    void MoveMouse(UINT hitTest = HTCLIENT);
    // The close button of the main frame.
    void Close();
    int RefusedInputCount() const { return int(m_queue.RefusedInputCount()); }

    // ---------------------------------------------------------------- windows
    // The client size views get when created, and later changes of it (a full repaint follows).
    void SetDefaultViewSize(int width, int height) { m_defaultViewSize = CSize(width, height); }
    void ResizeClient(WindowId id, int width, int height);
    void Minimize(WindowId frame);
    void Restore(WindowId frame);
    // The first live window of that kind, or 0.
    WindowId FindWindow(WindowKind kind) const;
    CWnd* GetWnd(WindowId id) const;
    const Surface* GetSurface(WindowId id) const;
    bool IsVisible(WindowId id) const;
    bool IsInvalid(WindowId id) const;
    int PaintCount(WindowId id) const;
    CString GetCaption(WindowId id) const;
    // Called after every paint (EndPaint) with the painted window.
    void SetPaintObserver(std::function<void(WindowId)> observer) { m_paintObserver = std::move(observer); }

    // ---------------------------------------------------------------- boxes and dialogs
    struct BoxRecord {
        WindowId owner;
        CString text;
        CString caption;
        UINT type;
        std::uint64_t openedAt;
        std::uint64_t closedAt;
        int result;
        int depth; // 1 for a box opened from the main loop, 2 for one inside another, ...
    };
    struct BoxAnswer {
        DWORD afterMs = 0; // virtual time the box stays open
        int result = IDOK;
    };
    using BoxResponder = std::function<BoxAnswer(const BoxRecord&)>;
    // Without a responder every box is closed at once with IDOK.
    void SetBoxResponder(BoxResponder responder) { m_boxResponder = std::move(responder); }
    // The most recent boxes, oldest first (see SetRecordLimit); BoxCount counts every box.
    const std::vector<BoxRecord>& Boxes() const { return m_boxes; }
    std::uint64_t BoxCount() const { return m_nDroppedBoxes + m_boxes.size(); }
    int OpenModalCount() const { return GetModalDepth(); }

    struct DialogStep {
        enum class Kind { Wait, Type, SetText, Press };
        Kind kind;
        int controlId = 0;
        CString text;
        DWORD ms = 0;
        static DialogStep Wait(DWORD ms) { return {Kind::Wait, 0, CString(), ms}; }
        // Types text character by character into an edit control, which refuses what would
        // exceed its byte limit (never half of a double-byte character).
        static DialogStep Type(int id, const char* text) { return {Kind::Type, id, CString(text), 0}; }
        // Puts text into a control as a program would, past any input limit.
        static DialogStep SetText(int id, const char* text) { return {Kind::SetText, id, CString(text), 0}; }
        static DialogStep Press(int id) { return {Kind::Press, id, CString(), 0}; }
    };
    struct DialogAnswer {
        bool failToCreate = false; // DoModal then returns -1 and the dialog never opens
        std::vector<DialogStep> steps; // after the last step a still open dialog is cancelled
    };
    struct DialogRecord {
        UINT templateId;
        std::uint64_t openedAt;
        std::uint64_t closedAt;
        int result;
        int initialFocus;                 // the control that had the focus when it opened
        std::map<int, CString> texts;     // control texts when it closed
        std::map<int, int> limits;        // byte limits set by the data exchange
        std::vector<int> focusChanges;    // controls the framework put the focus on
        bool cancelledByBackend;          // the steps ran out with the dialog still open
    };
    using DialogResponder = std::function<DialogAnswer(const DialogTemplate&)>;
    // Without a responder every dialog is cancelled at once.
    void SetDialogResponder(DialogResponder responder) { m_dialogResponder = std::move(responder); }
    const std::vector<DialogRecord>& Dialogs() const { return m_dialogs; }
    std::uint64_t DialogCount() const { return m_nDroppedDialogs + m_dialogs.size(); }

    // ---------------------------------------------------------------- other records
    struct BeepRecord {
        std::uint64_t at;
        UINT type;
    };
    const std::vector<BeepRecord>& Beeps() const { return m_beeps; }
    std::uint64_t BeepCount() const { return m_nDroppedBeeps + m_beeps.size(); }
    // The records of boxes, dialogs and beeps keep at least the last `limit` of each and never
    // more than twice that, so that a long run (millions of commands, each with its beep) uses
    // the same memory as a short one; the counts above go on counting. 4096 unless changed.
    void SetRecordLimit(std::size_t limit);
    HCURSOR CurrentCursor() const { return m_cursor; }
    bool IsMenuItemChecked(WindowId frame, UINT commandId) const;
    CString GetStatusPaneText(WindowId statusBar, int pane) const;
    void SetLock(LockKey key, bool on) { m_locks[int(key)] = on; }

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
    bool IsLockOn(LockKey key) const override { return m_locks[int(key)]; }
    void MessageBeep(UINT type) override;
    DWORD GetTickCount() const override { return DWORD(m_startTick + (m_now - m_startClock)); }
    void SetCursor(HCURSOR cursor) override { m_cursor = cursor; }
    int RunMessageLoop() override;
    void QuitMessageLoop(int exitCode) override;
    void PostMessage(WindowId id, UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    struct Window;
    class DialogHostImpl;

    Window* Find(WindowId id) const;
    WindowId FocusWindow() const;
    WindowId MainFrame() const;
    // Dispatches everything due, moving the clock up to `until`, or until stop() holds.
    void RunLoopUntil(std::uint64_t until, const std::function<bool()>& stop);

    // MessageQueue::Host
    CWnd* FindWnd(WindowId id) const override;
    // A window is painted only while it and every parent are shown and none is minimised.
    bool CanPaint(WindowId id) const override;

    std::uint64_t m_startTick;
    std::uint64_t m_startClock;
    std::uint64_t m_now;
    WindowId m_nextId = 1;
    std::map<WindowId, std::unique_ptr<Window>> m_windows;
    MessageQueue m_queue{*this};
    CSize m_defaultViewSize = CSize(250, 333);
    std::function<void(WindowId)> m_paintObserver;

    BoxResponder m_boxResponder;
    DialogResponder m_dialogResponder;
    std::vector<BoxRecord> m_boxes;
    std::vector<DialogRecord> m_dialogs;
    std::vector<BeepRecord> m_beeps;
    std::size_t m_nRecordLimit = 4096;
    std::uint64_t m_nDroppedBoxes = 0;
    std::uint64_t m_nDroppedDialogs = 0;
    std::uint64_t m_nDroppedBeeps = 0;
    HCURSOR m_cursor = nullptr;
    bool m_locks[4] = {false, false, false, false};
    bool m_quit = false;
    int m_exitCode = 0;
};
