/*
 * Passes file operations on to another file system, counting each one and making a chosen one
 * fail. Each operation goes through CountOperation first, which logs it and returns either success
 * or the armed error. On an error the call returns without reaching the inner file system, except
 * for Close, and the output arguments are set to empty values. FailOperation arms a fault and
 * Reset disarms it; both start the counting again, so a fault's number is relative to the moment
 * it was armed.
 */
#include "tests/support/FaultInjectingFileSystem.h"

#include <cassert>

FaultInjectingFileSystem::FaultInjectingFileSystem(FileSystem& inner) : m_inner(inner) {}

void FaultInjectingFileSystem::FailOperation(std::size_t n, FileResult error,
                                             Persistence persistence) {
    assert(n >= 1 && "operations are counted from 1");
    // A success value here would count as a failure in m_nFailures while the operation went
    // through.
    assert(error.Failed() && "a fault needs a failure to report");
    // Must come before the settings below, as it clears m_bArmed. With the counts back at zero, n
    // = 1 means the next operation.
    Reset();
    m_bArmed = true;
    m_bAnyKind = true;
    m_nFaultAt = n;
    m_faultError = error;
    m_persistence = persistence;
}

void FaultInjectingFileSystem::FailOperation(FileOperation kind, std::size_t n, FileResult error,
                                             Persistence persistence) {
    FailOperation(n, error, persistence);
    // The call above sets m_bAnyKind, so narrowing to one kind has to follow it.
    m_bAnyKind = false;
    m_faultKind = kind;
}

// Clears the log, the counts and the armed state together, since the log's size is itself the
// count over all kinds. The m_beforeOperation hook stays installed.
void FaultInjectingFileSystem::Reset() {
    m_log.clear();
    m_aCounts.fill(0);
    m_bArmed = false;
    m_nFailures = 0;
}

std::size_t FaultInjectingFileSystem::GetOperationCount(FileOperation kind) const {
    return m_aCounts[std::size_t(kind)];
}

FileResult FaultInjectingFileSystem::CountOperation(FileOperation kind) {
    // The hook may use this file system itself: m_bInHook keeps those inner calls from running it
    // again, yet they are logged and counted ahead of the operation that started it. Because the
    // counting comes after the hook, a fault armed inside it with n = 1 strikes this very
    // operation.
    if (m_beforeOperation && !m_bInHook) {
        m_bInHook = true;
        try {
            m_beforeOperation(kind);
        } catch (...) {
            // Without this a throwing hook would never run again. The operation it interrupted is
            // neither logged nor passed on.
            m_bInHook = false;
            throw;
        }
        m_bInHook = false;
    }
    m_log.push_back(kind);
    std::size_t ofKind = ++m_aCounts[std::size_t(kind)];
    if (!m_bArmed)
        return FileResult();
    if (!m_bAnyKind && kind != m_faultKind)
        return FileResult();
    // For the sequence Open, Write, Write, a fault at 2 for any kind strikes the first Write (log
    // size 2), while a fault at 2 for Write strikes the second.
    std::size_t number = m_bAnyKind ? m_log.size() : ofKind;
    // Once matches a single number, so a retry gets through; otherwise each later match fails too,
    // until Reset or a new fault.
    bool strikes = m_persistence == Persistence::Once ? number == m_nFaultAt : number >= m_nFaultAt;
    if (!strikes)
        return FileResult();
    ++m_nFailures;
    return m_faultError;
}

FileResult FaultInjectingFileSystem::Open(const char* path, FileAccess access,
                                          FileCreation creation, FileHandle& handle) {
    if (FileResult error = CountOperation(FileOperation::Open)) {
        handle = kNoFile;
        return error;
    }
    return m_inner.Open(path, access, creation, handle);
}

FileResult FaultInjectingFileSystem::Read(FileHandle handle, void* buffer, std::size_t count,
                                          std::size_t& done) {
    if (FileResult error = CountOperation(FileOperation::Read)) {
        done = 0;
        return error;
    }
    return m_inner.Read(handle, buffer, count, done);
}

FileResult FaultInjectingFileSystem::Write(FileHandle handle, const void* buffer, std::size_t count,
                                           std::size_t& done) {
    if (FileResult error = CountOperation(FileOperation::Write)) {
        // A struck write is never partial: no byte reaches the inner file system.
        done = 0;
        return error;
    }
    return m_inner.Write(handle, buffer, count, done);
}

FileResult FaultInjectingFileSystem::Seek(FileHandle handle, std::uint64_t offset) {
    if (FileResult error = CountOperation(FileOperation::Seek))
        return error;
    return m_inner.Seek(handle, offset);
}

FileResult FaultInjectingFileSystem::Close(FileHandle handle) {
    FileResult error = CountOperation(FileOperation::Close);
    // The inner handle is closed even when a fault strikes, so that an injected failure leaks no
    // open file. The injected error takes precedence over the real result.
    FileResult result = m_inner.Close(handle);
    return error ? error : result;
}

FileResult FaultInjectingFileSystem::GetInfo(FileHandle handle, FileInfo& info) {
    if (FileResult error = CountOperation(FileOperation::GetInfo)) {
        info = FileInfo();
        return error;
    }
    return m_inner.GetInfo(handle, info);
}

FileResult FaultInjectingFileSystem::GetPathInfo(const char* path, FileInfo& info) {
    if (FileResult error = CountOperation(FileOperation::GetPathInfo)) {
        info = FileInfo();
        return error;
    }
    return m_inner.GetPathInfo(path, info);
}

FileResult FaultInjectingFileSystem::Lock(FileHandle handle, FileLockKind kind) {
    // A struck lock is not taken, so the caller holds nothing to release.
    if (FileResult error = CountOperation(FileOperation::Lock))
        return error;
    return m_inner.Lock(handle, kind);
}

FileResult FaultInjectingFileSystem::Truncate(FileHandle handle, std::uint64_t length) {
    if (FileResult error = CountOperation(FileOperation::Truncate))
        return error;
    return m_inner.Truncate(handle, length);
}

FileResult FaultInjectingFileSystem::Sync(FileHandle handle) {
    if (FileResult error = CountOperation(FileOperation::Sync))
        return error;
    return m_inner.Sync(handle);
}

FileResult FaultInjectingFileSystem::SetMode(FileHandle handle, unsigned mode) {
    if (FileResult error = CountOperation(FileOperation::SetMode))
        return error;
    return m_inner.SetMode(handle, mode);
}

FileResult FaultInjectingFileSystem::SetOwner(FileHandle handle, std::uint32_t owner,
                                              std::uint32_t group) {
    if (FileResult error = CountOperation(FileOperation::SetOwner))
        return error;
    return m_inner.SetOwner(handle, owner, group);
}

FileResult FaultInjectingFileSystem::Rename(const char* from, const char* to) {
    // Failing before the inner call leaves both names as they were.
    if (FileResult error = CountOperation(FileOperation::Rename))
        return error;
    return m_inner.Rename(from, to);
}

FileResult FaultInjectingFileSystem::Unlink(const char* path) {
    if (FileResult error = CountOperation(FileOperation::Unlink))
        return error;
    return m_inner.Unlink(path);
}

FileResult FaultInjectingFileSystem::ResolvePath(const char* path, std::string& resolved) {
    if (FileResult error = CountOperation(FileOperation::ResolvePath)) {
        resolved.clear();
        return error;
    }
    return m_inner.ResolvePath(path, resolved);
}

FileResult FaultInjectingFileSystem::SyncDirectory(const char* path) {
    if (FileResult error = CountOperation(FileOperation::SyncDirectory))
        return error;
    return m_inner.SyncDirectory(path);
}

FileResult FaultInjectingFileSystem::ListDirectory(const char* path,
                                                   std::vector<std::string>& names) {
    if (FileResult error = CountOperation(FileOperation::ListDirectory)) {
        // Drops what the caller's vector held before, so that old names can't pass for a listing.
        names.clear();
        return error;
    }
    return m_inner.ListDirectory(path, names);
}

FileResult FaultInjectingFileSystem::GetAttributes(const char* path,
                                                   std::vector<FileAttribute>& attributes) {
    if (FileResult error = CountOperation(FileOperation::GetAttributes)) {
        attributes.clear();
        return error;
    }
    return m_inner.GetAttributes(path, attributes);
}

FileResult FaultInjectingFileSystem::SetAttributes(FileHandle handle,
                                                   const std::vector<FileAttribute>& attributes) {
    if (FileResult error = CountOperation(FileOperation::SetAttributes))
        return error;
    return m_inner.SetAttributes(handle, attributes);
}
