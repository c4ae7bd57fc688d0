#include "platform/win32/Win32PlayFolder.h"

#include "platform/win32/Win32FileSystem.h"
#include "platform/win32/Win32Native.h"
#include "platform/win32/Win32NativeFiles.h"
#include "platform/win32/Win32Text.h"

namespace {

// The program's paths are code page 932 (the game opens its files by such names). A folder whose
// name that code page cannot hold (a profile under a name in another script) is taken by its
// short name, which is plain ASCII; empty when there is none either.
std::string ProgramPathOf(const std::wstring& path) {
    if (path.empty())
        return std::string();
    if (MeasureNarrowText(path).has_value())
        return std::string(NarrowText(path).View());
    const std::wstring shortPath = Win32Native::GetShortNativePath(path);
    if (!shortPath.empty() && MeasureNarrowText(shortPath).has_value())
        return std::string(NarrowText(shortPath).View());
    return std::string();
}

} // namespace

FileResult Win32PlayFolderSystem::MakeFolder(const std::string& path) {
    return ResultOfNativeStatus(Win32Native::MakeNativeFolder(WidenText(path)));
}

PlayFolderRequest GetWin32PlayFolderRequest(const std::string& dir) {
    PlayFolderRequest request;
    request.dir = dir;
    bool savedGames = false;
    const std::string games = ProgramPathOf(Win32Native::GetPlayerGamesFolder(savedGames));
    if (!games.empty())
        request.userFolder = games + "\\radozu";
    const std::string program = ProgramPathOf(Win32Native::GetProgramFolder());
    if (!program.empty())
        request.installedSheet = program + "\\" + kSpriteSheetName;
    return request;
}

bool EnterPlayFolder(const std::string& folder, std::string& error) {
    const Win32Native::FileStatus status = Win32Native::SetCurrentNativeFolder(WidenText(folder));
    if (!status)
        return true;
    error = "cannot change to " + folder + ": " + Win32Native::DescribeNativeError(status.code);
    return false;
}
