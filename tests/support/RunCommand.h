#pragma once
// Runs a command line through the shell and returns what it printed (standard output and
// standard error together), with its wait status in status. For tests of the tools' command
// lines.

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#ifndef _WIN32
#include <sys/wait.h>
#endif

inline std::string RunCommand(const std::string& commandLine, int& status) {
    const std::string command = commandLine + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    std::string out;
    if (pipe == nullptr) {
        status = -1;
        return out;
    }
    std::array<char, 512> buffer;
    while (std::fgets(buffer.data(), int(buffer.size()), pipe) != nullptr)
        out += buffer.data();
    status = pclose(pipe);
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
