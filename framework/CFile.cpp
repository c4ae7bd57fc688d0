#include "framework/CFile.h"

#include "framework/FileSystem.h"

#include <cassert>

namespace {

constexpr UINT kAccessMask = 0x0003;
constexpr UINT kShareMask = 0x0070;

void StoreError(CFileException* error, const FileResult& failure, const char* fileName) {
    if (error == nullptr)
        return;
    error->m_cause = CFileException::CauseOf(failure.error);
    error->m_lOsError = LONG(failure.osError);
    error->m_strFileName = fileName;
    error->m_failure = failure;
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

    const FileAccess fileAccess = access == modeWrite       ? FileAccess::Write
                                  : access == modeReadWrite ? FileAccess::ReadWrite
                                                            : FileAccess::Read;
    // An existing file is emptied only once the lock is held, so that an opener refused for
    // sharing cannot destroy the content of a file someone else has open. A file open for
    // reading only cannot be truncated; there the emptying is left to the open itself.
    const FileCreation creation = !(openFlags & modeCreate) ? FileCreation::OpenExisting
                                  : truncate && !writable   ? FileCreation::CreateAlways
                                                            : FileCreation::OpenOrCreate;

    FileHandle fd = hFileNull;
    if (FileResult rc = fileSystem.Open(fileName, fileAccess, creation, fd)) {
        StoreError(error, rc, fileName);
        return FALSE;
    }

    FileResult rc;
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
    if (!rc && truncate && writable)
        rc = fileSystem.Truncate(fd, 0);
    if (rc) {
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
    return GetFileInfo().size;
}

FileInfo CFile::GetFileInfo() const {
    assert(IsOpen() && "CFile::GetFileInfo on a closed file");
    FileInfo info;
    if (FileResult rc = GetFileSystem().GetInfo(m_hFile, info))
        ThrowFileError(rc);
    return info;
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
        if (FileResult rc = fileSystem.Read(m_hFile, out + total, count - total, done))
            ThrowFileError(rc);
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
        if (FileResult rc = fileSystem.Write(m_hFile, in + total, count - total, done))
            ThrowFileError(rc);
        // A write that takes nothing and reports nothing means there is no room left.
        if (done == 0)
            ThrowFileError(FileResult(FileError::DiskFull));
        total += UINT(done);
    }
}

ULONGLONG CFile::Seek(ULONGLONG offset, UINT from) {
    assert(IsOpen() && "CFile::Seek on a closed file");
    assert(from == begin && "CFile::Seek counts from the start of the file only");
    (void)from;
    if (FileResult rc = GetFileSystem().Seek(m_hFile, offset))
        ThrowFileError(rc);
    return offset;
}

void CFile::SetLength(ULONGLONG length) {
    assert(IsOpen() && "CFile::SetLength on a closed file");
    if (FileResult rc = GetFileSystem().Truncate(m_hFile, length))
        ThrowFileError(rc);
}

void CFile::Flush() {
    assert(IsOpen() && "CFile::Flush on a closed file");
    if (FileResult rc = GetFileSystem().Sync(m_hFile))
        ThrowFileError(rc);
}

void CFile::Close() {
    if (!IsOpen())
        return;
    FileHandle fd = m_hFile;
    m_hFile = hFileNull;
    if (FileResult rc = GetFileSystem().Close(fd))
        ThrowFileError(rc);
}

void CFile::Abort() {
    if (!IsOpen())
        return;
    FileHandle fd = m_hFile;
    m_hFile = hFileNull;
    GetFileSystem().Close(fd);
}

CString CFile::GetFileName() const {
    const std::string& path = m_strFileName.Str();
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? m_strFileName : CString(path.substr(slash + 1));
}

void CFile::ThrowFileError(const FileResult& failure) const {
    CFileException::ThrowFileError(failure, m_strFileName);
}
