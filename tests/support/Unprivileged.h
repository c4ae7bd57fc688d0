#pragma once
// Test support: running a piece of a test as an ordinary user. Permission checks do not apply to
// root, so a test run as root (as on CI) does the part that must meet them in a child process
// that has dropped to the user nobody (65534) and its group; run by anyone else it does that part
// in a child process as that user. The body returns an empty text when all went as expected, else
// what went wrong, which the test reports.

#include <cstdio>
#include <functional>
#include <grp.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

inline constexpr unsigned kNobody = 65534;

inline bool RunningAsRoot() {
    return ::geteuid() == 0;
}

inline std::string RunUnprivileged(const std::function<std::string()>& body) {
    int channel[2];
    if (::pipe(channel) != 0)
        return "no pipe";
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0)
        return "no fork";
    if (child == 0) {
        ::close(channel[0]);
        std::string result;
        if (RunningAsRoot() &&
            (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
            result = "cannot become the user nobody";
        else
            result = body();
        const ssize_t written = ::write(channel[1], result.data(), result.size());
        ::_exit(written == ssize_t(result.size()) ? 0 : 3);
    }
    ::close(channel[1]);
    std::string text;
    char buffer[512];
    ssize_t n;
    while ((n = ::read(channel[0], buffer, sizeof buffer)) > 0)
        text.append(buffer, std::size_t(n));
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        text += " (the child process ended with status " + std::to_string(status) + ")";
    return text;
}
