#pragma once
// QtLockKeys: which lock keys are on, for the status bar's indicators. Caps Lock and Num Lock
// are read from the X server's keyboard indicators; Scroll Lock and the Kana lock are not
// driven reliably there, so they follow the presses of their keys seen by the program (and
// start as off). Where a state cannot be known the indicator stays blank.

#include "framework/Backend.h"

class QtLockKeys {
public:
    QtLockKeys();
    bool IsOn(LockKey key) const;
    // A key press the program saw; its lock keys toggle their state.
    void TrackKeyPress(int qtKey, bool autoRepeat);

private:
    void* m_display = nullptr; // the X display, when the program runs on X11
    bool m_scrollLock = false;
    bool m_kanaLock = false;
};
