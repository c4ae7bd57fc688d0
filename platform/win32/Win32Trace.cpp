#include "platform/win32/Win32Trace.h"

#include "platform/win32/Win32Native.h"

Win32Trace::Win32Trace(const std::wstring& path) {
    if (!path.empty())
        m_file = _wfopen(path.c_str(), L"wb");
}

Win32Trace::~Win32Trace() {
    if (m_file != nullptr)
        std::fclose(m_file);
}

void Win32Trace::Write(const char* event, const std::string& details) {
    if (m_file == nullptr)
        return;
    std::string oneLine;
    for (char c : details) {
        if (c == '\\')
            oneLine += "\\\\";
        else if (c == '\n')
            oneLine += "\\n";
        else
            oneLine += c;
    }
    std::fprintf(m_file, "%lld %lld %s %s\n", Win32Native::MonotonicMicroseconds(),
                 Win32Native::WallClockMicroseconds(), event, oneLine.c_str());
    // Each line goes out at once: the driving script reads the file while the program runs.
    std::fflush(m_file);
}
