// radozu.exe: the native Windows program. The Windows backend, and the program's application
// object started on it with the program's resources and the command line as the system keeps it
// (in UTF-16, handed to the program as code page 932 like every other text).
//
// RADOZU_TRACE=<file> makes the backend log timestamps of its events (start, paints, ticks,
// input, beeps, boxes) for the driving and measuring scripts; the game itself knows nothing of it.

#include "app/AppResources.h"
#include "app/CTobrell01App.h"
#include "platform/win32/Win32Backend.h"
#include "platform/win32/Win32Native.h"
#include "platform/win32/Win32Text.h"
#include "platform/win32/Win32Trace.h"

#include <cstdlib>
#include <string>
#include <vector>

int main() {
    Win32Trace trace(Win32Native::GetEnvironment(L"RADOZU_TRACE"));
    trace.Write("start");
    Win32Backend backend;
    if (!backend.IsUsable())
        return EXIT_FAILURE;
    backend.SetTrace(&trace);
    std::vector<std::string> args;
    for (const std::wstring& arg : Win32Native::GetArguments())
        args.push_back(std::string(NarrowText(arg).View()));
    if (!theApp.Start(backend, GetAppResources(), std::move(args),
                      Win32Native::GetStartupShowCommand())) {
        // The user has been told why (the failure box); the window was never shown.
        theApp.ExitInstance();
        trace.Write("exit", "start-up failed");
        return EXIT_FAILURE;
    }
    int code = theApp.Run();
    trace.Write("exit", std::to_string(code));
    return code;
}
