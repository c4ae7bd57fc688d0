/*
 * Supplies the user's messages for exhausted memory and failed resources from the framework's
 * string table.
 */
#include "framework/CException.h"

#include "framework/FrameworkStrings.h"

CString CMemoryException::GetErrorMessage() const {
    return LoadFrameworkString(AFX_IDP_FAILED_MEMORY_ALLOC);
}

CString CResourceException::GetErrorMessage() const {
    return LoadFrameworkString(AFX_IDP_FAILED_RESOURCE);
}
