/*
 * Deletes a created object once through its subclass's hook; creation asks the quota first.
 */
#include "framework/gdi/CGdiObject.h"

#include "framework/gdi/GdiObjectQuota.h"

BOOL CGdiObject::DeleteObject() {
    if (!m_bCreated)
        return FALSE;
    ReleaseObject();
    m_bCreated = false;
    return TRUE;
}

bool CGdiObject::ReserveCreation() {
    return GetGdiObjectQuota().Reserve();
}
