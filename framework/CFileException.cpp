#include "framework/CFileException.h"

#include "framework/FrameworkStrings.h"

#include <cerrno>

CFileException::CFileException(int cause, LONG osError, const char* fileName)
    : m_cause(cause), m_lOsError(osError), m_strFileName(fileName) {}

int CFileException::OsErrorToException(LONG osError) {
    switch (osError) {
    case 0:
        return none;
    case ENOENT:
    case ENOTDIR:
        return fileNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
        return accessDenied;
    case EWOULDBLOCK:
        return sharingViolation; // EAGAIN is the same number on Linux
    case ENOSPC:
    case EDQUOT:
        return diskFull;
    case EMFILE:
        return tooManyOpenFiles;
    default:
        return genericException;
    }
}

void CFileException::ThrowOsError(LONG osError, const char* fileName) {
    throw CFileException(OsErrorToException(osError), osError, fileName);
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
    default:
        break;
    }
    return FormatMessageText(id, m_strFileName);
}
