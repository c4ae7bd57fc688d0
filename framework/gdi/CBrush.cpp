/*
 * Creates solid brushes; the stock constructor skips the checks that CreateSolidBrush makes.
 */
#include "framework/gdi/CBrush.h"

#include "framework/CException.h"

CBrush::CBrush(COLORREF crColor) {
    if (!CreateSolidBrush(crColor))
        throw CResourceException();
}

CBrush::CBrush(StockTag, COLORREF crColor) : m_crColor(crColor) {
    MarkCreated();
}

BOOL CBrush::CreateSolidBrush(COLORREF crColor) {
    if (IsCreated() || !ReserveCreation())
        return FALSE;
    // Keeps only the three colour bytes.
    m_crColor = crColor & 0x00FFFFFF;
    MarkCreated();
    return TRUE;
}
