#pragma once
// WebFileSystem: the browser's files. Emscripten gives the program a POSIX file system in
// memory, and the play folder in it is mounted on IndexedDB; everything goes through the POSIX
// calls as on the desktop, except that putting a directory on the disk means writing the play
// folder to IndexedDB. That is the last step of the high-score save, so a save counts as done
// only once the browser has stored it, and a failure there is reported like a disk's.

#include "framework/PosixFileSystem.h"

#include <string>

class WebFileSystem : public PosixFileSystem {
public:
    // folder: the mount point of the persistent play folder ("/play").
    explicit WebFileSystem(std::string folder) : m_folder(std::move(folder)) {}

    int SyncDirectory(const char* path) override;

private:
    std::string m_folder;
};
