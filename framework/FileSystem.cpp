#include "framework/FileSystem.h"

#include "framework/PosixFileSystem.h"

namespace {

thread_local FileSystem* t_pCurrentFileSystem = nullptr;

} // namespace

const char* GetFileOperationName(FileOperation operation) {
    switch (operation) {
    case FileOperation::Open:
        return "open";
    case FileOperation::Read:
        return "read";
    case FileOperation::Write:
        return "write";
    case FileOperation::Close:
        return "close";
    case FileOperation::GetSize:
        return "get size";
    case FileOperation::Lock:
        return "lock";
    case FileOperation::Truncate:
        return "truncate";
    case FileOperation::Sync:
        return "sync";
    case FileOperation::GetMode:
        return "get mode";
    case FileOperation::SetMode:
        return "set mode";
    case FileOperation::Rename:
        return "rename";
    case FileOperation::Unlink:
        return "unlink";
    case FileOperation::ResolvePath:
        return "resolve path";
    case FileOperation::SyncDirectory:
        return "sync directory";
    }
    return "?";
}

FileSystem& GetFileSystem() {
    if (t_pCurrentFileSystem != nullptr)
        return *t_pCurrentFileSystem;
    return GetPosixFileSystem();
}

ScopedFileSystem::ScopedFileSystem(FileSystem& fileSystem) : m_pPrevious(t_pCurrentFileSystem) {
    t_pCurrentFileSystem = &fileSystem;
}

ScopedFileSystem::~ScopedFileSystem() {
    t_pCurrentFileSystem = m_pPrevious;
}
