#include "framework/BackendEvents.h"

#include "framework/CFrameWnd.h"
#include "framework/CWinApp.h"
#include "framework/CWnd.h"
#include "framework/Messages.h"
#include "framework/Runtime.h"

namespace {

// While a box or dialog of the program is open its owner is disabled: mouse, keys, menu
// commands and close requests go nowhere, as the window system would have them.
bool IsOwnerDisabled(const CWnd& wnd) {
    const CWinApp* app = wnd.GetApp();
    return app != nullptr && app->GetBackend().GetModalDepth() > 0;
}

// The frame a window belongs to: itself, or the nearest frame above it.
CFrameWnd* FrameOf(CWnd& wnd) {
    if (auto* frame = dynamic_cast<CFrameWnd*>(&wnd))
        return frame;
    return wnd.GetParentFrame();
}

} // namespace

namespace BackendEvents {

bool MouseButton(CWnd& wnd, UINT message, WPARAM flags, LPARAM position) {
    if (IsOwnerDisabled(wnd))
        return false;
    AfxAppScope scope(wnd.GetApp());
    wnd.SendMessage(message, flags, position);
    return true;
}

bool MouseOver(CWnd& wnd, UINT hitTest, UINT mouseMessage) {
    if (IsOwnerDisabled(wnd))
        return false;
    AfxAppScope scope(wnd.GetApp());
    // The handler is told which window the cursor is over: this one.
    wnd.SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(&wnd),
                    MAKELPARAM(int(hitTest), int(mouseMessage)));
    return true;
}

bool Key(CWnd& wnd, UINT message, UINT virtualKey, LPARAM keyFlags) {
    if (IsOwnerDisabled(wnd))
        return false;
    AfxAppScope scope(wnd.GetApp());
    wnd.SendMessage(message, virtualKey, keyFlags);
    return true;
}

bool AcceleratorKey(CWnd& wnd, UINT virtualKey, KeyModifiers modifiers) {
    if (IsOwnerDisabled(wnd))
        return false;
    CFrameWnd* frame = FrameOf(wnd);
    if (frame == nullptr)
        return false;
    AfxAppScope scope(frame->GetApp());
    return frame->TranslateAccelerator(virtualKey, modifiers.ctrl, modifiers.shift,
                                       modifiers.alt) != FALSE;
}

bool KeyPress(CWnd& wnd, UINT virtualKey, LPARAM keyFlags, KeyModifiers modifiers) {
    if (IsOwnerDisabled(wnd))
        return false;
    if (AcceleratorKey(wnd, virtualKey, modifiers))
        return true;
    return Key(wnd, WM_KEYDOWN, virtualKey, keyFlags);
}

bool Command(CWnd& frame, UINT commandId) {
    if (IsOwnerDisabled(frame))
        return false;
    AfxAppScope scope(frame.GetApp());
    frame.SendMessage(WM_COMMAND, commandId, 0);
    return true;
}

bool CloseRequest(CWnd& frame) {
    if (IsOwnerDisabled(frame))
        return false;
    AfxAppScope scope(frame.GetApp());
    frame.SendMessage(WM_CLOSE);
    return true;
}

void Posted(CWnd& wnd, UINT message, WPARAM wParam, LPARAM lParam) {
    AfxAppScope scope(wnd.GetApp());
    wnd.SendMessage(message, wParam, lParam);
}

void Timer(CWnd& wnd, UINT_PTR timerId) {
    AfxAppScope scope(wnd.GetApp());
    wnd.SendMessage(WM_TIMER, timerId, 0);
}

void Paint(CWnd& wnd) {
    AfxAppScope scope(wnd.GetApp());
    // The handler may destroy the window: what the validation needs is taken first.
    CWinApp* app = wnd.GetApp();
    const WindowId id = wnd.m_hWnd;
    wnd.SendMessage(WM_PAINT);
    // A handler that began no paint must not be asked again and again.
    if (app != nullptr && id != 0)
        app->GetBackend().ValidateWindow(id);
}

void Resized(CWnd& wnd, CSize client) {
    AfxAppScope scope(wnd.GetApp());
    wnd.Invalidate(TRUE);
    wnd.SendMessage(WM_SIZE, 0, MAKELPARAM(int(client.cx), int(client.cy)));
}

void Restored(CWnd& frame) {
    if (CFrameWnd* f = FrameOf(frame)) {
        AfxAppScope scope(f->GetApp());
        f->OnRestored();
    }
}

void MenuSelect(CWnd& frame, UINT commandId) {
    if (CFrameWnd* f = FrameOf(frame)) {
        AfxAppScope scope(f->GetApp());
        f->OnMenuSelect(commandId);
    }
}

void MenuClosed(CWnd& frame) {
    if (CFrameWnd* f = FrameOf(frame)) {
        AfxAppScope scope(f->GetApp());
        f->OnMenuClosed();
    }
}

void Idle(CWnd& frame) {
    if (CFrameWnd* f = FrameOf(frame)) {
        AfxAppScope scope(f->GetApp());
        f->OnIdleUpdate();
    }
}

} // namespace BackendEvents
