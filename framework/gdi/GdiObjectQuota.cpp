/*
 * Keeps one quota pointer per thread, where null stands for the shared quota that refuses nothing.
 */
#include "framework/gdi/GdiObjectQuota.h"

namespace {

class UnlimitedQuota : public GdiObjectQuota {
public:
    bool Reserve() override { return true; }
};

UnlimitedQuota g_unlimited;
thread_local GdiObjectQuota* t_pCurrentQuota = nullptr;

} // namespace

GdiObjectQuota& GetGdiObjectQuota() {
    return t_pCurrentQuota != nullptr ? *t_pCurrentQuota : g_unlimited;
}

ScopedGdiObjectQuota::ScopedGdiObjectQuota(GdiObjectQuota& quota) : m_pPrevious(t_pCurrentQuota) {
    t_pCurrentQuota = &quota;
}

ScopedGdiObjectQuota::~ScopedGdiObjectQuota() {
    // Nested scopes must end in reverse order, or a pointer to an ended scope's quota could
    // return.
    t_pCurrentQuota = m_pPrevious;
}
