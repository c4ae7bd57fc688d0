// radozu.exe: the native Windows program. The Windows backend, and the program's application
// object started on it with the program's resources and the command line as the system keeps it
// (in UTF-16, handed to the program as code page 932 like every other text).
//
// Before the game starts, the program chooses the folder it plays in (app/PlayFolder.h,
// platform/win32/Win32PlayFolder.h): the current folder when it holds KELDOVAR.DIB (the unpacked
// zip), --dir DIR when given, otherwise the player's own Saved Games\radozu, made on the first
// start with the installed sheet copied in. A GUI program has no console: --help, --version, a
// refused option and a folder that cannot be had are said in a message box.
//
// RADOZU_TRACE=<file> makes the backend log timestamps of its events (start, paints, ticks,
// input, beeps, boxes) for the driving and measuring scripts; the game itself knows nothing of it.

#include "app/AppResources.h"
#include "app/CTobrell01App.h"
#include "app/ProgramOptions.h"
#include "framework/Cp932.h"
#include "platform/win32/Win32Backend.h"
#include "platform/win32/Win32Native.h"
#include "platform/win32/Win32PlayFolder.h"
#include "platform/win32/Win32Text.h"
#include "platform/win32/Win32Trace.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr unsigned kBoxInformation = 0x40; // MB_OK | MB_ICONINFORMATION
constexpr unsigned kBoxExclamation = 0x30; // MB_OK | MB_ICONEXCLAMATION

void SayInBox(const std::string& utf8, unsigned type) {
    Win32Native::ShowMessageBox(nullptr, WidenText(Utf8ToCp932(utf8)), L"radozu", type);
}

} // namespace

int main() {
    Win32Trace trace(Win32Native::GetEnvironment(L"RADOZU_TRACE"));
    trace.Write("start");
    std::vector<std::string> given;
    for (const std::wstring& arg : Win32Native::GetArguments())
        given.push_back(std::string(NarrowText(arg).View()));
    const ProgramOptions options = ParseProgramOptions(given);
    switch (options.action) {
    case ProgramOptions::Action::ShowHelp:
        SayInBox(GetUsageText("radozu"), kBoxInformation);
        return EXIT_SUCCESS;
    case ProgramOptions::Action::ShowVersion:
        SayInBox(GetVersionText(), kBoxInformation);
        return EXIT_SUCCESS;
    case ProgramOptions::Action::Refuse:
        trace.Write("refused", options.error);
        SayInBox(options.error + "\n\n" + GetUsageText("radozu"), kBoxExclamation);
        return 2;
    case ProgramOptions::Action::Play:
        break;
    }

    Win32PlayFolderSystem folders;
    const PlayFolderChoice choice =
        ChoosePlayFolder(GetWin32PlayFolderRequest(options.dir), folders);
    for (const std::string& note : choice.notes) {
        std::fprintf(stderr, "radozu: %s\n", Cp932ToUtf8(note).c_str());
        trace.Write("note", Cp932ToUtf8(note));
    }
    std::string error = choice.error;
    if (error.empty() && !choice.folder.empty())
        EnterPlayFolder(choice.folder, error);
    if (!error.empty()) {
        std::fprintf(stderr, "radozu: %s\n", Cp932ToUtf8(error).c_str());
        trace.Write("exit", "no play folder");
        SayInBox(Cp932ToUtf8(error), kBoxExclamation);
        return EXIT_FAILURE;
    }
    trace.Write("play-folder", Cp932ToUtf8(choice.folder));

    Win32Backend backend;
    if (!backend.IsUsable())
        return EXIT_FAILURE;
    backend.SetTrace(&trace);
    if (!theApp.Start(backend, GetAppResources(), options.args,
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
