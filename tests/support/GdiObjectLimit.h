#pragma once
// GdiObjectLimit: while it lives, the current thread may make `count` more drawing objects (pens,
// brushes, palettes) and then none, as when the system has run out of them. Put in place through
// the framework's quota seam (framework/gdi/GdiObjectQuota.h); the previous quota is back when it
// goes, however the test ends.

#include "framework/gdi/GdiObjectQuota.h"

class GdiObjectLimit : private GdiObjectQuota {
public:
    explicit GdiObjectLimit(int count) : m_nLeft(count), m_scope(*this) {}

private:
    bool Reserve() override {
        if (m_nLeft == 0)
            return false;
        --m_nLeft;
        return true;
    }

    int m_nLeft;
    ScopedGdiObjectQuota m_scope;
};
