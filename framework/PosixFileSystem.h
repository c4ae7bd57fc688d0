#pragma once
// PosixFileSystem: the real file system, each operation one system call (retried when a signal
// interrupts it), its errno returned unchanged.

#include "framework/FileSystem.h"

class PosixFileSystem : public FileSystem {
public:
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
};

// The process's one real file system (it holds no state).
PosixFileSystem& GetPosixFileSystem();
