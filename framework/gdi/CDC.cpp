/*
 * Keeps a drawing state (pen, brush, palette, colours, modes, current position) and paints with it
 * into the Surface handed to the constructor. The setters return the old value so a caller can
 * restore it; stretches, lines and flood fills go on to workers shared by the contexts of a
 * thread. An erase can be owed to the surface: whatever draws or reads pixels settles it through
 * FinishErase first, and StretchDIBits alone may drop it. The selected palette takes no part in
 * drawing.
 */
#include "framework/gdi/CDC.h"

#include "framework/Cp932.h"
#include "framework/gdi/DibStretcher.h"
#include "framework/gdi/FloodFiller.h"
#include "framework/gdi/LinePainter.h"
#include "framework/gdi/SystemFont.h"

#include <algorithm>
#include <bit>
#include <string_view>

namespace {

// The raster workers keep their buffers from paint to paint; a paint builds a new CDC, so
// they live per thread rather than per context.
DibStretcher& SharedStretcher() {
    thread_local DibStretcher stretcher;
    return stretcher;
}
LinePainter& SharedLinePainter() {
    thread_local LinePainter painter;
    return painter;
}
FloodFiller& SharedFloodFiller() {
    thread_local FloodFiller filler;
    return filler;
}

// Right and bottom are exclusive. The edges are 64-bit because TextOut adds a text's width to an
// int x, and that sum can pass the int range.
void FillRect(Surface& target, std::int64_t left, std::int64_t top, std::int64_t right,
              std::int64_t bottom, std::uint32_t pixel) {
    left = std::max<std::int64_t>(left, 0);
    top = std::max<std::int64_t>(top, 0);
    right = std::min<std::int64_t>(right, target.Width());
    bottom = std::min<std::int64_t>(bottom, target.Height());
    for (std::int64_t y = top; y < bottom; ++y)
        std::fill(target.Row(int(y)) + left, target.Row(int(y)) + right, pixel);
}

} // namespace

// The surface is borrowed and must outlive the context, whose destructor may still write to it.
// The first pen and brush selected are the context's own members, so a pointer to them returned by
// SelectObject ends with the context.
CDC::CDC(Surface& target)
    : m_surface(&target), m_stockPen(CPen::StockTag{}, RGB(0, 0, 0)),
      m_stockBrush(CBrush::StockTag{}, RGB(255, 255, 255)), m_pPen(&m_stockPen),
      m_pBrush(&m_stockBrush), m_hPalette(CPaletteObject::GetDefaultPalette()) {}

CDC::~CDC() {
    FinishErase();
}

// Only one erase is owed at a time: a second call before it is done just replaces the colour.
void CDC::DeferErase(COLORREF crColor) {
    m_bErasePending = true;
    m_crErase = crColor;
}

// Const, with a mutable flag, because GetPixel and GetSurface must also be able to settle the
// erase.
void CDC::FinishErase() const {
    if (!m_bErasePending)
        return;
    m_bErasePending = false;
    m_surface->Fill(m_crErase);
}

CPalette* CDC::SelectPalette(CPalette* pPalette, BOOL bForceBackground) {
    if (!pPalette)
        return nullptr;
    return CPalette::FromHandle(SelectPalette(pPalette->GetSafeHandle(), bForceBackground));
}

HPALETTE CDC::SelectPalette(HPALETTE hPalette, BOOL /*bForceBackground*/) {
    // Foreground or background only decides who gets the hardware palette's free slots on an
    // 8-bit display; a true-colour surface has none to give.
    if (!hPalette)
        return nullptr;
    const HPALETTE previous = m_hPalette;
    m_hPalette = hPalette;
    return previous;
}

// Reads the palette object itself, not a copy as with pens and brushes, so the selected palette
// must still exist here.
UINT CDC::RealizePalette() {
    return m_hPalette ? m_hPalette->GetEntryCount() : 0;
}

int CDC::SetStretchBltMode(int nStretchMode) {
    // The range test relies on the four modes being consecutive numbers, from BLACKONWHITE up to
    // HALFTONE.
    if (nStretchMode < BLACKONWHITE || nStretchMode > HALFTONE)
        return 0;
    const int previous = m_nStretchMode;
    m_nStretchMode = nStretchMode;
    return previous;
}

int CDC::StretchDIBits(int xDest, int yDest, int nDestWidth, int nDestHeight, int xSrc, int ySrc,
                       int nSrcWidth, int nSrcHeight, const void* lpBits,
                       const BITMAPINFO* lpBitsInfo, UINT iUsage, DWORD dwRop,
                       DibContent content) {
    // A refused call leaves an owed erase pending, since nothing has been drawn yet.
    if (iUsage != DIB_RGB_COLORS || dwRop != SRCCOPY)
        return 0;
    const DibStretcher::Rectangles rects{xDest, yDest, nDestWidth, nDestHeight,
                                         xSrc,  ySrc,  nSrcWidth,  nSrcHeight};
    const BYTE* bits = static_cast<const BYTE*>(lpBits);
    const DibStretcher::Filter filter =
        m_nStretchMode == HALFTONE ? DibStretcher::Filter::Smooth : DibStretcher::Filter::Nearest;
    DibStretcher& stretcher = SharedStretcher();
    if (m_bErasePending) {
        // Every pixel of a stretch is opaque: one that covers the surface leaves nothing of
        // the erase to see.
        const DibStretcher::Drawn drawn =
            stretcher.Measure(*m_surface, rects, bits, lpBitsInfo, filter);
        // On a 640x480 surface only a drawn area of 640x480 at (0, 0) drops the erase; at 639 wide
        // the last column would keep old pixels, so the erase runs first.
        if (drawn.x == 0 && drawn.y == 0 && drawn.width == m_surface->Width() &&
            drawn.height == m_surface->Height())
            m_bErasePending = false;
        else
            FinishErase();
    }
    return stretcher.Stretch(*m_surface, rects, bits, lpBitsInfo, filter, content);
}

COLORREF CDC::SetTextColor(COLORREF crColor) {
    const COLORREF previous = m_crTextColor;
    // The top byte is cleared, so the getter and the next call return a plain 0x00BBGGRR value.
    m_crTextColor = crColor & 0x00FFFFFF;
    return previous;
}

COLORREF CDC::SetBkColor(COLORREF crColor) {
    const COLORREF previous = m_crBkColor;
    m_crBkColor = crColor & 0x00FFFFFF;
    return previous;
}

int CDC::SetBkMode(int nBkMode) {
    if (nBkMode != TRANSPARENT && nBkMode != OPAQUE)
        return 0;
    const int previous = m_nBkMode;
    m_nBkMode = nBkMode;
    return previous;
}

BOOL CDC::TextOut(int x, int y, const char* lpszString, int nCount) {
    FinishErase();
    if (!lpszString || nCount < 0)
        return FALSE;
    Surface& target = *m_surface;
    std::string_view text(lpszString, std::size_t(nCount));
    if (m_nBkMode == OPAQUE)
        FillRect(target, x, y, std::int64_t(x) + GetTextExtent(lpszString, nCount).cx,
                 std::int64_t(y) + SystemFont::CellHeight, PixelFromColor(m_crBkColor));
    const std::uint32_t ink = PixelFromColor(m_crTextColor);
    // The rows of the cells that lie on the surface.
    const int firstRow = int(std::clamp<std::int64_t>(-std::int64_t(y), 0, SystemFont::CellHeight));
    // With y = -5 the rows run from 5 to 15; with y = 470 on a 480-pixel surface, from 0 to 9. A
    // text wholly above or below gets an empty range.
    const int endRow =
        int(std::clamp<std::int64_t>(std::int64_t(target.Height()) - y, 0, SystemFont::CellHeight));
    std::int64_t pen = x;
    while (!text.empty() && pen < target.Width()) {
        const std::size_t length = GetCp932CharLength(text);
        const SystemFont::Glyph glyph = SystemFont::GetCharGlyph(text.substr(0, length));
        text.remove_prefix(length);
        // A row's bits hold the leftmost column in the highest of the glyph's width bits; the
        // mask keeps the columns that lie on the surface.
        const std::int64_t left = pen + glyph.left;
        const std::int64_t cutLeft = std::clamp<std::int64_t>(-left, 0, glyph.width);
        const std::int64_t cutRight =
            std::clamp<std::int64_t>(left + glyph.width - target.Width(), 0, glyph.width);
        // For a glyph 8 wide at left = -3, cutLeft is 3 and the mask 0x1F keeps the right five
        // columns. At left = 636 on a 640-pixel surface, cutRight is 4 and 0xF0 keeps the left
        // four. The shifts need a glyph width below 32.
        const std::uint32_t visible = ((std::uint32_t(1) << (glyph.width - cutLeft)) - 1) &
                                      ~((std::uint32_t(1) << cutRight) - 1);
        for (int gy = firstRow; gy < endRow; ++gy) {
            std::uint32_t bits = glyph.GetRowBits(gy) & visible;
            if (bits == 0)
                continue;
            std::uint32_t* row = target.Row(int(y + gy));
            const std::int64_t rightmost = left + glyph.width - 1;
            while (bits != 0) {
                // Takes the set bits from left to right: in a glyph 8 wide, bit 7 lands on left
                // and bit 0 on rightmost.
                const int bit = std::bit_width(bits) - 1;
                row[rightmost - bit] = ink;
                bits &= ~(std::uint32_t(1) << bit);
            }
        }
        // The advance is the cell's width, not the glyph's, so blank columns beside the ink are
        // kept.
        pen += glyph.cellWidth;
    }
    return TRUE;
}

BOOL CDC::TextOut(int x, int y, const CString& str) {
    return TextOut(x, y, str.GetString(), str.GetLength());
}

CSize CDC::GetTextExtent(const char* lpszString, int nCount) const {
    if (!lpszString || nCount <= 0)
        return CSize(0, SystemFont::CellHeight);
    // Every character is 8 pixels per byte, also a lead byte left alone at the end.
    const std::int64_t width = std::int64_t(nCount) * SystemFont::ByteWidth;
    return CSize(LONG(std::min<std::int64_t>(width, 0x7FFFFFFF)), SystemFont::CellHeight);
}

CSize CDC::GetTextExtent(const CString& str) const {
    return GetTextExtent(str.GetString(), str.GetLength());
}

// Drawing uses the copied width and colour; the pointer is kept only to be returned by the next
// selection. Changing or deleting the pen afterwards therefore does not alter the lines drawn.
CPen* CDC::SelectObject(CPen* pPen) {
    if (!pPen || !pPen->IsCreated())
        return nullptr;
    CPen* previous = m_pPen;
    m_pPen = pPen;
    m_nPenWidth = pPen->GetWidth();
    m_crPenColor = pPen->GetColor();
    return previous;
}

CBrush* CDC::SelectObject(CBrush* pBrush) {
    if (!pBrush || !pBrush->IsCreated())
        return nullptr;
    CBrush* previous = m_pBrush;
    m_pBrush = pBrush;
    m_crBrushColor = pBrush->GetColor();
    return previous;
}

CPoint CDC::MoveTo(int x, int y) {
    const CPoint previous = m_ptCurrent;
    m_ptCurrent = CPoint(x, y);
    return previous;
}

BOOL CDC::LineTo(int x, int y) {
    FinishErase();
    SharedLinePainter().DrawLine(*m_surface, m_ptCurrent, CPoint(x, y), m_nPenWidth, m_crPenColor);
    // The position moves even when the line is clipped away, so the next LineTo continues from the
    // requested point.
    m_ptCurrent = CPoint(x, y);
    return TRUE;
}

BOOL CDC::FloodFill(int x, int y, COLORREF crColor) {
    // The fill reads pixels to find its border, so it must see the erased background, not what was
    // there before.
    FinishErase();
    return SharedFloodFiller().Fill(*m_surface, x, y, crColor, m_crBrushColor) ? TRUE : FALSE;
}

COLORREF CDC::GetPixel(int x, int y) const {
    FinishErase();
    return m_surface->Contains(x, y) ? m_surface->GetPixel(x, y) : CLR_INVALID;
}

COLORREF CDC::SetPixel(int x, int y, COLORREF crColor) {
    FinishErase();
    if (!m_surface->Contains(x, y))
        return CLR_INVALID;
    m_surface->SetPixel(x, y, crColor);
    // With the top byte cleared, a successful result can't be mistaken for CLR_INVALID.
    return crColor & 0x00FFFFFF;
}
