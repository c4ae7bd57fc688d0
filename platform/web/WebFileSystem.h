#pragma once
// WebFileSystem: the browser's files. Emscripten gives the program a POSIX file system in
// memory, and the play folder in it is mounted on IndexedDB; everything goes through the POSIX
// calls as on the desktop, except the two flushes, which are where a save is stored:
//  - putting a directory on the disk writes the play folder to IndexedDB: the last step of the
//    high-score save that replaces the file, after the new file has been renamed into place;
//  - putting a file on the disk writes the play folder to IndexedDB too, the last step of the
//    save that rewrites the file in place; except for a file this file system made new (the
//    replacing save's temporary file), whose flush would store the temporary file beside the
//    old table, outside the lock the page's tabs share; its folder flush follows the rename.
// So every save that reports success has been stored by the browser, whichever way it wrote,
// and a failure there is reported like a disk's.

#include "framework/PosixFileSystem.h"

#include <functional>
#include <set>
#include <string>

class WebFileSystem : public PosixFileSystem {
public:
    // Stores the play folder (IndexedDB in the page).
    using FolderFlush = std::function<FileResult(const char* folder)>;

    // folder: the mount point of the persistent play folder ("/play").
    WebFileSystem(std::string folder, FolderFlush flushFolder)
        : m_folder(std::move(folder)), m_flushFolder(std::move(flushFolder)) {}

    FileResult Open(const char* path, FileAccess access, FileCreation creation,
                    FileHandle& handle) override;
    FileResult Close(FileHandle handle) override;
    FileResult Sync(FileHandle handle) override;
    FileResult SyncDirectory(const char* path) override;

private:
    std::string m_folder;
    FolderFlush m_flushFolder;
    std::set<FileHandle> m_madeNew; // open files that were created by their open (CreateNew)
};
