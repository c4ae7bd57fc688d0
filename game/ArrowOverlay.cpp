#include "framework/gdi/CBrush.h"
#include "framework/gdi/CDC.h"
#include "framework/gdi/CPen.h"
#include "game/CTobrell01View.h"
#include "sprites/ArrowGeometry.h"
#include "sprites/SpriteFrames.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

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

    // The kept pieces stand in for the drawing only on the client's own surface.
    Surface& surface = pDC->GetSurface();
    const bool bCache =
        ArrowHintCache::IsEnabled() && surface.Width() == w && surface.Height() == h;
    const BYTE* pSheet = m_pSpriteFile.Get();
    const auto* pInfo = reinterpret_cast<const BITMAPINFO*>(m_pSpriteInfo);

    // A partial paint leaves the middle of the picture as it was: the previous command's
    // arrow is covered with the matching piece of the current frame first.
    if (m_bPartialPaint == 1) {
        const double a = 20.0 * double(kPatchXFactor) * w;
        const double c = 90.0 * double(kPatchYFactor) * h;
        const int x = int(std::floor(a)) + 1;
        const int y = int(std::floor(c)) + 1;
        const int cx = int(std::floor(w - 2.0 * a));
        const int cy = int(std::floor(h - 2.0 * c));
        const CRect rcPatch(std::max(x, 0), std::max(y, 0), std::min(x + cx, w),
                            std::min(y + cy, h));
        // Since the last hint, this paint (or none) has drawn only outside the patch.
        const CRect& before = m_rcPaintedBeforeHint;
        const bool bApart = before.IsRectEmpty() || before.right <= rcPatch.left ||
                            rcPatch.right <= before.left || before.bottom <= rcPatch.top ||
                            rcPatch.bottom <= before.top;
        const int nLast = m_arrowHints.GetHintPaintSerial();
        const bool bUntouched =
            m_bPaintInProgress ? nLast + 1 == m_nPaintSerial && bApart : nLast == m_nPaintSerial;
        if (bCache && m_arrowHints.HasPatch(m_nPose, w, h, pSheet)) {
            if (!m_arrowHints.RestorePatchUnderHint(surface, bUntouched))
                m_arrowHints.CopyPatch(surface);
        } else {
            m_arrowHints.ForgetHint();
            const int nRows =
                pDC->StretchDIBits(x, y, cx, cy, GetFrameLeft(m_nPose) + kPatchSourceLeft,
                                   kPatchSourceBottom, kPatchSourceWidth, kPatchSourceHeight,
                                   GetSpritePixels(pSheet), pInfo, DIB_RGB_COLORS, SRCCOPY,
                                   m_pSpriteFile.GetContent());
            // Kept when the stretch drew every pixel of it: its source lies inside the sheet.
            const bool bWhole = GetDibWidth(pInfo) >=
                                    GetFrameLeft(m_nPose) + kPatchSourceLeft + kPatchSourceWidth &&
                                GetDibHeight(pInfo) >= kPatchSourceBottom + kPatchSourceHeight &&
                                nRows == rcPatch.Height();
            if (bCache && bWhole && !rcPatch.IsRectEmpty())
                m_arrowHints.KeepPatch(m_nPose, w, h, pSheet, rcPatch, surface);
        }
    }
    m_arrowHints.ForgetHint();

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
        if (bCache) {
            std::vector<ArrowHintCache::Segment> segments;
            for (int i = 1; i < 8; ++i)
                segments.push_back({at(xoff, outline[i - 1]), at(xoff, outline[i])});
            ArrowHintCache::PaintRuns(surface,
                                      m_arrowHints.GetPen(m_nCommand, 0, w, h, segments, 3).runs,
                                      PixelFromColor(kBlack));
        } else {
            pDC->MoveTo(at(xoff, outline[0]));
            for (int i = 1; i < 8; ++i)
                pDC->LineTo(at(xoff, outline[i]));
        }
    }

    // The fill stops at black: the outline and any black of the picture.
    {
        SelectedTool<CBrush> brush(*pDC, crFill);
        const CPoint seed = at(xoff, kArrowSeed);
        // In a partial paint the patch under the outline is the kept one.
        const bool bOverPatch =
            m_bPartialPaint == 1 && m_arrowHints.HasPatch(m_nPose, w, h, pSheet);
        if (!bCache)
            pDC->FloodFill(seed.x, seed.y, kBlack);
        else if (const ArrowHintCache::FillArea* fill =
                     m_arrowHints.FindFill(m_nCommand, w, h, surface, bOverPatch))
            ArrowHintCache::PaintRuns(surface, fill->region, PixelFromColor(crFill));
        else
            m_arrowHints.FillAndRecord(m_nCommand, w, h, surface, seed, crFill, bOverPatch);
    }

    // The negated commands are crossed out with a 6-pixel X.
    if (bCross) {
        SelectedTool<CPen> pen(*pDC, PS_SOLID, 6, kBlack);
        const CPoint from1 = at(xoff, {0.1, 0.7 - dy});
        const CPoint to1 = at(xoff, {0.5, 0.4 - dy});
        const CPoint from2 = at(xoff, {0.1, 0.4 - dy});
        const CPoint to2 = at(xoff, {0.5, 0.7 - dy});
        if (bCache) {
            ArrowHintCache::PaintRuns(
                surface,
                m_arrowHints.GetPen(m_nCommand, 1, w, h, {{from1, to1}, {from2, to2}}, 6).runs,
                PixelFromColor(kBlack));
        } else {
            pDC->MoveTo(from1);
            pDC->LineTo(to1);
            pDC->MoveTo(from2);
            pDC->LineTo(to2);
        }
    }

    // A partial paint's hint lies over the kept patch: the next one needs to put back only
    // this hint's pixels.
    if (bCache && m_bPartialPaint == 1 && m_arrowHints.HasPatch(m_nPose, w, h, pSheet))
        m_arrowHints.RememberHint(surface, m_nPaintSerial, m_nCommand);
}
