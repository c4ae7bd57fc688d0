#pragma once
// QtKeyMap: how a Qt key event becomes the virtual-key code of a WM_KEYDOWN/WM_KEYUP. The code
// names the key, not the character: letters give 'A' to 'Z' whatever Shift and Caps Lock say,
// the numeric keypad has codes of its own (keypad 6 is 102, keypad * is 106) that differ from
// the top-row 6 and the Shift+8 asterisk.

#include "framework/Types.h"

#include <QKeyEvent>

struct KeyStroke {
    int qtKey = 0;                                    // Qt::Key
    Qt::KeyboardModifiers modifiers = Qt::NoModifier; // KeypadModifier marks the keypad
    quint32 nativeKeySym = 0; // the X keysym (nativeVirtualKey), 0 when unknown
};

// The virtual-key code, or 0 for a key the program can have no use for. Qt's key plus the
// keypad modifier decide (events synthesised by tests carry no native codes); the X keysym,
// when there is one, only refines the keypad. With Num Lock off, keypad 6 is the Right key, as
// on the system the program was written for.
UINT MapKeyToVirtualKey(const KeyStroke& stroke);

// The stroke of a Qt key event.
KeyStroke DescribeKeyEvent(const QKeyEvent& event);

// lParam of a key message: repeat count 1, the scan code in bits 16 to 23, bit 30 set when the
// key was already down (auto-repeat, and every release), bit 31 set for a release.
LPARAM MakeKeyLParam(quint32 nativeScanCode, bool previouslyDown, bool release);
