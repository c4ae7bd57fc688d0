/*
 * Turns a file system failure into an exception the program can sort by cause and show to the
 * user. ThrowFileError stores both the mapped cause, from which GetErrorMessage picks its text,
 * and the original failure, which DescribeCause hands back to the file system.
 */
#include "framework/CFileException.h"

#include "framework/FrameworkStrings.h"

CFileException::CFileException(int cause, LONG osError, const char* fileName)
    : m_cause(cause), m_lOsError(osError), m_strFileName(fileName) {}

int CFileException::CauseOf(FileError error) {
    switch (error) {
    case FileError::None:
        return none;
    case FileError::NotFound:
        return fileNotFound;
    case FileError::AccessDenied:
    case FileError::NotRegularFile:
        return accessDenied;
    case FileError::SharingViolation:
        return sharingViolation;
    case FileError::DiskFull:
        return diskFull;
    case FileError::TooManyOpenFiles:
        return tooManyOpenFiles;
    case FileError::AlreadyExists:
    case FileError::Other:
        break;
    }
    return genericException;
}

void CFileException::ThrowFileError(const FileResult& failure, const char* fileName) {
    CFileException error(CauseOf(failure.error), LONG(failure.osError), fileName);
    // The constructor leaves m_failure at its default of Other, so the real failure must be copied
    // in before the throw.
    error.m_failure = failure;
    throw error;
}

std::string CFileException::DescribeCause() const {
    return GetFileSystem().DescribeError(m_failure);
}

CString CFileException::GetErrorMessage() const {
    UINT id = AFX_IDP_FILE_GENERIC;
    switch (m_cause) {
    case fileNotFound:
        id = AFX_IDP_FILE_NOT_FOUND;
        break;
    case accessDenied:
        id = AFX_IDP_FILE_ACCESS_DENIED;
        break;
    case sharingViolation:
        id = AFX_IDP_FILE_SHARING;
        break;
    case diskFull:
        id = AFX_IDP_FILE_DISKFULL;
        break;
    // Causes without a text of their own, tooManyOpenFiles among them, keep the generic message
    // chosen above.
    default:
        break;
    }
    return FormatMessageText(id, m_strFileName);
}
