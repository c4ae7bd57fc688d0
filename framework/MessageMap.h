#pragma once
#include "framework/Win32MacroGuard.h"
// Message maps: each window or command-target class declares a constant table, in declaration
// order, from a message (or a command id) to a member handler. CWnd::WindowProc looks the
// message up in the most derived class's table first and then in its bases' tables; the first
// entry that matches wins. The table entries are built by the ON_... macros below, each of which
// knows the handler's signature and unpacks wParam and lParam for it.

#include "framework/Messages.h"
#include "framework/Types.h"

#include <cstddef>
#include <type_traits>

class CCmdTarget;
class CWnd;
struct CREATESTRUCT;

struct MessageMapEntry {
    UINT message; // WM_..., or WM_COMMAND for a command entry
    UINT id;      // the command id of a WM_COMMAND entry, otherwise 0
    LRESULT (*call)(CCmdTarget& target, WPARAM wParam, LPARAM lParam);
};

struct MessageMap {
    const MessageMap* (*base)(); // null for the root of the chain
    const MessageMapEntry* entries; // ends with an entry whose call is null
};

namespace msgmap {

template <typename T> struct MemberOf;
template <typename C, typename F> struct MemberOf<F C::*> {
    using Class = C;
};
template <auto Handler> using ClassOf = typename MemberOf<decltype(Handler)>::Class;
template <auto Handler> ClassOf<Handler>& Target(CCmdTarget& t) {
    return static_cast<ClassOf<Handler>&>(t);
}

inline CPoint PointFrom(LPARAM l) {
    return CPoint(LONG(std::int16_t(l & 0xFFFF)), LONG(std::int16_t((l >> 16) & 0xFFFF)));
}

template <auto H> LRESULT Create(CCmdTarget& t, WPARAM, LPARAM l) {
    return (Target<H>(t).*H)(reinterpret_cast<CREATESTRUCT*>(l));
}
template <auto H> LRESULT Void(CCmdTarget& t, WPARAM, LPARAM) {
    (Target<H>(t).*H)();
    return 0;
}
template <auto H> LRESULT Timer(CCmdTarget& t, WPARAM w, LPARAM) {
    (Target<H>(t).*H)(UINT(w));
    return 0;
}
template <auto H> LRESULT Mouse(CCmdTarget& t, WPARAM w, LPARAM l) {
    (Target<H>(t).*H)(UINT(w), PointFrom(l));
    return 0;
}
// Key messages: wParam is the virtual-key code; lParam holds the repeat count in bits 0-15 and
// the key flags (scan code, previous state, ...) in bits 16-31.
template <auto H> LRESULT Key(CCmdTarget& t, WPARAM w, LPARAM l) {
    (Target<H>(t).*H)(UINT(w), UINT(l & 0xFFFF), UINT((l >> 16) & 0xFFFF));
    return 0;
}
template <auto H> LRESULT Size(CCmdTarget& t, WPARAM w, LPARAM l) {
    (Target<H>(t).*H)(UINT(w), int(l & 0xFFFF), int((l >> 16) & 0xFFFF));
    return 0;
}
// WM_SETCURSOR: wParam is the window under the cursor, lParam the hit-test code (low word) and
// the mouse message (high word).
template <auto H> LRESULT SetCursor(CCmdTarget& t, WPARAM w, LPARAM l) {
    return (Target<H>(t).*H)(reinterpret_cast<CWnd*>(w), UINT(l & 0xFFFF),
                             UINT((l >> 16) & 0xFFFF));
}

} // namespace msgmap

#define DECLARE_MESSAGE_MAP()                                                                      \
protected:                                                                                         \
    static const MessageMap* GetThisMessageMap();                                                  \
    const MessageMap* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                                     \
    const MessageMap* theClass::GetMessageMap() const { return GetThisMessageMap(); }              \
    const MessageMap* theClass::GetThisMessageMap() {                                              \
        using ThisClass [[maybe_unused]] = theClass;                                               \
        using TheBaseClass = baseClass;                                                            \
        static constexpr MessageMapEntry entries[] = {

#define END_MESSAGE_MAP()                                                                          \
    MessageMapEntry{0, 0, nullptr}                                                                 \
    }                                                                                              \
    ;                                                                                              \
    static constexpr MessageMap map = {&TheBaseClass::GetThisMessageMap, entries};                 \
    return &map;                                                                                   \
    }

#define ON_MESSAGE_ENTRY(msg, cracker, fn) MessageMapEntry{msg, 0, &msgmap::cracker<&ThisClass::fn>},
#define ON_WM_CREATE() ON_MESSAGE_ENTRY(WM_CREATE, Create, OnCreate)
#define ON_WM_DESTROY() ON_MESSAGE_ENTRY(WM_DESTROY, Void, OnDestroy)
#define ON_WM_CLOSE() ON_MESSAGE_ENTRY(WM_CLOSE, Void, OnClose)
#define ON_WM_PAINT() ON_MESSAGE_ENTRY(WM_PAINT, Void, OnPaint)
#define ON_WM_SIZE() ON_MESSAGE_ENTRY(WM_SIZE, Size, OnSize)
#define ON_WM_TIMER() ON_MESSAGE_ENTRY(WM_TIMER, Timer, OnTimer)
#define ON_WM_LBUTTONDOWN() ON_MESSAGE_ENTRY(WM_LBUTTONDOWN, Mouse, OnLButtonDown)
#define ON_WM_LBUTTONUP() ON_MESSAGE_ENTRY(WM_LBUTTONUP, Mouse, OnLButtonUp)
#define ON_WM_LBUTTONDBLCLK() ON_MESSAGE_ENTRY(WM_LBUTTONDBLCLK, Mouse, OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() ON_MESSAGE_ENTRY(WM_RBUTTONDOWN, Mouse, OnRButtonDown)
#define ON_WM_RBUTTONUP() ON_MESSAGE_ENTRY(WM_RBUTTONUP, Mouse, OnRButtonUp)
#define ON_WM_RBUTTONDBLCLK() ON_MESSAGE_ENTRY(WM_RBUTTONDBLCLK, Mouse, OnRButtonDblClk)
#define ON_WM_KEYDOWN() ON_MESSAGE_ENTRY(WM_KEYDOWN, Key, OnKeyDown)
#define ON_WM_KEYUP() ON_MESSAGE_ENTRY(WM_KEYUP, Key, OnKeyUp)
#define ON_WM_SETCURSOR() ON_MESSAGE_ENTRY(WM_SETCURSOR, SetCursor, OnSetCursor)
#define ON_MESSAGE_VOID(msg, fn) ON_MESSAGE_ENTRY(msg, Void, fn)
#define ON_COMMAND(id, fn) MessageMapEntry{WM_COMMAND, UINT(id), &msgmap::Void<&ThisClass::fn>},
