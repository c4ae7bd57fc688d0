/*
 * Answers lock-key queries from two sources: named XKB indicators on the X display, and flags
 * toggled by the key presses it is told of. The display is looked up once, at construction, so the
 * QGuiApplication must exist by then or the indicators are not read.
 */
#include "platform/qt/QtLockKeys.h"

#include <QGuiApplication>
#include <Qt>
#include <QtGui/qguiapplication_platform.h>

// X11 last: its macros (Bool, None, KeyPress, ...) would clash with Qt's names.
#include <X11/XKBlib.h>

QtLockKeys::QtLockKeys() {
    if (auto* x11 = qGuiApp != nullptr
                        ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>()
                        : nullptr)
        m_display = x11->display();
}

namespace {
bool ReadIndicator(void* display, const char* name) {
    auto* dpy = static_cast<Display*>(display);
    Atom atom = XInternAtom(dpy, name, True);
    // The True above asks only for an atom that already exists, so a name unknown to the X server
    // reads as off.
    if (atom == 0)
        return false;
    int state = 0;
    if (!XkbGetNamedIndicator(dpy, atom, nullptr, &state, nullptr, nullptr))
        return false;
    return state != 0;
}
} // namespace

bool QtLockKeys::IsOn(LockKey key) const {
    switch (key) {
    case LockKey::Caps:
        return m_display != nullptr && ReadIndicator(m_display, "Caps Lock");
    case LockKey::Num:
        return m_display != nullptr && ReadIndicator(m_display, "Num Lock");
    case LockKey::Scroll:
        return m_display != nullptr ? ReadIndicator(m_display, "Scroll Lock") : m_scrollLock;
    case LockKey::Kana:
        return m_kanaLock;
    }
    return false;
}

void QtLockKeys::TrackKeyPress(int qtKey, bool autoRepeat) {
    // One press plus one repeat would otherwise toggle twice and leave the flag where it began.
    if (autoRepeat)
        return;
    if (qtKey == Qt::Key_ScrollLock)
        m_scrollLock = !m_scrollLock;
    else if (qtKey == Qt::Key_Kana_Lock)
        m_kanaLock = !m_kanaLock;
}
