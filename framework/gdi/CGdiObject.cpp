/*
 * Keeps the created flag, which lets DeleteObject release an object once per creation, and a
 * process-wide countdown by which ReserveCreation refuses creations.
 */
#include "framework/gdi/CGdiObject.h"

namespace {
int g_nCreationLimit = -1;
}

BOOL CGdiObject::DeleteObject() {
    if (!m_bCreated)
        return FALSE;
    ReleaseObject();
    m_bCreated = false;
    return TRUE;
}

void CGdiObject::SetCreationLimitForTesting(int count) {
    g_nCreationLimit = count;
}

bool CGdiObject::ReserveCreation() {
    if (g_nCreationLimit < 0)
        return true;
    if (g_nCreationLimit == 0)
        return false;
    --g_nCreationLimit;
    return true;
}
