/*
 * Chooses the folder to play in and prepares it: ChoosePlayFolder works down a fixed order of
 * candidates, has MakeFolders create what is missing, then copies in the installed sprite sheet or
 * brings an earlier copy up to date. Lookups and copying go through the file seam, while folders
 * are made through the PlayFolderSystem passed in. A problem with the folder ends in choice.error,
 * but trouble with the sheet only adds a line to choice.notes. The current directory is never
 * changed here; the caller gets the folder back.
 */
#include "app/PlayFolder.h"

#include "app/SheetCopy.h"
#include "app/WholeFile.h"

namespace {

bool IsSeparator(char c) {
    return c == '/' || c == '\\';
}

// "/x", and on Windows "\x" and "C:\x" as well.
bool IsAbsolute(const std::string& path) {
    return (!path.empty() && IsSeparator(path[0])) ||
           (path.size() > 2 && path[1] == ':' && IsSeparator(path[2]));
}

// A FileResult tests true on failure, so a path that cannot be looked up counts as Other, neither
// file nor folder.
FileKind GetKind(const std::string& path) {
    FileInfo info;
    if (GetFileSystem().GetPathInfo(path.c_str(), info))
        return FileKind::Other;
    return info.kind;
}
bool IsFile(const std::string& path) {
    return GetKind(path) == FileKind::Regular;
}
bool IsFolder(const std::string& path) {
    return GetKind(path) == FileKind::Directory;
}

// Makes path and every missing folder above it (as mkdir -p does).
FileResult MakeFolders(const std::string& path, PlayFolderSystem& system, bool& made) {
    // Set to true as soon as one folder is created, even if a later one fails; an existing path
    // leaves it false.
    made = false;
    if (IsFolder(path))
        return {};
    std::size_t end = 0;
    while (end != std::string::npos) {
        // Each turn extends the prefix to the next separator, and npos gives the whole path last.
        // Searching from end + 1 skips a leading slash: "/a/b" tries "/a", then "/a/b".
        end = path.find_first_of("/\\", end + 1);
        const std::string part = path.substr(0, end);
        if (part.empty() || IsFolder(part))
            continue;
        const FileResult result = system.MakeFolder(part);
        // AlreadyExists is forgiven only if a folder is there now; a plain file of that name is
        // still an error.
        if (result.error == FileError::AlreadyExists && IsFolder(part))
            continue; // made meanwhile by another start
        if (result)
            return result;
        made = true;
    }
    return {};
}

// Copies from to the new file to through a temporary file beside it, flushed to the disk
// before it is renamed into place. A sheet anybody may read, as the installed one is.
FileResult CopyFile(const std::string& from, const std::string& to) {
    std::string bytes;
    if (FileResult result = ReadWholeFile(from, bytes))
        return result;
    return ReplaceWholeFile(to, bytes, 0644);
}

} // namespace

std::string JoinPath(const std::string& folder, const std::string& name) {
    if (folder.empty() || IsSeparator(folder.back()))
        return folder + name;
    return folder + "/" + name;
}


// With request.dir set, none of the other candidates is looked at, and a relative path is
// accepted.
PlayFolderChoice ChoosePlayFolder(const PlayFolderRequest& request, PlayFolderSystem& system) {
    PlayFolderChoice choice;
    std::string folder = request.dir;
    if (folder.empty()) {
        // The empty choice.folder means stay here. Returning now also means that a sheet in the
        // current directory is neither updated nor reported.
        if (IsFile(kSpriteSheetName))
            return choice; // the current directory, as it always was
        if (!request.userFolder.empty()) {
            folder = request.userFolder;
        } else if (IsAbsolute(request.dataHome)) {
            folder = JoinPath(request.dataHome, "radozu");
        } else if (!request.home.empty()) {
            folder = JoinPath(request.home, ".local/share/radozu");
        } else {
            choice.error = "no folder to play in: KELDOVAR.DIB is not in the current directory, "
                           "and neither XDG_DATA_HOME nor HOME is set (use --dir DIR)";
            return choice;
        }
    }
    choice.folder = folder;

    // Asks the seam directly because GetKind cannot tell a missing path from one that is not a
    // folder. A missing one passes on to MakeFolders.
    if (FileInfo info;
        !GetFileSystem().GetPathInfo(folder.c_str(), info) && info.kind != FileKind::Directory) {
        choice.error = folder + " is not a folder";
        return choice;
    }
    bool made = false;
    if (FileResult result = MakeFolders(folder, system, made)) {
        choice.error =
            "cannot make the folder " + folder + ": " + GetFileSystem().DescribeError(result);
        return choice;
    }
    // The source path is stored in copied only after a successful copy, so the closing line never
    // claims a copy that failed.
    const std::string sheet = JoinPath(folder, kSpriteSheetName);
    std::string copied;
    if (!IsFile(sheet)) {
        if (request.installedSheet.empty() || !IsFile(request.installedSheet)) {
            choice.notes.push_back("no sprite sheet to copy into " + folder + ": " +
                                   (request.installedSheet.empty()
                                        ? std::string("the installed one is unknown")
                                        : request.installedSheet + " does not exist"));
        } else if (FileResult result = CopyFile(request.installedSheet, sheet)) {
            choice.notes.push_back("cannot copy " + request.installedSheet + " to " + sheet + ": " +
                                   GetFileSystem().DescribeError(result));
        } else {
            copied = request.installedSheet;
            // Recorded only once the sheet is in place, for UpdateSheetCopy to go by on later
            // starts.
            RecordSheetCopy(folder);
        }
    } else if (!request.installedSheet.empty() && IsFile(request.installedSheet)) {
        // A new version's sheet reaches a folder whose sheet is still the copy made for it.
        if (std::string line = UpdateSheetCopy(folder, request.installedSheet); !line.empty())
            choice.notes.push_back(line);
    }
    if (made || !copied.empty()) {
        std::string line = "playing in " + folder + " (";
        if (made)
            line += copied.empty() ? "made it" : "made it, with a copy of " + copied;
        else
            line += "copied " + copied + " in";
        // Goes in front of notes gathered earlier, so the folder is named before, say, a line that
        // no sheet was found.
        choice.notes.insert(choice.notes.begin(), line + ")");
    }
    return choice;
}

// The ".." stays in the result: "/usr/bin" gives "/usr/bin/../share/games/radozu/KELDOVAR.DIB".
std::string GetInstalledSheetPath(const std::string& programFolder) {
    return JoinPath(JoinPath(programFolder, "../share/games/radozu"), kSpriteSheetName);
}
