#pragma once
// Diagnostics: the few lines the program writes for a person reading standard error, when a file
// it needs at start-up cannot be used and the box alone cannot say why. There is no log; each
// such failure is one line. A test or a fuzz target may take the lines for itself.

#include <functional>
#include <string>

// Writes line (without its line break) to standard error, or gives it to the sink in place.
void WriteDiagnosticLine(const std::string& line);

// Sends the diagnostic lines of this thread to sink for the object's lifetime. Scopes nest.
class ScopedDiagnosticSink {
public:
    using Sink = std::function<void(const std::string&)>;
    explicit ScopedDiagnosticSink(Sink sink);
    ~ScopedDiagnosticSink();
    ScopedDiagnosticSink(const ScopedDiagnosticSink&) = delete;
    ScopedDiagnosticSink& operator=(const ScopedDiagnosticSink&) = delete;

private:
    Sink m_sink;
    ScopedDiagnosticSink* m_pPrevious;
};

// "<name> in <absolute folder>" for a file name relative to the current directory (or absolute),
// the folder found through the file system seam; the name alone when the folder cannot be known.
std::string DescribeFileLocation(const std::string& fileName);
