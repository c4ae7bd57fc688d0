/*
 * Creates solid pens, checking the request before reserving a creation, so that a refused style or
 * width uses up none of the test limit.
 */
#include "framework/gdi/CPen.h"

#include "framework/CException.h"
#include "framework/gdi/GdiConstants.h"

CPen::CPen(int nPenStyle, int nWidth, COLORREF crColor) {
    if (!CreatePen(nPenStyle, nWidth, crColor))
        throw CResourceException();
}

CPen::CPen(StockTag, COLORREF crColor) : m_nStyle(PS_SOLID), m_nWidth(1), m_crColor(crColor) {
    MarkCreated();
}

BOOL CPen::CreatePen(int nPenStyle, int nWidth, COLORREF crColor) {
    if (IsCreated() || nPenStyle != PS_SOLID || nWidth < 0 || nWidth > MaxWidth)
        return FALSE;
    if (!ReserveCreation())
        return FALSE;
    m_nStyle = nPenStyle;
    m_nWidth = nWidth;
    // Drops the top byte: 0x01FF0000 is kept as 0x00FF0000.
    m_crColor = crColor & 0x00FFFFFF;
    MarkCreated();
    return TRUE;
}
