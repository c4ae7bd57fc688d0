#include "framework/gdi/CBrush.h"
#include "framework/gdi/CDC.h"
#include "framework/gdi/CPen.h"
#include "game/CTobrell01View.h"
#include "sprites/ArrowGeometry.h"
#include "sprites/SpriteFrames.h"

#include <cmath>
#include <utility>

// The arrow hint: over the middle of the picture, on the command's side, a large arrow in the
// command's colour pointing up for "raise" and down for "lower", crossed out for the negated
// commands. Its shape (sprites/ArrowGeometry.h) is laid out in fractions of the client area, so
// it grows with the window.

namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);

// A drawing tool made for one step of the paint and selected into the context for it. When
// the step ends, normally or by an exception, the previous tool is selected again and this
// one deleted, so the context never keeps a tool that no longer exists.
template <class Tool> class SelectedTool {
public:
    template <class... Args>
    explicit SelectedTool(CDC& dc, Args&&... args)
        : m_dc(dc), m_tool(std::forward<Args>(args)...), m_pPrevious(dc.SelectObject(&m_tool)) {}
    ~SelectedTool() {
        if (m_pPrevious != nullptr)
            m_dc.SelectObject(m_pPrevious);
        m_tool.DeleteObject();
    }
    SelectedTool(const SelectedTool&) = delete;
    SelectedTool& operator=(const SelectedTool&) = delete;

private:
    CDC& m_dc;
    Tool m_tool;
    Tool* m_pPrevious;
};

} // namespace

void CTobrell01View::DrawArrowOverlay(CDC* pDC, const CRect& rcClient) {
    const int w = rcClient.right;
    const int h = rcClient.bottom;
    // Fractions become pixels by truncation; the horizontal offset is added to the fraction
    // before the multiplication.
    auto at = [w, h](double xoff, ArrowFraction f) {
        return CPoint(int((xoff + f.fx) * w), int(f.fy * h));
    };

    // A partial paint leaves the middle of the picture as it was: the previous command's
    // arrow is covered with the matching piece of the current frame first.
    if (m_bPartialPaint == 1) {
        const double a = 20.0 * double(kPatchXFactor) * w;
        const double c = 90.0 * double(kPatchYFactor) * h;
        pDC->StretchDIBits(
            int(std::floor(a)) + 1, int(std::floor(c)) + 1, int(std::floor(w - 2.0 * a)),
            int(std::floor(h - 2.0 * c)), GetFrameLeft(m_nPose) + kPatchSourceLeft,
            kPatchSourceBottom, kPatchSourceWidth, kPatchSourceHeight,
            GetSpritePixels(m_pSpriteFile.get()),
            reinterpret_cast<const BITMAPINFO*>(m_pSpriteInfo), DIB_RGB_COLORS, SRCCOPY);
    }

    // White commands (above 4) on the right, red ones on the left; odd commands raise.
    const double xoff = m_nCommand > 4 ? kWhiteArrowOffset : 0.0;
    const COLORREF crFill = m_nCommand > 4 ? kWhite : kRed;
    const bool bUp = m_nCommand % 2 == 1;
    const ArrowFraction(&outline)[8] = bUp ? kUpArrow : kDownArrow;
    // The cross sits higher on an up arrow, so that it covers the arrow's height exactly.
    const double dy = bUp ? 0.1 : 0.0;
    const bool bCross = m_nCommand == 3 || m_nCommand == 4 || m_nCommand == 7 || m_nCommand == 8;

    // The outline, 3 pixels wide.
    {
        SelectedTool<CPen> pen(*pDC, PS_SOLID, 3, kBlack);
        pDC->MoveTo(at(xoff, outline[0]));
        for (int i = 1; i < 8; ++i)
            pDC->LineTo(at(xoff, outline[i]));
    }

    // The fill stops at black: the outline and any black of the picture.
    {
        SelectedTool<CBrush> brush(*pDC, crFill);
        const CPoint seed = at(xoff, kArrowSeed);
        pDC->FloodFill(seed.x, seed.y, kBlack);
    }

    // The negated commands are crossed out with a 6-pixel X.
    if (bCross) {
        SelectedTool<CPen> pen(*pDC, PS_SOLID, 6, kBlack);
        pDC->MoveTo(at(xoff, {0.1, 0.7 - dy}));
        pDC->LineTo(at(xoff, {0.5, 0.4 - dy}));
        pDC->MoveTo(at(xoff, {0.1, 0.4 - dy}));
        pDC->LineTo(at(xoff, {0.5, 0.7 - dy}));
    }
}
