#pragma once
// Runs a command line through the shell and returns what it printed (standard output and
// standard error together), with its wait status in status. For tests of the tools' command
// lines.

#include "framework/Cp932.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#ifndef _WIN32
#include <sys/wait.h>
#endif

inline std::string RunCommand(const std::string& commandLine, int& status) {
    const std::string command = commandLine + " 2>&1";
#ifdef _WIN32
    // The command line is UTF-8, as the tests spell it; the system takes it in UTF-16, as a
    // shell or a shortcut hands it to a program (the narrow call would go through the ANSI code
    // page and lose what that cannot hold).
    std::wstring wide;
    for (char32_t c : Utf8ToCodePoints(command)) {
        if (c >= 0x10000) {
            wide += wchar_t(0xD800 + ((c - 0x10000) >> 10));
            wide += wchar_t(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            wide += wchar_t(c);
        }
    }
    FILE* pipe = _wpopen(wide.c_str(), L"r");
#else
    FILE* pipe = popen(command.c_str(), "r");
#endif
    std::string out;
    if (pipe == nullptr) {
        status = -1;
        return out;
    }
    std::array<char, 512> buffer;
    while (std::fgets(buffer.data(), int(buffer.size()), pipe) != nullptr)
        out += buffer.data();
#ifdef _WIN32
    status = _pclose(pipe);
#else
    status = pclose(pipe);
#endif
    return out;
}

// The exit code in a status that RunCommand returned (-1 when the command did not exit).
inline int ExitCodeOf(int status) {
#ifdef _WIN32
    // The system's pclose returns the exit code itself.
    return status;
#else
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
}
