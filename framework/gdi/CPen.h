#pragma once
#include "framework/Win32MacroGuard.h"
// CPen: a solid pen of a width in pixels and a colour. Width 0 and 1 both give the one-pixel
// line; wider pens draw with round ends and round joins. The constructor with arguments throws
// CResourceException when the pen cannot be created, as the program's paints expect.

#include "framework/gdi/CGdiObject.h"

class CPen : public CGdiObject {
public:
    // The widest pen that can be created; wider requests fail like an exhausted system.
    static constexpr int MaxWidth = 4096;

    CPen() = default;
    CPen(int nPenStyle, int nWidth, COLORREF crColor);

    // FALSE for a style other than PS_SOLID, a negative or too large width, a pen that already
    // exists, or when creation fails.
    BOOL CreatePen(int nPenStyle, int nWidth, COLORREF crColor);

    int GetStyle() const { return m_nStyle; }
    int GetWidth() const { return m_nWidth; }
    COLORREF GetColor() const { return m_crColor; }

private:
    friend class CDC;
    struct StockTag {};
    CPen(StockTag, COLORREF crColor); // a device context's default pen, never refused

    int m_nStyle = 0;
    int m_nWidth = 1;
    COLORREF m_crColor = RGB(0, 0, 0);
};
