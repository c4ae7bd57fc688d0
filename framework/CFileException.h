#pragma once
// CFileException: a failed file operation, raised by CFile and ReplaceFileContents. It carries
// the cause in the classic categories, the operating system's error number and the file's name
// as the program gave it; its message comes from the framework's string table by cause, with
// that name in place of %1.

#include "framework/CException.h"
#include "framework/CString.h"
#include "framework/Types.h"

class CFileException : public CException {
public:
    enum {
        none,
        genericException,
        fileNotFound,
        badPath,
        tooManyOpenFiles,
        accessDenied,
        invalidFile,
        removeCurrentDir,
        directoryFull,
        badSeek,
        hardIO,
        sharingViolation,
        lockViolation,
        diskFull,
        endOfFile,
    };

    explicit CFileException(int cause = none, LONG osError = -1, const char* fileName = nullptr);

    // The cause for an errno value: ENOENT and ENOTDIR a missing file; EACCES, EPERM and EROFS
    // refused access; EWOULDBLOCK (from the lock) a sharing violation; ENOSPC and EDQUOT a full
    // disk; EMFILE too many open files; anything else a generic failure.
    static int OsErrorToException(LONG osError);

    // Throws a CFileException for errno osError on the named file.
    [[noreturn]] static void ThrowOsError(LONG osError, const char* fileName);

    CString GetErrorMessage() const override;

    int m_cause;
    LONG m_lOsError;
    CString m_strFileName;
};
