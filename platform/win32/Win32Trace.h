#pragma once
// Win32Trace: an optional log of timestamps for driving and measuring the Windows program from
// outside, in the same format as the desktop program's: one line per event with microseconds on
// the monotonic clock, microseconds on the wall clock, the event's name and its details (UTF-8,
// line feeds written as \n). The program opens it only when RADOZU_TRACE names a file.

#include <cstdio>
#include <string>

class Win32Trace {
public:
    // Logs to path (UTF-16); an empty or unwritable path logs nothing.
    explicit Win32Trace(const std::wstring& path);
    ~Win32Trace();
    Win32Trace(const Win32Trace&) = delete;
    Win32Trace& operator=(const Win32Trace&) = delete;

    bool IsOpen() const { return m_file != nullptr; }
    void Write(const char* event, const std::string& details = std::string());

private:
    std::FILE* m_file = nullptr;
};
