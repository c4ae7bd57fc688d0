#pragma once
// CFileException: a failed file operation, raised by CFile and ReplaceFileContents. It carries
// the cause in the classic categories, the operating system's error number and the file's name
// as the program gave it; its message comes from the framework's string table by cause, with
// that name in place of %1.

#include "framework/CException.h"
#include "framework/CString.h"
#include "framework/FileSystem.h"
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

    // The cause for a failure of the file system: a missing file, refused access, a sharing
    // violation, a full disk and too many open files have causes of their own; something that
    // is not a regular file (a folder, a pipe, a device) is refused access, as the classic
    // system refuses to open a folder as a file; anything else is a generic failure.
    static int CauseOf(FileError error);

    // Throws a CFileException for the failure on the named file; m_lOsError is the system's own
    // error number.
    [[noreturn]] static void ThrowFileError(const FileResult& failure, const char* fileName);

    CString GetErrorMessage() const override;
    // A short English description of the failure (for a line on standard error).
    std::string DescribeCause() const;

    int m_cause;
    LONG m_lOsError;
    CString m_strFileName;
    // The file system's own account of the failure, when it came from there.
    FileResult m_failure{FileError::Other};
};
