// radozu: the desktop program. Qt's application object, the Qt backend, and the program's
// application object started on them with the program's resources and command line.
//
// Before Qt starts: the program's own options (--help and --version need no display), whether a
// display can be reached at all (DisplayProbe.h), and the change to the folder the game plays in
// (app/PlayFolder.h).
//
// RADOZU_TRACE=<file> makes the backend log timestamps of its events (start, paints, ticks,
// input, beeps, boxes) for the measuring script; the game itself knows nothing of it.

#include "app/AppResources.h"
#include "app/CTobrell01App.h"
#include "app/PlayFolder.h"
#include "app/ProgramOptions.h"
#include "platform/qt/DisplayProbe.h"
#include "platform/qt/PosixPlayFolderSystem.h"
#include "platform/qt/QtBackend.h"
#include "platform/qt/QtTrace.h"

#include <QApplication>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Qt's own options, which it also takes with two dashes, and whether each takes a value.
constexpr std::array<ToolkitOption, 15> kQtOptions{{
    {"platform", true},
    {"platformpluginpath", true},
    {"platformtheme", true},
    {"plugin", true},
    {"qwindowgeometry", true},
    {"qwindowicon", true},
    {"qwindowtitle", true},
    {"reverse", false},
    {"session", true},
    {"display", true},
    {"geometry", true},
    {"style", true},
    {"stylesheet", true},
    {"widgetcount", false},
    {"nograb", false},
}};

std::string ProgramName(const char* argv0) {
    std::string name = argv0 != nullptr && *argv0 ? argv0 : "radozu";
    return name.substr(name.find_last_of('/') + 1);
}

} // namespace

int main(int argc, char** argv) {
    QtTrace trace(std::getenv("RADOZU_TRACE"));
    trace.Write("start");

    const std::vector<std::string> given(argv, argv + argc);
    const ProgramOptions options = ParseProgramOptions(given, kQtOptions);
    const std::string program = ProgramName(argc > 0 ? argv[0] : nullptr);
    switch (options.action) {
    case ProgramOptions::Action::ShowHelp:
        std::fputs(GetUsageText(program).c_str(), stdout);
        return std::fflush(stdout) == 0 ? EXIT_SUCCESS : EXIT_FAILURE;
    case ProgramOptions::Action::ShowVersion:
        std::fputs(GetVersionText().c_str(), stdout);
        return std::fflush(stdout) == 0 ? EXIT_SUCCESS : EXIT_FAILURE;
    case ProgramOptions::Action::Refuse:
        std::fprintf(stderr, "%s: %s\n%s", program.c_str(), options.error.c_str(),
                     GetUsageText(program).c_str());
        return 2;
    case ProgramOptions::Action::Play:
        break;
    }

    // Nothing is made before it is known that the window can be shown.
    DisplayProbe display(options.args);
    if (!display.GetProblem().empty()) {
        std::fprintf(stderr, "%s: no display: %s\n", program.c_str(), display.GetProblem().c_str());
        return EXIT_FAILURE;
    }
    PosixPlayFolderSystem folders;
    const PlayFolderChoice choice =
        ChoosePlayFolder(GetPlayFolderRequest(options.dir, argc > 0 ? argv[0] : nullptr), folders);
    for (const std::string& note : choice.notes)
        std::fprintf(stderr, "%s: %s\n", program.c_str(), note.c_str());
    if (!choice.error.empty()) {
        std::fprintf(stderr, "%s: %s\n", program.c_str(), choice.error.c_str());
        return EXIT_FAILURE;
    }
    if (!choice.folder.empty() && ::chdir(choice.folder.c_str()) != 0) {
        std::fprintf(stderr, "%s: cannot change to %s: %s\n", program.c_str(),
                     choice.folder.c_str(), std::strerror(errno));
        return EXIT_FAILURE;
    }

    // Qt gets the command line without the program's own options and takes its own out.
    std::vector<std::string> rest = options.args;
    std::vector<char*> qtArgv;
    for (std::string& arg : rest)
        qtArgv.push_back(arg.data());
    qtArgv.push_back(nullptr);
    int qtArgc = int(rest.size());
    QApplication application(qtArgc, qtArgv.data());
    display.Release();
    // The desktop entry's name: a Wayland compositor matches the window to its entry (and its
    // icon) by it, as an X11 desktop does by the window class (StartupWMClass=radozu).
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.radozu.radozu"));
    QtBackend backend;
    backend.SetTrace(&trace);
    std::vector<std::string> args(qtArgv.data(), qtArgv.data() + qtArgc);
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
