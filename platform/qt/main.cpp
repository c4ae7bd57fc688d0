// radozu: the desktop program. Qt's application object, the Qt backend, and the program's
// application object started on them with the program's resources and command line.
//
// RADOZU_TRACE=<file> makes the backend log timestamps of its events (start, paints, ticks,
// input, beeps, boxes) for the measuring script; the game itself knows nothing of it.

#include "app/AppResources.h"
#include "app/CTobrell01App.h"
#include "platform/qt/QtBackend.h"
#include "platform/qt/QtTrace.h"

#include <QApplication>

#include <cstdlib>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    QtTrace trace(std::getenv("RADOZU_TRACE"));
    trace.Write("start");
    QApplication application(argc, argv);
    QtBackend backend;
    backend.SetTrace(&trace);
    // Qt has taken its own options out of argv by now.
    std::vector<std::string> args(argv, argv + argc);
    if (!theApp.Start(backend, GetAppResources(), std::move(args))) {
        // The user has been told why (the failure box); the window was never shown.
        theApp.ExitInstance();
        trace.Write("exit", QStringLiteral("start-up failed"));
        return EXIT_FAILURE;
    }
    int code = theApp.Run();
    trace.Write("exit", QString::number(code));
    return code;
}
