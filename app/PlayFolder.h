#pragma once
// PlayFolder: which folder the game plays in, so that a game started from a desktop menu finds
// its sprite sheet and the same high-score table every time. The game itself opens its two
// files in the current directory; the backend's main changes to the folder chosen here before
// the program starts.
//
//   - --dir DIR: that folder, made when missing;
//   - otherwise the current directory when it holds KELDOVAR.DIB (a folder prepared by hand,
//     by play.sh or by a test plays exactly as it always has);
//   - otherwise the player's own folder: the one the system names for it where it names one
//     (on Windows Saved Games\radozu), else XDG_DATA_HOME/radozu, or HOME/.local/share/radozu
//     when XDG_DATA_HOME is unset, empty or relative.
// A chosen folder without a sprite sheet gets a copy of the installed one; a folder or a copy
// that had to be made is told in one line, since the player did not ask for either. A copy the
// program made and the player never changed is replaced by a newly installed sheet that differs
// (app/SheetCopy.h), told in one line too; a sheet the player put there is never touched.
//
// The system's part (making a folder, the environment, where the program is installed) is
// passed in, so that each backend gives its own and the choice is the same everywhere. The
// sheet is copied into a temporary file that is renamed into place, so an interrupted first
// start never leaves half a sheet behind.

#include "framework/FileSystem.h"

#include <string>
#include <vector>

// The one file operation the file seam (framework/FileSystem.h) has no call for, given by the
// system's main; everything else (looking at files, the copy of the sheet) goes through the seam.
class PlayFolderSystem {
public:
    virtual ~PlayFolderSystem() = default;
    // Makes one folder whose parent exists; AlreadyExists when something is there already.
    virtual FileResult MakeFolder(const std::string& path) = 0;
};

struct PlayFolderRequest {
    std::string dir;            // --dir, or empty
    std::string userFolder;     // the player's own folder as the system names it, or empty
    std::string dataHome;       // XDG_DATA_HOME, or empty when unset
    std::string home;           // HOME, or empty when unset
    std::string installedSheet; // the sprite sheet the program was installed with, or empty
};

struct PlayFolderChoice {
    // The folder to change to; empty for the current directory.
    std::string folder;
    // Lines for the player on standard error (what was made or could not be found).
    std::vector<std::string> notes;
    // When not empty the game cannot be given a folder, and this says why; the program ends.
    std::string error;
};

// The sheet's name in every play folder.
inline constexpr const char* kSpriteSheetName = "KELDOVAR.DIB";

// folder and name with one separator between them (none after an empty folder).
std::string JoinPath(const std::string& folder, const std::string& name);

PlayFolderChoice ChoosePlayFolder(const PlayFolderRequest& request, PlayFolderSystem& system);

// The installed sprite sheet for a program whose executable lies in programFolder:
// programFolder/../share/games/radozu/KELDOVAR.DIB, so that a relocated install and a package
// both find theirs. Not share/radozu: with the prefix ~/.local that is the player's own folder,
// and a sheet installed there would be the player's, which removing the install deletes.
std::string GetInstalledSheetPath(const std::string& programFolder);
