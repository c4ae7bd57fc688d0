#pragma once
// FaultInjectingFileSystem: a FileSystem for tests that passes every operation on to another
// one, counts the operations (all together and by kind, numbered from 1) and makes chosen
// ones fail with a chosen errno. A failed operation is not passed on, except close, which is
// passed on and then reported failed, because a descriptor is released even by a failed close.
//
// Typical use: run a step once to count its operations, then run it again failing operation
// 1, 2, ... in turn and check that every outcome is sound.

#include "framework/FileSystem.h"

#include <array>
#include <vector>

class FaultInjectingFileSystem : public FileSystem {
public:
    // How long an armed fault lasts once it has struck.
    enum class Persistence { Once, FromThenOn };

    explicit FaultInjectingFileSystem(FileSystem& inner);

    // Fails the n-th operation from now on (counted over all kinds) with error.
    void FailOperation(std::size_t n, int error, Persistence persistence = Persistence::Once);
    // Fails the n-th operation of kind, counted from now on, with error.
    void FailOperation(FileOperation kind, std::size_t n, int error,
                       Persistence persistence = Persistence::Once);
    // Disarms the fault and restarts the counts and the log.
    void Reset();

    std::size_t GetOperationCount() const { return m_log.size(); }
    std::size_t GetOperationCount(FileOperation kind) const;
    // Every operation since the last Reset, in order.
    const std::vector<FileOperation>& GetLog() const { return m_log; }
    // How many operations the armed fault has failed so far.
    std::size_t GetFailureCount() const { return m_nFailures; }

    int Open(const char* path, int flags, unsigned mode, int& fd) override;
    int Read(int fd, void* buffer, std::size_t count, std::size_t& done) override;
    int Write(int fd, const void* buffer, std::size_t count, std::size_t& done) override;
    int Close(int fd) override;
    int GetSize(int fd, std::uint64_t& size) override;
    int Lock(int fd, FileLockKind kind) override;
    int Truncate(int fd, std::uint64_t length) override;
    int Sync(int fd) override;
    int GetMode(const char* path, unsigned& mode) override;
    int SetMode(int fd, unsigned mode) override;
    int Rename(const char* from, const char* to) override;
    int Unlink(const char* path) override;
    int ResolvePath(const char* path, std::string& resolved) override;
    int SyncDirectory(const char* path) override;

private:
    // Counts one operation of kind; returns the errno to fail it with, or 0 to pass it on.
    int CountOperation(FileOperation kind);

    FileSystem& m_inner;
    std::vector<FileOperation> m_log;
    std::array<std::size_t, kFileOperationCount> m_aCounts{};
    bool m_bArmed = false;
    bool m_bAnyKind = true;
    FileOperation m_faultKind = FileOperation::Open;
    std::size_t m_nFaultAt = 0;
    int m_nFaultError = 0;
    Persistence m_persistence = Persistence::Once;
    std::size_t m_nFailures = 0;
};
