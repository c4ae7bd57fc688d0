#pragma once
// DisplayProbe: whether the window can be shown at all, asked before the program makes or
// changes anything, so that a start without a display ends with one line (exit 1) instead of
// Qt's abort after the player's folder has been made.
//
// When Qt is told no platform (-platform, QT_QPA_PLATFORM), it takes whichever of X11 and Wayland
// answers, so both are tried; when it is told xcb or wayland, that one. A platform that is
// neither (offscreen, vnc, ...) is Qt's own affair and is not tried here.

#include <string>
#include <vector>

class DisplayProbe {
public:
    // qtArgs: the command line Qt will get (its own options, such as -platform, among them).
    explicit DisplayProbe(const std::vector<std::string>& qtArgs);
    ~DisplayProbe() { Release(); }
    DisplayProbe(const DisplayProbe&) = delete;
    DisplayProbe& operator=(const DisplayProbe&) = delete;

    // Empty when a display was reached (or Qt is told another kind of platform); else what was
    // tried and why it failed, for the line "radozu: no display: ...".
    const std::string& GetProblem() const { return m_problem; }

    // Closes the connection to the X server the probe made. It is held until Qt has made its
    // own: an X server with no client left resets itself (Xvfb, a bare Xorg), and one closed
    // just before Qt connects would refuse Qt while it does.
    void Release();

private:
    std::string m_problem;
    void* m_x11 = nullptr; // the X11 Display the probe opened
};
