#pragma once
// FaultInjectingFileSystem: a FileSystem for tests that passes every operation on to another
// one, counts the operations (all together and by kind, numbered from 1) and makes chosen
// ones fail with a chosen result. A failed operation is not passed on, except close, which is
// passed on and then reported failed, because a handle is released even by a failed close.
//
// Typical use: run a step once to count its operations, then run it again failing operation
// 1, 2, ... in turn and check that every outcome is sound.

#include "framework/FileSystem.h"

#include <array>
#include <functional>
#include <vector>

class FaultInjectingFileSystem : public FileSystem {
public:
    // How long an armed fault lasts once it has struck.
    enum class Persistence { Once, FromThenOn };

    explicit FaultInjectingFileSystem(FileSystem& inner);

    // Fails the n-th operation from now on (counted over all kinds) with error.
    void FailOperation(std::size_t n, FileResult error,
                       Persistence persistence = Persistence::Once);
    // Fails the n-th operation of kind, counted from now on, with error.
    void FailOperation(FileOperation kind, std::size_t n, FileResult error,
                       Persistence persistence = Persistence::Once);
    // Disarms the fault and restarts the counts and the log.
    void Reset();
    // Calls hook with the kind of every operation just before it is counted and passed on, so
    // that a test can act at a chosen moment of the code under test (another saver replacing
    // a file between an open and its lock, say). Operations the hook itself makes pass without
    // calling it again. An empty hook removes it; Reset keeps it.
    using OperationHook = std::function<void(FileOperation)>;
    void SetBeforeOperation(OperationHook hook) { m_beforeOperation = std::move(hook); }

    std::size_t GetOperationCount() const { return m_log.size(); }
    std::size_t GetOperationCount(FileOperation kind) const;
    // Every operation since the last Reset, in order.
    const std::vector<FileOperation>& GetLog() const { return m_log; }
    // How many operations the armed fault has failed so far.
    std::size_t GetFailureCount() const { return m_nFailures; }

    FileResult Open(const char* path, FileAccess access, FileCreation creation,
                    FileHandle& handle) override;
    FileResult Read(FileHandle handle, void* buffer, std::size_t count, std::size_t& done) override;
    FileResult Write(FileHandle handle, const void* buffer, std::size_t count,
                     std::size_t& done) override;
    FileResult Seek(FileHandle handle, std::uint64_t offset) override;
    FileResult Close(FileHandle handle) override;
    FileResult GetInfo(FileHandle handle, FileInfo& info) override;
    FileResult GetPathInfo(const char* path, FileInfo& info) override;
    FileResult Lock(FileHandle handle, FileLockKind kind) override;
    FileResult Truncate(FileHandle handle, std::uint64_t length) override;
    FileResult Sync(FileHandle handle) override;
    FileResult SetMode(FileHandle handle, unsigned mode) override;
    FileResult SetOwner(FileHandle handle, std::uint32_t owner, std::uint32_t group) override;
    FileResult Rename(const char* from, const char* to) override;
    FileResult Unlink(const char* path) override;
    FileResult ResolvePath(const char* path, std::string& resolved) override;
    FileResult SyncDirectory(const char* path) override;
    FileResult ListDirectory(const char* path, std::vector<std::string>& names) override;
    FileResult GetAttributes(const char* path, std::vector<FileAttribute>& attributes) override;
    FileResult SetAttributes(FileHandle handle,
                             const std::vector<FileAttribute>& attributes) override;

    // Passed on uncounted: they touch no file.
    std::uint32_t GetProcessId() override { return m_inner.GetProcessId(); }
    std::string GetProfileDirectory() override { return m_inner.GetProfileDirectory(); }
    std::string DescribeError(const FileResult& result) override {
        return m_inner.DescribeError(result);
    }

private:
    // Counts one operation of kind; returns the failure to report, or success to pass it on.
    FileResult CountOperation(FileOperation kind);

    FileSystem& m_inner;
    std::vector<FileOperation> m_log;
    std::array<std::size_t, kFileOperationCount> m_aCounts{};
    bool m_bArmed = false;
    bool m_bAnyKind = true;
    FileOperation m_faultKind = FileOperation::Open;
    std::size_t m_nFaultAt = 0;
    FileResult m_faultError;
    Persistence m_persistence = Persistence::Once;
    std::size_t m_nFailures = 0;
    OperationHook m_beforeOperation;
    bool m_bInHook = false;
};
