/*
 * Translates Qt key events into Windows virtual-key codes and the matching key-message lParam.
 * DescribeKeyEvent reduces an event to a KeyStroke, and MapKeyToVirtualKey looks that up in the
 * keypad tables first when Qt marks it as a keypad key, then in the main table. Throughout, 0
 * means that no virtual key matches, which is what lets one table hand over to the next.
 * MakeKeyLParam works separately, from the scan code and the key's state.
 */
#include "platform/qt/QtKeyMap.h"

#include "framework/Messages.h"

namespace {

constexpr UINT VK_BACK = 0x08, VK_TAB = 0x09, VK_CLEAR = 0x0C, VK_SHIFT = 0x10, VK_PAUSE = 0x13,
               VK_CAPITAL = 0x14, VK_KANA = 0x15, VK_SPACE = 0x20, VK_PRIOR = 0x21, VK_NEXT = 0x22,
               VK_END = 0x23, VK_HOME = 0x24, VK_LEFT = 0x25, VK_UP = 0x26, VK_RIGHT = 0x27,
               VK_DOWN = 0x28, VK_SNAPSHOT = 0x2C, VK_INSERT = 0x2D, VK_DELETE = 0x2E,
               VK_LWIN = 0x5B, VK_APPS = 0x5D, VK_NUMPAD0 = 0x60, VK_ADD = 0x6B, VK_SUBTRACT = 0x6D,
               VK_DECIMAL = 0x6E, VK_DIVIDE = 0x6F, VK_F1 = 0x70, VK_NUMLOCK = 0x90,
               VK_SCROLL = 0x91;

// The keypad by X keysym: KP_0..KP_9 (0xffb0..0xffb9) and the operators.
UINT MapKeypadKeySym(quint32 keySym) {
    // Both ranges run in digit order, so KP_7 (0xffb7) gives 0x60 + 7 = 0x67.
    if (keySym >= 0xffb0 && keySym <= 0xffb9)
        return VK_NUMPAD0 + (keySym - 0xffb0);
    switch (keySym) {
    case 0xffaa:
        return VK_MULTIPLY;
    case 0xffab:
        return VK_ADD;
    case 0xffad:
        return VK_SUBTRACT;
    case 0xffae:
        return VK_DECIMAL;
    case 0xffaf:
        return VK_DIVIDE;
    default:
        return 0;
    }
}

// The keypad by Qt key, for events without a keysym.
UINT MapKeypadKey(int key) {
    // Qt uses the same key values for both rows of digits, so this is right only for a stroke
    // known to be from the keypad: Key_5 gives 0x65 here but '5' in MapMainKey.
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return VK_NUMPAD0 + UINT(key - Qt::Key_0);
    switch (key) {
    case Qt::Key_Asterisk:
        return VK_MULTIPLY;
    case Qt::Key_Plus:
        return VK_ADD;
    case Qt::Key_Minus:
        return VK_SUBTRACT;
    // Some layouts print a comma on the keypad's decimal key.
    case Qt::Key_Period:
    case Qt::Key_Comma:
        return VK_DECIMAL;
    case Qt::Key_Slash:
        return VK_DIVIDE;
    default:
        return 0;
    }
}

// The rest of the keyboard: names of keys, and the top-row symbols by the digit key that
// carries them on a US keyboard (Shift+8 is '*' there, and it is the 8 key, never keypad *).
UINT MapMainKey(int key) {
    // Qt's letter and digit keys have the values of the upper-case ASCII characters, as the
    // virtual keys do, so they pass unchanged.
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return UINT(key);
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return UINT(key);
    // Both sets number the function keys without gaps: F5 gives 0x70 + 4 = 0x74.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return VK_F1 + UINT(key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Exclam:
        return '1';
    case Qt::Key_At:
        return '2';
    case Qt::Key_NumberSign:
        return '3';
    case Qt::Key_Dollar:
        return '4';
    case Qt::Key_Percent:
        return '5';
    case Qt::Key_AsciiCircum:
        return '6';
    case Qt::Key_Ampersand:
        return '7';
    case Qt::Key_Asterisk:
        return '8';
    case Qt::Key_ParenLeft:
        return '9';
    case Qt::Key_ParenRight:
        return '0';
    // From here to the quotes, the plain and the shifted symbol of one US key share a code, so
    // Shift does not change which key is reported.
    case Qt::Key_Semicolon:
    case Qt::Key_Colon:
        return 0xBA;
    case Qt::Key_Equal:
    case Qt::Key_Plus:
        return 0xBB;
    case Qt::Key_Comma:
    case Qt::Key_Less:
        return 0xBC;
    case Qt::Key_Minus:
    case Qt::Key_Underscore:
        return 0xBD;
    case Qt::Key_Period:
    case Qt::Key_Greater:
        return 0xBE;
    case Qt::Key_Slash:
    case Qt::Key_Question:
        return 0xBF;
    case Qt::Key_QuoteLeft:
    case Qt::Key_AsciiTilde:
        return 0xC0;
    case Qt::Key_BracketLeft:
    case Qt::Key_BraceLeft:
        return 0xDB;
    case Qt::Key_Backslash:
    case Qt::Key_Bar:
        return 0xDC;
    case Qt::Key_BracketRight:
    case Qt::Key_BraceRight:
        return 0xDD;
    case Qt::Key_Apostrophe:
    case Qt::Key_QuoteDbl:
        return 0xDE;
    case Qt::Key_Backspace:
        return VK_BACK;
    // Qt reports Shift+Tab as Backtab, but it is the same key.
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return VK_TAB;
    case Qt::Key_Clear:
        return VK_CLEAR;
    // Key_Enter is the keypad's Enter, which has no virtual key of its own.
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return VK_RETURN;
    case Qt::Key_Shift:
        return VK_SHIFT;
    case Qt::Key_Control:
        return VK_CONTROL;
    case Qt::Key_Pause:
        return VK_PAUSE;
    case Qt::Key_CapsLock:
        return VK_CAPITAL;
    case Qt::Key_Kana_Lock:
    case Qt::Key_Katakana:
    case Qt::Key_Hiragana_Katakana:
        return VK_KANA;
    case Qt::Key_Escape:
        return VK_ESCAPE;
    case Qt::Key_Space:
        return VK_SPACE;
    case Qt::Key_PageUp:
        return VK_PRIOR;
    case Qt::Key_PageDown:
        return VK_NEXT;
    case Qt::Key_End:
        return VK_END;
    case Qt::Key_Home:
        return VK_HOME;
    case Qt::Key_Left:
        return VK_LEFT;
    case Qt::Key_Up:
        return VK_UP;
    case Qt::Key_Right:
        return VK_RIGHT;
    case Qt::Key_Down:
        return VK_DOWN;
    case Qt::Key_Print:
        return VK_SNAPSHOT;
    case Qt::Key_Insert:
        return VK_INSERT;
    case Qt::Key_Delete:
        return VK_DELETE;
    // Qt's key value does not tell left from right, so either side is reported as the left one.
    case Qt::Key_Meta:
        return VK_LWIN;
    case Qt::Key_Menu:
        return VK_APPS;
    case Qt::Key_NumLock:
        return VK_NUMLOCK;
    case Qt::Key_ScrollLock:
        return VK_SCROLL;
    default:
        return 0;
    }
}

} // namespace

UINT MapKeyToVirtualKey(const KeyStroke& stroke) {
    if (stroke.modifiers.testFlag(Qt::KeypadModifier)) {
        // The keysym is tried first because it names the keypad key itself.
        if (UINT vk = MapKeypadKeySym(stroke.nativeKeySym))
            return vk;
        // A keysym that the keypad table does not know is not retried by Qt key. KP_Right
        // therefore falls through to MapMainKey, where Key_Right gives VK_RIGHT.
        if (stroke.nativeKeySym == 0)
            if (UINT vk = MapKeypadKey(stroke.qtKey))
                return vk;
        // Keypad keys without Num Lock (KP_Right, KP_Home, ...) and keypad Enter are the keys
        // they stand for.
    }
    return MapMainKey(stroke.qtKey);
}

KeyStroke DescribeKeyEvent(const QKeyEvent& event) {
    // The native key is taken as an X keysym; Qt gives 0 when the event carries none, which
    // selects the lookup by Qt key.
    return KeyStroke{event.key(), event.modifiers(), event.nativeVirtualKey()};
}

LPARAM MakeKeyLParam(quint32 nativeScanCode, bool previouslyDown, bool release) {
    // X keycodes are the PC scan codes plus 8.
    LPARAM scan = nativeScanCode >= 8 ? LPARAM((nativeScanCode - 8) & 0xFF) : 0;
    // The low word is a repeat count fixed at 1, and the scan code fills bits 16 to 23. Keycode 38
    // becomes scan code 30 (0x1E), so a first press gives 0x001E0001.
    LPARAM value = 1 | (scan << 16);
    // Bit 30 says that the key was down before. A released key must have been, so a release sets
    // it whatever the caller passed.
    if (previouslyDown || release)
        value |= LPARAM(1) << 30;
    // Bit 31 marks the release: keycode 38 then has 0xC01E0001 in its low 32 bits.
    if (release)
        value |= LPARAM(1) << 31;
    return value;
}
