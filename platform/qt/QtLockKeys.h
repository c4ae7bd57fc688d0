#pragma once
// QtLockKeys: which lock keys are on, for the status bar's indicators. On X11, Caps Lock, Num
// Lock and Scroll Lock are read from the X server's keyboard indicators, so they are right from
// the start and follow presses made while another program has the keyboard. The Kana lock has
// no indicator that X servers drive reliably, and without X there is nothing to read: those
// follow the presses of their keys seen by the program (and start as off).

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
