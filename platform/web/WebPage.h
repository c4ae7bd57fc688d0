#pragma once
// WebPage: the backend's side of the bridge to the page script (page/radozu-page.js). Every
// function here is one call into the script; no other file of the program names JavaScript.
// Texts cross the bridge as UTF-8, pictures as pointers into the program's memory, and the
// page's input comes back as events the message loop takes one by one (TakeEvent), so the
// script never calls into the program while one of its handlers runs.

#include "framework/FileSystem.h"

#include <cstdint>
#include <string>

namespace WebPage {

// What the page reports, in the order it happened.
enum class EventKind : int {
    None = 0,
    MouseDown = 1,  // button (0 left, 2 right), x, y, double click (0/1)
    MouseUp = 2,    // button, x, y
    KeyDown = 3,    // virtual key, auto-repeat (0/1), modifiers (1 Ctrl, 2 Shift, 4 Alt)
    KeyUp = 4,      // virtual key, modifiers
    Command = 5,    // command id (a menu item was chosen)
    MenuSelect = 6, // command id of the highlighted item, 0 for a pop-up title
    MenuClosed = 7,
    SetCursor = 8,     // the mouse is over the view
    Resize = 9,        // the view's new client width and height in CSS pixels
    BoxClosed = 10,    // serial of the box
    DialogButton = 11, // serial of the dialog, control id
    LocksChanged = 12, // lock bits (1 Caps, 2 Num, 4 Scroll)
    Visibility = 13,   // 1 hidden, 0 shown
};

struct Event {
    EventKind kind = EventKind::None;
    int a = 0, b = 0, c = 0, d = 0;
};

// Hands the script the few functions of the program it calls synchronously (the code page 932
// length of a text, for the name field's limit).
void Install();
// Mounts the play folder on the browser's IndexedDB, loads what it holds, puts the sprite sheet
// the page fetched beside it; returns false when the browser has no IndexedDB (the folder then
// lives for the page's lifetime only, and the page says so).
bool OpenPlayFolder(const char* folder);
// Writes the play folder's changes to IndexedDB, under the lock all tabs of the page share,
// after checking that no other tab has saved a file this tab is about to overwrite. Fails with
// SharingViolation when another tab got there first, DiskFull when the browser's quota is used
// up, Other for any other failure of IndexedDB.
FileResult FlushPlayFolder(const char* folder);

// The next event, or kind None when there is none.
Event TakeEvent();
// Sleeps until an event arrives or ms milliseconds have passed; timers and paints of the page
// go on meanwhile.
void Wait(double ms);
// performance.now(): milliseconds since the page started, with a fraction.
double Now();
bool IsHidden();
int GetLockBits();

// The frame becomes visible (it is laid out, unseen, from the start).
void ShowFrame();
void SetTitle(const std::string& utf8);
// The menu bar and the accelerators, each as a JSON text the script builds the page from.
void BuildMenu(const std::string& json);
void SetAccelerators(const std::string& json);
void SetMenuCheck(unsigned commandId, bool checked);
void SetStatusPanes(const std::string& json);
void SetStatusText(int pane, const std::string& utf8);
// The view's client size in CSS pixels.
int GetViewWidth();
int GetViewHeight();
// Shows rgba (width * height * 4 bytes, top row first) on the view's canvas.
void Present(const std::uint8_t* rgba, int width, int height);

// A cursor and an icon as pictures the page can show (defined once, used by id).
void DefineCursor(unsigned id, const std::string& json);
void DefineIcon(unsigned id, int width, int height, const std::uint32_t* argb);
// The cursor over the view: 0 the arrow, else a defined cursor.
void ShowCursor(unsigned id);

void OpenBox(int serial, const std::string& text, const std::string& caption, int icon);
void OpenDialog(int serial, const std::string& json);
void CloseDialog(int serial);
void SetItemText(int serial, int id, const std::string& utf8);
std::string GetItemText(int serial, int id);
void LimitItemText(int serial, int id, int maxBytes);
void FocusItem(int serial, int id);

void Beep();
// The program has ended: the page shows so.
void ProgramEnded(int exitCode);
// A moment for the measuring script: its name ("first-paint", "tick", "paint-end") and a value
// (for a tick, how late it came in milliseconds). Kept only while the page measures.
void Mark(const char* name, double value = 0);

} // namespace WebPage
