#include "framework/CFile.h"

#include "framework/FileSystem.h"

#include <cassert>
#include <cerrno>
#include <fcntl.h>

namespace {

constexpr UINT kAccessMask = 0x0003;
constexpr UINT kShareMask = 0x0070;

void StoreError(CFileException* error, int osError, const char* fileName) {
    if (error == nullptr)
        return;
    error->m_cause = CFileException::OsErrorToException(osError);
    error->m_lOsError = osError;
    error->m_strFileName = fileName;
}

} // namespace

CFile::CFile(const char* fileName, UINT openFlags) {
    CFileException error;
    if (!Open(fileName, openFlags, &error))
        throw error;
}

CFile::~CFile() {
    Abort();
}

BOOL CFile::Open(const char* fileName, UINT openFlags, CFileException* error) {
    assert(!IsOpen() && "CFile::Open on a file that is already open");
    assert(fileName != nullptr && "CFile::Open needs a file name");
    FileSystem& fileSystem = GetFileSystem();

    const UINT access = openFlags & kAccessMask;
    assert(access <= modeReadWrite && "invalid access mode");
    const bool writable = access != modeRead;
    const bool truncate = (openFlags & modeCreate) && !(openFlags & modeNoTruncate);

    int flags = access == modeWrite ? O_WRONLY : access == modeReadWrite ? O_RDWR : O_RDONLY;
    if (openFlags & modeCreate)
        flags |= O_CREAT;
    if (openFlags & modeNoInherit)
        flags |= O_CLOEXEC;
    // An existing file is emptied only once the lock is held, so that an opener refused for
    // sharing cannot destroy the content of a file someone else has open. A descriptor open
    // for reading only cannot be truncated; there the emptying is left to open itself.
    if (truncate && !writable)
        flags |= O_TRUNC;

    int fd = hFileNull;
    if (int rc = fileSystem.Open(fileName, flags, 0666, fd)) {
        StoreError(error, rc, fileName);
        return FALSE;
    }

    int rc = 0;
    // Every open takes a lock, so that an exclusive opener is refused while anyone has the
    // file open and every opener is refused while someone has it open exclusively. The finer
    // modes have no exact counterpart in whole-file locks: denying reading is taken as denying
    // everything, denying writing or nothing as sharing with other such openers.
    switch (openFlags & kShareMask) {
    case shareCompat:
    case shareExclusive:
    case shareDenyRead:
        rc = fileSystem.Lock(fd, FileLockKind::Exclusive);
        break;
    default:
        rc = fileSystem.Lock(fd, FileLockKind::Shared);
        break;
    }
    if (rc == 0 && truncate && writable)
        rc = fileSystem.Truncate(fd, 0);
    if (rc != 0) {
        fileSystem.Close(fd);
        StoreError(error, rc, fileName);
        return FALSE;
    }

    m_hFile = fd;
    m_strFileName = fileName;
    return TRUE;
}

ULONGLONG CFile::GetLength() const {
    assert(IsOpen() && "CFile::GetLength on a closed file");
    std::uint64_t size = 0;
    if (int rc = GetFileSystem().GetSize(m_hFile, size))
        ThrowOsError(rc);
    return size;
}

UINT CFile::Read(void* buffer, UINT count) {
    assert(IsOpen() && "CFile::Read on a closed file");
    assert((buffer != nullptr || count == 0) && "CFile::Read needs a buffer");
    FileSystem& fileSystem = GetFileSystem();
    BYTE* out = static_cast<BYTE*>(buffer);
    UINT total = 0;
    // One read request may come back short (a pipe, a signal, a network file); keep reading
    // until the request is met or the file ends.
    while (total < count) {
        std::size_t done = 0;
        if (int rc = fileSystem.Read(m_hFile, out + total, count - total, done))
            ThrowOsError(rc);
        if (done == 0)
            break;
        total += UINT(done);
    }
    return total;
}

void CFile::Write(const void* buffer, UINT count) {
    assert(IsOpen() && "CFile::Write on a closed file");
    assert((buffer != nullptr || count == 0) && "CFile::Write needs a buffer");
    FileSystem& fileSystem = GetFileSystem();
    const BYTE* in = static_cast<const BYTE*>(buffer);
    UINT total = 0;
    while (total < count) {
        std::size_t done = 0;
        if (int rc = fileSystem.Write(m_hFile, in + total, count - total, done))
            ThrowOsError(rc);
        // A write that takes nothing and reports nothing means there is no room left.
        if (done == 0)
            ThrowOsError(ENOSPC);
        total += UINT(done);
    }
}

void CFile::Flush() {
    assert(IsOpen() && "CFile::Flush on a closed file");
    if (int rc = GetFileSystem().Sync(m_hFile))
        ThrowOsError(rc);
}

void CFile::Close() {
    if (!IsOpen())
        return;
    int fd = m_hFile;
    m_hFile = hFileNull;
    if (int rc = GetFileSystem().Close(fd))
        ThrowOsError(rc);
}

void CFile::Abort() {
    if (!IsOpen())
        return;
    int fd = m_hFile;
    m_hFile = hFileNull;
    GetFileSystem().Close(fd);
}

CString CFile::GetFileName() const {
    const std::string& path = m_strFileName.Str();
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? m_strFileName : CString(path.substr(slash + 1));
}

void CFile::ThrowOsError(int error) const {
    CFileException::ThrowOsError(error, m_strFileName);
}
