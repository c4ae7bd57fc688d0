#include "framework/gdi/CBrush.h"
#include "framework/gdi/CDC.h"
#include "framework/gdi/CPen.h"
#include "game/CTobrell01View.h"
#include "game/CommandTable.h"
#include "sprites/ArrowGeometry.h"
#include "sprites/SpriteFrames.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

// The arrow hint: over the middle of the picture, on the command's side, a large arrow in the
// command's colour pointing up for "raise" and down for "lower", crossed out for the negated
// commands (all four from the command table). Its shape and pens (sprites/ArrowGeometry.h) are
// laid out in fractions of the client area, so it grows with the window.

namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0);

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
    // Everything the hint shows of its command comes from the command's row of the table: its
    // side (white on the right), colour, direction and cross.
    const CommandInfo& command = GetCommandInfo(m_nCommand);
    const double xoff = command.side == FlagSide::White ? kWhiteArrowOffset : 0.0;
    // Fractions become pixels by truncation; the horizontal offset is added to the fraction
    // before the multiplication.
    auto at = [w, h, xoff](ArrowFraction f) {
        return CPoint(int((xoff + f.fx) * w), int(f.fy * h));
    };

    // The kept pieces stand in for the drawing only on the client's own surface.
    Surface& surface = pDC->GetSurface();
    const bool bKept =
        m_paintPieces == PaintPieces::Kept && surface.Width() == w && surface.Height() == h;
    const ArrowHintCache::Key key{m_nCommand, w, h, m_nPose, m_pSpriteFile.GetContent()};
    const BYTE* pSheet = m_pSpriteFile.Get();
    const auto* pInfo = reinterpret_cast<const BITMAPINFO*>(m_pSpriteInfo);

    // A partial paint leaves the middle of the picture as it was: the previous command's
    // arrow is covered with the matching piece of the current frame first.
    bool bOverPatch = false; // the kept patch lies under the arrow
    if (m_bPartialPaint == 1) {
        const double a = 20.0 * double(kPatchXFactor) * w;
        const double c = 90.0 * double(kPatchYFactor) * h;
        const int x = int(std::floor(a)) + 1;
        const int y = int(std::floor(c)) + 1;
        const int cx = int(std::floor(w - 2.0 * a));
        const int cy = int(std::floor(h - 2.0 * c));
        const CRect rcPatch(std::max(x, 0), std::max(y, 0), std::min(x + cx, w),
                            std::min(y + cy, h));
        if (bKept && m_arrowHints.PutBackPatch(surface, key)) {
            bOverPatch = true;
        } else {
            const int nRows = pDC->StretchDIBits(
                x, y, cx, cy, GetFrameLeft(m_nPose) + kPatchSourceLeft, kPatchSourceBottom,
                kPatchSourceWidth, kPatchSourceHeight, GetSpritePixels(pSheet), pInfo,
                DIB_RGB_COLORS, SRCCOPY, m_pSpriteFile.GetContent());
            // Kept when the stretch drew every pixel of it: its source lies inside the sheet.
            const bool bWhole = GetDibWidth(pInfo) >=
                                    GetFrameLeft(m_nPose) + kPatchSourceLeft + kPatchSourceWidth &&
                                GetDibHeight(pInfo) >= kPatchSourceBottom + kPatchSourceHeight &&
                                nRows == rcPatch.Height();
            if (bKept && bWhole && !rcPatch.IsRectEmpty()) {
                m_arrowHints.KeepPatch(key, rcPatch, surface);
                bOverPatch = true;
            }
        }
    }
    m_arrowHints.ForgetHint();

    // No command, no arrow.
    if (command.arrow == ArrowDirection::None)
        return;
    const bool bUp = command.arrow == ArrowDirection::Up;
    const ArrowFraction(&outline)[8] = bUp ? kUpArrow : kDownArrow;
    const ArrowLine(&cross)[2] = bUp ? kUpCross : kDownCross;

    // The outline.
    {
        SelectedTool<CPen> pen(*pDC, PS_SOLID, kOutlinePenWidth, kBlack);
        if (bKept) {
            std::array<ArrowHintCache::Segment, 7> segments;
            for (std::size_t i = 1; i < 8; ++i)
                segments[i - 1] = {at(outline[i - 1]), at(outline[i])};
            ArrowHintCache::PaintRuns(
                surface,
                m_arrowHints.GetPen(key, ArrowHintCache::Pen::Outline, segments, kOutlinePenWidth)
                    .runs,
                PixelFromColor(kBlack));
        } else {
            pDC->MoveTo(at(outline[0]));
            for (int i = 1; i < 8; ++i)
                pDC->LineTo(at(outline[i]));
        }
    }

    // The fill stops at black: the outline and any black of the picture.
    {
        SelectedTool<CBrush> brush(*pDC, command.crColour);
        const CPoint seed = at(kArrowSeed);
        if (!bKept)
            pDC->FloodFill(seed.x, seed.y, kBlack);
        else if (const ArrowHintCache::FillArea* fill =
                     m_arrowHints.FindFill(key, surface, bOverPatch))
            ArrowHintCache::PaintRuns(surface, fill->region, PixelFromColor(command.crColour));
        else
            m_arrowHints.FillAndRecord(key, surface, seed, command.crColour, bOverPatch);
    }

    // The negated commands are crossed out with a thick X.
    if (command.bCross) {
        SelectedTool<CPen> pen(*pDC, PS_SOLID, kCrossPenWidth, kBlack);
        if (bKept) {
            const ArrowHintCache::Segment segments[2] = {{at(cross[0].from), at(cross[0].to)},
                                                         {at(cross[1].from), at(cross[1].to)}};
            ArrowHintCache::PaintRuns(
                surface,
                m_arrowHints.GetPen(key, ArrowHintCache::Pen::Cross, segments, kCrossPenWidth).runs,
                PixelFromColor(kBlack));
        } else {
            for (const ArrowLine& line : cross) {
                pDC->MoveTo(at(line.from));
                pDC->LineTo(at(line.to));
            }
        }
    }

    // A partial paint's hint lies over the kept patch: the next one needs to put back only
    // this hint's pixels.
    if (bKept)
        m_arrowHints.FinishHint(surface, key, bOverPatch);
}
