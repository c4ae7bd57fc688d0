/*
 * Sends each message to the calling thread's innermost sink, or to standard error when there is
 * none. Scopes form a per-thread stack linked through m_pPrevious, so they must end in reverse
 * order of creation, on the thread that made them.
 */
#include "framework/Diagnostics.h"

#include "framework/FileSystem.h"

#include <cstdio>

namespace {

thread_local ScopedDiagnosticSink* t_pSinkScope = nullptr;
thread_local const ScopedDiagnosticSink::Sink* t_pSink = nullptr;

} // namespace

void WriteDiagnosticLine(const std::string& line) {
    if (t_pSink != nullptr) {
        (*t_pSink)(line);
        return;
    }
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
}

ScopedDiagnosticSink::ScopedDiagnosticSink(Sink sink)
    : m_sink(std::move(sink)), m_pPrevious(t_pSinkScope) {
    t_pSinkScope = this;
    t_pSink = &m_sink;
}

ScopedDiagnosticSink::~ScopedDiagnosticSink() {
    t_pSinkScope = m_pPrevious;
    t_pSink = m_pPrevious != nullptr ? &m_pPrevious->m_sink : nullptr;
}

// Only the folder goes to ResolvePath, so a missing file can still be located: "saves/a.dat" asks
// for "saves", "/a.dat" for "/" and "a.dat" for ".".
std::string DescribeFileLocation(const std::string& fileName) {
    const std::size_t slash = fileName.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string(".")
                               : slash == 0               ? std::string("/")
                                                          : fileName.substr(0, slash);
    const std::string name = slash == std::string::npos ? fileName : fileName.substr(slash + 1);
    std::string absolute;
    if (GetFileSystem().ResolvePath(folder.c_str(), absolute))
        return fileName;
    return name + " in " + absolute;
}
