#pragma once
#include "framework/Win32MacroGuard.h"
// CDC: a device context that paints into a Surface of 0xFFRRGGBB pixels. It offers what the
// program draws with, with the classic calls' names and arguments: palette selection and
// realisation (kept as objects; a true-colour surface needs no colour mapping), StretchDIBits
// from an 8-bit bottom-up bitmap in HALFTONE (smooth) or COLORONCOLOR (nearest pixel) mode, text
// in the default 16-pixel font, solid pens of any width, solid brushes and a border flood fill.
// Everything is clipped to the surface. A new context holds a black one-pixel pen, a white
// brush, the default palette, black text on an opaque white background, BLACKONWHITE stretching
// and the current position (0, 0).

#include "framework/CString.h"
#include "framework/Types.h"
#include "framework/gdi/CBrush.h"
#include "framework/gdi/CPalette.h"
#include "framework/gdi/CPen.h"
#include "framework/gdi/Dib.h"
#include "framework/gdi/GdiConstants.h"
#include "framework/gdi/Surface.h"

class CDC {
public:
    explicit CDC(Surface& target);
    virtual ~CDC();
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    // The surface as it stands, an erase still owed to it done first.
    Surface& GetSurface() const {
        FinishErase();
        return *m_surface;
    }

    // ---- palettes ----
    // Selects a palette and returns the previous one. A null or empty palette is refused (null
    // result, nothing changes). The CPalette form returns the previous palette's CPalette, or
    // null when that palette has none (the default palette, or one made by ::CreatePalette).
    CPalette* SelectPalette(CPalette* pPalette, BOOL bForceBackground);
    HPALETTE SelectPalette(HPALETTE hPalette, BOOL bForceBackground);
    HPALETTE GetCurrentPalette() const { return m_hPalette; }
    // Maps the selected palette's entries; on a true-colour surface every entry maps as it
    // is. Returns the number of entries.
    UINT RealizePalette();

    // ---- bitmaps ----
    // Returns the previous mode; 0 (and no change) for a mode other than BLACKONWHITE,
    // WHITEONBLACK, COLORONCOLOR or HALFTONE.
    int SetStretchBltMode(int nStretchMode);
    int GetStretchBltMode() const { return m_nStretchMode; }
    // Stretches the source rectangle (ySrc counted from the bitmap's bottom row) of an 8-bit
    // bottom-up uncompressed bitmap onto the destination rectangle. lpBits points at the pixel
    // rows, lpBitsInfo at the info header and its colour table. HALFTONE averages when shrinking
    // and interpolates bilinearly when enlarging; the other modes take the nearest pixel. The
    // part of a source rectangle outside the bitmap draws nothing, as does a zero or negative
    // size. Only DIB_RGB_COLORS and SRCCOPY are supported. Returns the number of destination
    // rows drawn, 0 when none. A bitmap whose owner names its content (Dib.h) has what the
    // stretch derives from its bytes kept between calls under that name.
    int StretchDIBits(int xDest, int yDest, int nDestWidth, int nDestHeight, int xSrc, int ySrc,
                      int nSrcWidth, int nSrcHeight, const void* lpBits,
                      const BITMAPINFO* lpBitsInfo, UINT iUsage, DWORD dwRop,
                      DibContent content = kUnnamedDibContent);

    // ---- text ----
    COLORREF SetTextColor(COLORREF crColor);
    COLORREF GetTextColor() const { return m_crTextColor; }
    COLORREF SetBkColor(COLORREF crColor);
    COLORREF GetBkColor() const { return m_crBkColor; }
    // Returns the previous mode; 0 (and no change) for a mode other than TRANSPARENT or OPAQUE.
    int SetBkMode(int nBkMode);
    int GetBkMode() const { return m_nBkMode; }
    // Draws nCount bytes of code page 932 text with the top-left corner of its 16-pixel cells at
    // (x, y); each byte of a character takes 8 pixels. TRANSPARENT paints only the letters;
    // OPAQUE first fills the text's cells with the background colour. FALSE for a null text or
    // a negative count.
    BOOL TextOut(int x, int y, const char* lpszString, int nCount);
    BOOL TextOut(int x, int y, const CString& str);
    // Width and height of the text's cells: 8 pixels per byte, 16 high.
    CSize GetTextExtent(const char* lpszString, int nCount) const;
    CSize GetTextExtent(const CString& str) const;

    // ---- pens, brushes and lines ----
    // Selects a created pen or brush and returns the one selected before (at first the
    // context's own default). A null or not created object is refused: null result.
    CPen* SelectObject(CPen* pPen);
    CBrush* SelectObject(CBrush* pBrush);
    // Sets the current position; returns the previous one.
    CPoint MoveTo(int x, int y);
    CPoint MoveTo(CPoint point) { return MoveTo(point.x, point.y); }
    // Draws from the current position to (x, y) with the selected pen and moves there. A
    // one-pixel pen leaves the end point unpainted; wider pens paint round ends.
    BOOL LineTo(int x, int y);
    BOOL LineTo(CPoint point) { return LineTo(point.x, point.y); }
    CPoint GetCurrentPosition() const { return m_ptCurrent; }
    // Fills with the selected brush the 4-connected region around (x, y) of pixels that are not
    // crColor. FALSE, and nothing filled, for a point outside the surface or of that colour.
    BOOL FloodFill(int x, int y, COLORREF crColor);

    // ---- pixels ----
    // CLR_INVALID outside the surface.
    COLORREF GetPixel(int x, int y) const;
    COLORREF SetPixel(int x, int y, COLORREF crColor);

protected:
    // Owes the surface an erase with crColor: done before the first drawing that does not
    // cover the whole surface, skipped when the first drawing is a stretch that covers it all
    // (a picture over the whole client hides the erase completely), done at the latest when the
    // context ends. Any pixel read or written through the context sees the erase done.
    void DeferErase(COLORREF crColor);
    // Does an owed erase now.
    void FinishErase() const;

private:
    Surface* m_surface;
    mutable bool m_bErasePending = false;
    COLORREF m_crErase = RGB(255, 255, 255);
    CPen m_stockPen;
    CBrush m_stockBrush;
    CPen* m_pPen;
    CBrush* m_pBrush;
    // Copies of the selected objects' state, so that a deleted object is never read.
    int m_nPenWidth = 1;
    COLORREF m_crPenColor = RGB(0, 0, 0);
    COLORREF m_crBrushColor = RGB(255, 255, 255);
    HPALETTE m_hPalette;
    int m_nStretchMode = BLACKONWHITE;
    COLORREF m_crTextColor = RGB(0, 0, 0);
    COLORREF m_crBkColor = RGB(255, 255, 255);
    int m_nBkMode = OPAQUE;
    CPoint m_ptCurrent;
};
