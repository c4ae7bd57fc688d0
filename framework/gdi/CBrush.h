#pragma once
#include "framework/Win32MacroGuard.h"
// CBrush: a solid brush of one colour. The constructor with a colour throws CResourceException
// when the brush cannot be created.

#include "framework/gdi/CGdiObject.h"

class CBrush : public CGdiObject {
public:
    CBrush() = default;
    explicit CBrush(COLORREF crColor);

    // FALSE for a brush that already exists or when creation fails.
    BOOL CreateSolidBrush(COLORREF crColor);

    COLORREF GetColor() const { return m_crColor; }

private:
    friend class CDC;
    struct StockTag {};
    CBrush(StockTag, COLORREF crColor); // a device context's default brush, never refused

    COLORREF m_crColor = RGB(255, 255, 255);
};
