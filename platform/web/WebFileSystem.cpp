#include "platform/web/WebFileSystem.h"

#include <string_view>

FileResult WebFileSystem::Open(const char* path, FileAccess access, FileCreation creation,
                               FileHandle& handle) {
    const FileResult result = PosixFileSystem::Open(path, access, creation, handle);
    if (!result && creation == FileCreation::CreateNew)
        m_madeNew.insert(handle);
    return result;
}

FileResult WebFileSystem::Close(FileHandle handle) {
    m_madeNew.erase(handle);
    return PosixFileSystem::Close(handle);
}

FileResult WebFileSystem::Sync(FileHandle handle) {
    // A temporary file's bytes are in the page's memory already; the folder goes to IndexedDB
    // whole at the directory flush that ends the replacement. A file rewritten in place has no
    // such step after it: its own flush is where the save is stored.
    if (m_madeNew.count(handle) != 0)
        return FileResult();
    return m_flushFolder(m_folder.c_str());
}

FileResult WebFileSystem::SyncDirectory(const char* path) {
    const std::string_view dir(path != nullptr ? path : "");
    const bool inFolder = dir == m_folder || (dir.size() > m_folder.size() &&
                                              dir.substr(0, m_folder.size()) == m_folder &&
                                              dir[m_folder.size()] == '/');
    // Outside the play folder there is only memory, which has nothing to put anywhere.
    if (!inFolder)
        return FileResult();
    return m_flushFolder(m_folder.c_str());
}
