#pragma once
// Runs a command line through the shell and returns what it printed (standard output and
// standard error together), with its wait status in status. For tests of the tools' command
// lines.

#include <array>
#include <cstdio>
#include <string>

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
