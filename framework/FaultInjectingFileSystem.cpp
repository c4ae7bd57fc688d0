/*
 * Forwards file operations to an inner file system and makes chosen ones fail with a given errno.
 * Each operation first calls CountOperation, which logs it and returns either 0, to go on, or the
 * error to report. FailOperation arms one fault at a time and restarts the counting. Operations
 * are counted even with no fault armed, so a caller can measure a run first and then repeat it
 * with a fault at each position.
 */
#include "framework/FaultInjectingFileSystem.h"

#include <cassert>

FaultInjectingFileSystem::FaultInjectingFileSystem(FileSystem& inner) : m_inner(inner) {}

// Counting restarts here, so n is relative to this call. The error must be nonzero because 0 means
// success to the callers of CountOperation.
void FaultInjectingFileSystem::FailOperation(std::size_t n, int error, Persistence persistence) {
    assert(n >= 1 && "operations are counted from 1");
    assert(error != 0 && "a fault needs a nonzero errno");
    // Reset also disarms, so it has to come before the fields are set.
    Reset();
    m_bArmed = true;
    m_bAnyKind = true;
    m_nFaultAt = n;
    m_nFaultError = error;
    m_persistence = persistence;
}

// Here n counts only operations of the given kind. The general overload runs first because it sets
// m_bAnyKind, which is then narrowed.
void FaultInjectingFileSystem::FailOperation(FileOperation kind, std::size_t n, int error,
                                             Persistence persistence) {
    FailOperation(n, error, persistence);
    m_bAnyKind = false;
    m_faultKind = kind;
}

// The position, error and kind of the old fault stay behind, but they are not read while m_bArmed
// is false.
void FaultInjectingFileSystem::Reset() {
    m_log.clear();
    m_aCounts.fill(0);
    m_bArmed = false;
    m_nFailures = 0;
}

std::size_t FaultInjectingFileSystem::GetOperationCount(FileOperation kind) const {
    return m_aCounts[std::size_t(kind)];
}

int FaultInjectingFileSystem::CountOperation(FileOperation kind) {
    m_log.push_back(kind);
    // An operation is counted before the fault is decided, so one that is made to fail appears in
    // the log and the counts too.
    std::size_t ofKind = ++m_aCounts[std::size_t(kind)];
    if (!m_bArmed)
        return 0;
    if (!m_bAnyKind && kind != m_faultKind)
        return 0;
    // After Open, Read, Read the second Read is number 2 among reads but number 3 overall, so
    // either n = 2 for Read or n = 3 for any kind strikes it.
    std::size_t number = m_bAnyKind ? m_log.size() : ofKind;
    // With n = 2, Once fails the second operation alone; otherwise the second and all later
    // matching ones fail until the next Reset.
    bool strikes = m_persistence == Persistence::Once ? number == m_nFaultAt : number >= m_nFaultAt;
    if (!strikes)
        return 0;
    ++m_nFailures;
    return m_nFaultError;
}

int FaultInjectingFileSystem::Open(const char* path, int flags, unsigned mode, int& fd) {
    if (int error = CountOperation(FileOperation::Open)) {
        // The inner file system is not called, so nothing is opened or created and the caller gets
        // no usable descriptor.
        fd = -1;
        return error;
    }
    return m_inner.Open(path, flags, mode, fd);
}

int FaultInjectingFileSystem::Read(int fd, void* buffer, std::size_t count, std::size_t& done) {
    if (int error = CountOperation(FileOperation::Read)) {
        done = 0;
        return error;
    }
    return m_inner.Read(fd, buffer, count, done);
}

int FaultInjectingFileSystem::Write(int fd, const void* buffer, std::size_t count,
                                    std::size_t& done) {
    if (int error = CountOperation(FileOperation::Write)) {
        // An injected failure writes no bytes at all; it does not imitate a partial write.
        done = 0;
        return error;
    }
    return m_inner.Write(fd, buffer, count, done);
}

int FaultInjectingFileSystem::Close(int fd) {
    int error = CountOperation(FileOperation::Close);
    // The inner Close runs even when the fault strikes, or the descriptor would leak. The injected
    // error takes precedence over the inner result.
    int result = m_inner.Close(fd);
    return error != 0 ? error : result;
}

int FaultInjectingFileSystem::GetSize(int fd, std::uint64_t& size) {
    if (int error = CountOperation(FileOperation::GetSize)) {
        size = 0;
        return error;
    }
    return m_inner.GetSize(fd, size);
}

int FaultInjectingFileSystem::Lock(int fd, FileLockKind kind) {
    if (int error = CountOperation(FileOperation::Lock))
        return error;
    return m_inner.Lock(fd, kind);
}

int FaultInjectingFileSystem::Truncate(int fd, std::uint64_t length) {
    if (int error = CountOperation(FileOperation::Truncate))
        return error;
    return m_inner.Truncate(fd, length);
}

int FaultInjectingFileSystem::Sync(int fd) {
    if (int error = CountOperation(FileOperation::Sync))
        return error;
    return m_inner.Sync(fd);
}

int FaultInjectingFileSystem::GetMode(const char* path, unsigned& mode) {
    if (int error = CountOperation(FileOperation::GetMode)) {
        mode = 0;
        return error;
    }
    return m_inner.GetMode(path, mode);
}

int FaultInjectingFileSystem::SetMode(int fd, unsigned mode) {
    if (int error = CountOperation(FileOperation::SetMode))
        return error;
    return m_inner.SetMode(fd, mode);
}

int FaultInjectingFileSystem::Rename(const char* from, const char* to) {
    // A failed rename leaves both paths as they were, since the inner call is skipped.
    if (int error = CountOperation(FileOperation::Rename))
        return error;
    return m_inner.Rename(from, to);
}

int FaultInjectingFileSystem::Unlink(const char* path) {
    if (int error = CountOperation(FileOperation::Unlink))
        return error;
    return m_inner.Unlink(path);
}

int FaultInjectingFileSystem::ResolvePath(const char* path, std::string& resolved) {
    if (int error = CountOperation(FileOperation::ResolvePath)) {
        // Clearing the output keeps an earlier value from passing for a resolved path.
        resolved.clear();
        return error;
    }
    return m_inner.ResolvePath(path, resolved);
}

int FaultInjectingFileSystem::SyncDirectory(const char* path) {
    if (int error = CountOperation(FileOperation::SyncDirectory))
        return error;
    return m_inner.SyncDirectory(path);
}
