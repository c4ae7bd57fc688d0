#pragma once
#include "framework/Win32MacroGuard.h"
// CFile: an open file, by name relative to the current directory at the moment of opening.
// Opening "without sharing" (shareCompat or shareExclusive) takes a real exclusive lock, so a
// second opener, in this process or another, gets a sharing violation until the file is
// closed. Only regular files are opened: a folder, a pipe or a device is refused at once, as
// access denied, without waiting and without reading from it. Files are always binary. Every
// failure is raised as CFileException (or, from Open with an exception object, stored there).
// All operations go through the thread's FileSystem.

#include "framework/CFileException.h"
#include "framework/CString.h"
#include "framework/FileSystem.h"
#include "framework/Types.h"

#include <cstdint>

using ULONGLONG = std::uint64_t;

class CFile {
public:
    // Open flags. Access (one of):
    static constexpr UINT modeRead = 0x0000;
    static constexpr UINT modeWrite = 0x0001;
    static constexpr UINT modeReadWrite = 0x0002;
    // Sharing (one of). shareCompat and shareExclusive admit no other opener and are refused
    // while anyone has the file open; shareDenyRead counts as exclusive too; shareDenyWrite and
    // shareDenyNone admit one another but no exclusive opener.
    static constexpr UINT shareCompat = 0x0000;
    static constexpr UINT shareExclusive = 0x0010;
    static constexpr UINT shareDenyWrite = 0x0020;
    static constexpr UINT shareDenyRead = 0x0030;
    static constexpr UINT shareDenyNone = 0x0040;
    // Others. Without modeCreate the file must exist; modeCreate alone empties an existing
    // file; modeCreate with modeNoTruncate creates a missing file and keeps an existing one.
    // No file is ever inherited by a child process and every file is binary, so modeNoInherit
    // and typeBinary are accepted and change nothing.
    static constexpr UINT modeNoInherit = 0x0080;
    static constexpr UINT modeCreate = 0x1000;
    static constexpr UINT modeNoTruncate = 0x2000;
    static constexpr UINT typeBinary = 0x8000;

    // Seek origins; only the start of the file is offered.
    enum SeekPosition { begin = 0x0 };

    static constexpr FileHandle hFileNull = kNoFile;

    CFile() = default;
    // Opens the file or throws CFileException.
    CFile(const char* fileName, UINT openFlags);
    // Closes the file quietly if it is still open.
    virtual ~CFile();
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    // Opens the file; on failure returns FALSE and, if error is given, fills it in.
    virtual BOOL Open(const char* fileName, UINT openFlags, CFileException* error = nullptr);

    // The file's length in bytes.
    virtual ULONGLONG GetLength() const;
    // Reads up to count bytes at the current position, as many as the file still holds;
    // returns the number read (less than count only at the end of the file).
    virtual UINT Read(void* buffer, UINT count);
    // Writes all count bytes at the current position; a write the disk cannot take is diskFull.
    virtual void Write(const void* buffer, UINT count);
    // Moves the position of the next read or write to offset bytes from the start; returns it.
    virtual ULONGLONG Seek(ULONGLONG offset, UINT from);
    // Makes the file length bytes long, cutting or extending it with zero bytes.
    virtual void SetLength(ULONGLONG length);
    // What the file system knows of the open file: its kind, size, links, owner and identity.
    FileInfo GetFileInfo() const;
    // Puts what was written on the disk.
    virtual void Flush();
    // Closes the file, releasing its lock; throws if the close reports an error.
    virtual void Close();
    // Closes the file if it is open, ignoring any error.
    virtual void Abort();

    BOOL IsOpen() const { return m_hFile != hFileNull; }
    // The name's last component, and the name as it was given to Open.
    CString GetFileName() const;
    CString GetFilePath() const { return m_strFileName; }

private:
    [[noreturn]] void ThrowFileError(const FileResult& failure) const;

    FileHandle m_hFile = hFileNull;
    CString m_strFileName;
};
