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
// Every backend, for a mouse button on a window: WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK
// or the right button's three, with the MK_ flags and the client position (MAKELPARAM(x, y)).
bool MouseButton(CWnd& wnd, UINT message, WPARAM flags, LPARAM position);
// Every backend, when the mouse moves over a window or presses on it: WM_SETCURSOR with the
// hit-test code and the mouse message, whose handler sets the cursor.
bool MouseOver(CWnd& wnd, UINT hitTest, UINT mouseMessage);
// Every backend, for a key of the window with the keyboard: WM_KEYDOWN or WM_KEYUP with the
// virtual key and the key flags (repeat count 1, bit 30 the previous state, bit 31 a release).
bool Key(CWnd& wnd, UINT message, UINT virtualKey, LPARAM keyFlags);
// Headless and web (window systems without accelerators of their own), for a key press: the
// accelerators of the window's frame; true when one matched and its command went to the frame.
bool AcceleratorKey(CWnd& wnd, UINT virtualKey, KeyModifiers modifiers);
// Headless and web, for a key press in the order a message loop takes it: an accelerator, or
// else WM_KEYDOWN to the window.
bool KeyPress(CWnd& wnd, UINT virtualKey, LPARAM keyFlags, KeyModifiers modifiers);
// Every backend, for a menu item chosen, or an accelerator the window system translated itself:
// WM_COMMAND to the frame, which routes it.
bool Command(CWnd& frame, UINT commandId);
// Every backend, when the user asks the frame to close (its close button, the window manager):
// WM_CLOSE, whose handler decides.
bool CloseRequest(CWnd& frame);

// ------------------------------------------------------------------ never refused
// Every backend, when a message queued by Backend::PostMessage comes back for its window.
void Posted(CWnd& wnd, UINT message, WPARAM wParam, LPARAM lParam);
// Every backend, when a timer of the window falls due (once, however many periods elapsed).
void Timer(CWnd& wnd, UINT_PTR timerId);
// Every backend, when an invalid window may be painted now: WM_PAINT; afterwards the window
// counts as painted even if its handler never began a paint.
void Paint(CWnd& wnd);
// Every backend, when the window's client area has a new size (the backend's GetClientSize
// already says so): the whole window is invalid, to be erased, then WM_SIZE.
void Resized(CWnd& wnd, CSize client);
// Every backend, when a frame comes back from being minimised or hidden: every window of it
// repaints whole.
void Restored(CWnd& frame);
// Every backend, when an item of the frame's menu is highlighted: its command id, 0 for a
// pop-up's title or a separator. The item's prompt shows in the status bar.
void MenuSelect(CWnd& frame, UINT commandId);
// Every backend, when the frame's menu has closed: the idle prompt comes back.
void MenuClosed(CWnd& frame);
// Qt, Win32 and web, when the loop has nothing to do or a lock key may have changed: the
// frame's status bar indicators follow the keyboard.
void Idle(CWnd& frame);

} // namespace BackendEvents
