/*
 * Writes timestamped lines to a file held open for the object's life; without an open file, Write
 * returns before reading a clock.
 */
#include "platform/qt/QtTrace.h"

#include <ctime>

QtTrace::QtTrace(const char* path) {
    if (path != nullptr && *path != '\0')
        m_file = std::fopen(path, "w");
}

QtTrace::~QtTrace() {
    if (m_file != nullptr)
        std::fclose(m_file);
}

namespace {
long long Microseconds(clockid_t clock) {
    timespec ts{};
    clock_gettime(clock, &ts);
    return (long long)ts.tv_sec * 1000000LL + ts.tv_nsec / 1000;
}
} // namespace

void QtTrace::Write(const char* event, const QString& details) {
    if (m_file == nullptr)
        return;
    QString oneLine = details;
    // Backslashes are doubled first; in the other order, the backslash of each newly escaped
    // newline would be doubled too.
    oneLine.replace(QLatin1Char('\\'), QLatin1String("\\\\"))
        .replace(QLatin1Char('\n'), QLatin1String("\\n"));
    std::fprintf(m_file, "%lld %lld %s %s\n", Microseconds(CLOCK_MONOTONIC),
                 Microseconds(CLOCK_REALTIME), event, oneLine.toUtf8().constData());
    // Each line goes out at once: the measuring script reads the file while the program runs.
    std::fflush(m_file);
}
