#pragma once
// PosixPlayFolderSystem: what the play folder needs of a POSIX system beyond the file seam:
// making a folder, and where the running program's executable lies. Plain POSIX, no Qt: the
// desktop program's main uses it before Qt starts, so that a bad --dir is told in one line of
// its own.

#include "app/PlayFolder.h"

class PosixPlayFolderSystem : public PlayFolderSystem {
public:
    FileResult MakeFolder(const std::string& path) override;
};

// The folder of the running executable (from /proc/self/exe, else from argv0 when it holds a
// '/'), or empty when it cannot be known.
std::string GetExecutableFolder(const char* argv0);

// The request from the environment (XDG_DATA_HOME, HOME) and the installed sheet beside the
// executable, with dir from --dir.
PlayFolderRequest GetPlayFolderRequest(const std::string& dir, const char* argv0);
