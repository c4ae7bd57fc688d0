#include "platform/web/WebFileSystem.h"

#include "platform/web/WebPage.h"

#include <string_view>

FileResult WebFileSystem::Sync(FileHandle) {
    // The file's bytes are in the page's memory already; the folder goes to IndexedDB whole at
    // the directory flush that ends the save.
    return FileResult();
}

FileResult WebFileSystem::SyncDirectory(const char* path) {
    const std::string_view dir(path != nullptr ? path : "");
    const bool inFolder = dir == m_folder || (dir.size() > m_folder.size() &&
                                              dir.substr(0, m_folder.size()) == m_folder &&
                                              dir[m_folder.size()] == '/');
    // Outside the play folder there is only memory, which has nothing to put anywhere.
    if (!inFolder)
        return FileResult();
    return WebPage::FlushPlayFolder(m_folder.c_str());
}
