#include "platform/qt/DisplayProbe.h"

#include <X11/Xlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

std::string GetEnvironment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// The platform Qt is told to use: -platform NAME (or --platform, or =NAME), else
// QT_QPA_PLATFORM; empty when neither names one.
std::string NamedPlatform(const std::vector<std::string>& args) {
    for (std::size_t i = 1; i < args.size(); ++i) {
        for (const char* option : {"-platform", "--platform"}) {
            const std::size_t length = std::strlen(option);
            if (args[i] == option && i + 1 < args.size())
                return args[i + 1];
            if (args[i].compare(0, length, option) == 0 && args[i].size() > length &&
                args[i][length] == '=')
                return args[i].substr(length + 1);
        }
    }
    return GetEnvironment("QT_QPA_PLATFORM");
}

// Empty when the X server named by DISPLAY accepts a connection (left open in connection), else
// why not.
std::string TryX11(void*& connection) {
    const std::string display = GetEnvironment("DISPLAY");
    if (display.empty())
        return "X11 (DISPLAY is not set)";
    connection = XOpenDisplay(display.c_str());
    if (connection == nullptr)
        return "X11 (cannot open the display '" + display + "')";
    return "";
}

// Empty when the Wayland compositor's socket accepts a connection, else why not. The socket is
// found as the Wayland library finds it: WAYLAND_SOCKET (a connection already open), else
// WAYLAND_DISPLAY (default wayland-0) in XDG_RUNTIME_DIR, or WAYLAND_DISPLAY itself when it is
// an absolute path.
std::string TryWayland() {
    if (!GetEnvironment("WAYLAND_SOCKET").empty())
        return "";
    std::string name = GetEnvironment("WAYLAND_DISPLAY");
    const bool named = !name.empty();
    if (!named)
        name = "wayland-0";
    std::string path = name;
    if (name[0] != '/') {
        const std::string runtime = GetEnvironment("XDG_RUNTIME_DIR");
        if (runtime.empty())
            return std::string("Wayland (") + (named ? "" : "WAYLAND_DISPLAY is not set, ") +
                   "XDG_RUNTIME_DIR is not set)";
        path = runtime + "/" + name;
    }
    const std::string what =
        std::string("Wayland (") + (named ? "" : "WAYLAND_DISPLAY is not set, ") + path + ": ";
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path)
        return what + "the path is too long)";
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return what + std::strerror(errno) + ")";
    const int connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    const int error = errno;
    ::close(fd);
    return connected == 0 ? "" : what + std::strerror(error) + ")";
}

} // namespace

DisplayProbe::DisplayProbe(const std::vector<std::string>& qtArgs) {
    const std::string named = NamedPlatform(qtArgs);
    bool x11 = named.empty();
    bool wayland = named.empty();
    // A list such as "wayland;xcb", each with its options after a colon.
    for (std::size_t start = 0; start < named.size();) {
        std::size_t end = named.find(';', start);
        if (end == std::string::npos)
            end = named.size();
        const std::size_t colon = std::min(named.find(':', start), end);
        const std::string platform = named.substr(start, colon - start);
        if (platform == "xcb")
            x11 = true;
        else if (platform.compare(0, 7, "wayland") == 0)
            wayland = true;
        else if (!platform.empty())
            return; // another kind of platform: Qt's to judge
        start = end + 1;
    }
    std::string tried;
    if (x11) {
        const std::string problem = TryX11(m_x11);
        if (problem.empty())
            return;
        tried = problem;
    }
    if (wayland) {
        const std::string problem = TryWayland();
        if (problem.empty())
            return;
        tried += (tried.empty() ? "" : " and ") + problem;
    }
    m_problem = "tried " + tried;
}

void DisplayProbe::Release() {
    if (m_x11 != nullptr)
        XCloseDisplay(static_cast<Display*>(m_x11));
    m_x11 = nullptr;
}
