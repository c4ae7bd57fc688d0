#pragma once
#include "framework/Win32MacroGuard.h"
// BackendEvents: the one way back into the program. Backend.h is how the framework reaches the
// window system; these functions are how a backend reports what its window system did, in the
// framework's words. Each finds the window the event is for (the frame of a view, for a menu or
// an accelerator), makes the window's application the current one and applies the framework's
// rules, so that no backend writes them again:
// - the owner gets no mouse, key, menu or close input while a box or dialog of the program is
//   open (the input functions return false: refused);
// - a paint leaves the window painted, whatever its handler did;
// - a change of size, and the return of a minimised frame, repaint the whole window;
// - a key press is offered to the frame's accelerators before it reaches the window, for the
//   backends whose window system does not translate accelerators itself.
// A backend only translates: it turns its window system's events into these calls and sends the
// program no message itself (what it does for a running dialog, Backend::RunDialog says). The
// order of the calls is its loop's: the window system's own (Qt, Win32), or the framework's
// MessageQueue (headless, web). Every function says who calls it and when.

#include "framework/Types.h"

class CWnd;

// The modifier keys held with a key press.
struct KeyModifiers {
    bool ctrl = false;
    bool shift = false;
    bool alt = false;
};

namespace BackendEvents {

// ------------------------------------------------------------------ input (refused while modal)
// Every backend (headless and web through MessageQueue), for a mouse button on a window:
// WM_LBUTTONDOWN ... WM_RBUTTONDBLCLK with the MK_ flags and the position (MAKELPARAM(x, y)).
bool MouseButton(CWnd& wnd, UINT message, WPARAM flags, LPARAM position);
// Every backend, when the mouse moves over a window or presses on it: WM_SETCURSOR.
bool MouseOver(CWnd& wnd, UINT hitTest, UINT mouseMessage);
// Qt and Win32 for every key, headless and web for a release: WM_KEYDOWN or WM_KEYUP with the
// key flags (repeat count 1, bit 30 the previous state, bit 31 a release).
bool Key(CWnd& wnd, UINT message, UINT virtualKey, LPARAM keyFlags);
// Web, for a system key (Alt held, F10), and KeyPress: true when the frame's accelerators took it.
bool AcceleratorKey(CWnd& wnd, UINT virtualKey, KeyModifiers modifiers);
// Headless and web, for a key press, as a loop takes it: an accelerator, else WM_KEYDOWN.
bool KeyPress(CWnd& wnd, UINT virtualKey, LPARAM keyFlags, KeyModifiers modifiers);
// Every backend, for a menu item or a natively translated accelerator: WM_COMMAND to the frame.
bool Command(CWnd& frame, UINT commandId);
// Every backend, when the user asks the frame to close: WM_CLOSE, whose handler decides.
bool CloseRequest(CWnd& frame);

// ------------------------------------------------------------------ never refused
// Every backend, when a message queued by Backend::PostMessage comes back for its window.
void Posted(CWnd& wnd, UINT message, WPARAM wParam, LPARAM lParam);
// Every backend, when a timer of the window falls due (once, however many periods elapsed).
void Timer(CWnd& wnd, UINT_PTR timerId);
// Every backend, when an invalid window may be painted now: WM_PAINT, then the window is valid.
void Paint(CWnd& wnd);
// Every backend, when the client area has a new size: all of it invalid and erased, then WM_SIZE.
void Resized(CWnd& wnd, CSize client);
// Every backend, when a frame is back from being minimised (web: a hidden tab): views repaint.
void Restored(CWnd& frame);
// Qt, Win32 and web, when a menu item is highlighted (0: a pop-up's title, a separator).
void MenuSelect(CWnd& frame, UINT commandId);
// Qt, Win32 and web, when the frame's menu has closed: the idle prompt comes back.
void MenuClosed(CWnd& frame);
// Qt, Win32 and web, when the loop is idle or a lock key may have changed: the indicators.
void Idle(CWnd& frame);

} // namespace BackendEvents
