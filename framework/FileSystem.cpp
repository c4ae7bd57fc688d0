/*
 * Chooses the file system that calls on the current thread reach, and names the operations for
 * messages. A thread-local pointer holds the override: ScopedFileSystem replaces it and later puts
 * the old value back, while GetFileSystem reads it at each call.
 */
#include "framework/FileSystem.h"

namespace {

// Null means no override. A new thread starts with null, even when its creator is inside a scope.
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
    case FileOperation::Seek:
        return "seek";
    case FileOperation::Close:
        return "close";
    case FileOperation::GetInfo:
        return "get info";
    case FileOperation::GetPathInfo:
        return "get path info";
    case FileOperation::Lock:
        return "lock";
    case FileOperation::Truncate:
        return "truncate";
    case FileOperation::Sync:
        return "sync";
    case FileOperation::SetMode:
        return "set mode";
    case FileOperation::SetOwner:
        return "set owner";
    case FileOperation::Rename:
        return "rename";
    case FileOperation::Unlink:
        return "unlink";
    case FileOperation::ResolvePath:
        return "resolve path";
    case FileOperation::SyncDirectory:
        return "sync directory";
    case FileOperation::ListDirectory:
        return "list directory";
    case FileOperation::GetAttributes:
        return "get attributes";
    case FileOperation::SetAttributes:
        return "set attributes";
    }
    // Reached only by a value that is none of the enumerators.
    return "?";
}

FileSystem& GetFileSystem() {
    if (t_pCurrentFileSystem != nullptr)
        return *t_pCurrentFileSystem;
    return GetSystemFileSystem();
}

// Only the address is kept, so fileSystem must outlive the scope.
ScopedFileSystem::ScopedFileSystem(FileSystem& fileSystem) : m_pPrevious(t_pCurrentFileSystem) {
    t_pCurrentFileSystem = &fileSystem;
}

ScopedFileSystem::~ScopedFileSystem() {
    // Correct only if scopes end in reverse order, on the thread that made them.
    t_pCurrentFileSystem = m_pPrevious;
}
