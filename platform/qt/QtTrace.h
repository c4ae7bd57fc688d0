#pragma once
// QtTrace: an optional log of timestamps for measuring the desktop program from outside (tick
// periods, start-up, input-to-paint and beep latency). The executable opens it only when it is
// asked to; the backend writes one line per event: microseconds on the monotonic clock,
// microseconds on the wall clock, the event's name and its details.

#include <QString>

#include <cstdio>

class QtTrace {
public:
    // Logs to path; an empty or unwritable path logs nothing.
    explicit QtTrace(const char* path);
    ~QtTrace();
    QtTrace(const QtTrace&) = delete;
    QtTrace& operator=(const QtTrace&) = delete;

    bool IsOpen() const { return m_file != nullptr; }
    void Write(const char* event, const QString& details = QString());

private:
    std::FILE* m_file = nullptr;
};
