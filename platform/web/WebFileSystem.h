#pragma once
// WebFileSystem: the browser's files. Emscripten gives the program a POSIX file system in
// memory, and the play folder in it is mounted on IndexedDB; everything goes through the POSIX
// calls as on the desktop, except the two flushes. Putting a directory on the disk means
// writing the play folder to IndexedDB: that is the last step of the high-score save, after the
// new file has been renamed into place, so a save counts as done only once the browser has
// stored it, and a failure there is reported like a disk's. Putting one file on the disk does
// nothing of its own: Emscripten would write the whole folder to IndexedDB there too, with the
// save's temporary file beside the old table, outside the lock the page's tabs share.

#include "framework/PosixFileSystem.h"

#include <string>

class WebFileSystem : public PosixFileSystem {
public:
    // folder: the mount point of the persistent play folder ("/play").
    explicit WebFileSystem(std::string folder) : m_folder(std::move(folder)) {}

    FileResult Sync(FileHandle handle) override;
    FileResult SyncDirectory(const char* path) override;

private:
    std::string m_folder;
};
