// The arrow hint: the patch of a partial paint, the outline, the fill and the cross, drawn by
// the play view onto a surface of one plain colour, so that each part shows; the fill against
// black pixels of the picture in a real paint; and the tools when one cannot be made.

#include "app/ResourceIds.h"
#include "framework/CException.h"
#include "framework/gdi/CDC.h"
#include "sprites/ArrowGeometry.h"
#include "tests/support/GdiObjectLimit.h"
#include "tests/integration/render/RenderFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::uint32_t BitsOf(float f) {
    std::uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

// The patch's factors are written as exact hexadecimal literals; they must stay the very floats
// whose bit patterns place the patch, one pixel narrower and lower than the frame's piece.
TEST(ArrowGeometry, PatchFactorsHaveTheirBitPatterns) {
    EXPECT_EQ(BitsOf(kPatchXFactor), 0x3B83126Fu);
    EXPECT_EQ(BitsOf(kPatchYFactor), 0x3B44CE08u);
    EXPECT_GT(double(kPatchXFactor), 0.004);
    EXPECT_GT(double(kPatchYFactor), 1.0 / 333.0);
}

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kPaper = RGB(90, 90, 50); // no colour of the sheet, the arrow or the text

// The arrows at 250 x 333 as pixels: the eight outline points, the seed and the two lines of
// the cross.
struct ArrowPixels {
    LONG command;
    std::vector<CPoint> outline;
    CPoint seed;
    std::vector<CPoint> cross; // from, to, from, to; empty without a cross
    COLORREF fill;
};

const ArrowPixels kCommand1 = {
    1,
    {{62, 199}, {62, 133}, {37, 133}, {75, 99}, {112, 133}, {87, 133}, {87, 199}, {62, 199}},
    {75, 166},
    {},
    kRed};
const ArrowPixels kCommand3 = {
    3, kCommand1.outline, {75, 166}, {{25, 199}, {125, 99}, {25, 99}, {125, 199}}, kRed};
const ArrowPixels kCommand8 = {8,
                               {{162, 133},
                                {162, 199},
                                {137, 199},
                                {175, 233},
                                {212, 199},
                                {187, 199},
                                {187, 133},
                                {162, 133}},
                               {175, 166},
                               {{125, 233}, {225, 133}, {125, 133}, {225, 233}},
                               kWhite};

// The arrow drawn from its pixels with the tools it is made with: the 3-pixel outline, the
// fill bounded by black, the 6-pixel cross.
void DrawReferenceArrow(CDC& dc, const ArrowPixels& a) {
    CPen outline(PS_SOLID, 3, kBlack);
    CPen* old = dc.SelectObject(&outline);
    dc.MoveTo(a.outline[0]);
    for (std::size_t i = 1; i < a.outline.size(); ++i)
        dc.LineTo(a.outline[i]);
    dc.SelectObject(old);
    CBrush brush(a.fill);
    CBrush* oldBrush = dc.SelectObject(&brush);
    dc.FloodFill(a.seed.x, a.seed.y, kBlack);
    dc.SelectObject(oldBrush);
    if (!a.cross.empty()) {
        CPen cross(PS_SOLID, 6, kBlack);
        old = dc.SelectObject(&cross);
        dc.MoveTo(a.cross[0]);
        dc.LineTo(a.cross[1]);
        dc.MoveTo(a.cross[2]);
        dc.LineTo(a.cross[3]);
        dc.SelectObject(old);
    }
}

class ArrowOverlay : public ::testing::Test {
protected:
    void SetUp() override {
        m_h = StartWithNoiseSheet();
        ASSERT_TRUE(m_h->IsStarted());
        m_view = m_h->View();
    }

    // The overlay alone, as the paint calls it (HALFTONE set), on a plain surface.
    Surface Draw(LONG command, LONG pose, BOOL partial, int w = 250, int h = 333) {
        Surface s(w, h, kPaper);
        CDC dc(s);
        dc.SetStretchBltMode(HALFTONE);
        m_view->m_nCommand = command;
        m_view->m_nPose = pose;
        m_view->m_bPartialPaint = partial;
        m_view->DrawArrowOverlay(&dc, CRect(0, 0, w, h));
        return s;
    }

    std::unique_ptr<GameHarness> m_h;
    CTobrell01View* m_view = nullptr;
};

} // namespace

TEST_F(ArrowOverlay, OutlineSeedAndCrossOfCommands1_3And8) {
    for (const ArrowPixels* a : {&kCommand1, &kCommand3, &kCommand8}) {
        SCOPED_TRACE("command " + std::to_string(a->command));
        const Surface s = Draw(a->command, 4, FALSE);
        for (const CPoint p : a->outline)
            EXPECT_EQ(s.GetPixel(p.x, p.y), kBlack) << p.x << "," << p.y;
        for (const CPoint p : a->cross)
            EXPECT_EQ(s.GetPixel(p.x, p.y), kBlack) << p.x << "," << p.y;
        EXPECT_EQ(s.GetPixel(a->seed.x, a->seed.y), a->fill);
        // Command 1 has no cross: where command 3's would end there is still paper.
        if (a->cross.empty()) {
            EXPECT_EQ(s.GetPixel(25, 199), kPaper);
            EXPECT_EQ(s.GetPixel(125, 99), kPaper);
        }
        Surface expected(250, 333, kPaper);
        CDC dc(expected);
        DrawReferenceArrow(dc, *a);
        EXPECT_EQ(FirstDifference(s, expected), "");
    }
}

// The offset of a white arrow is added to each fraction before the multiplication: at a
// width of 170, (0.4 + 0.3) x 170 truncates to 118 where 0.4 x 170 + 0.3 x 170 would give 119.
TEST_F(ArrowOverlay, WhiteArrowOffsetIsAddedBeforeScaling) {
    const ArrowPixels command5 = {
        5,
        {{110, 135}, {110, 90}, {93, 90}, {118, 67}, {144, 90}, {127, 90}, {127, 135}, {110, 135}},
        {118, 113},
        {},
        kWhite};
    const Surface s = Draw(5, 4, FALSE, 170, 226);
    Surface expected(170, 226, kPaper);
    CDC dc(expected);
    DrawReferenceArrow(dc, command5);
    EXPECT_EQ(FirstDifference(s, expected), "");
}

// Every command: its side, colour, direction and cross, seen at characteristic pixels.
TEST_F(ArrowOverlay, EachCommandHasItsSideColourDirectionAndCross) {
    struct Case {
        LONG command;
        int xTip, yTip; // the outline's tip
        COLORREF fill;
        bool cross;
    };
    const Case cases[] = {
        {1, 75, 99, kRed, false},   {2, 75, 233, kRed, false},   {3, 75, 99, kRed, true},
        {4, 75, 233, kRed, true},   {5, 175, 99, kWhite, false}, {6, 175, 233, kWhite, false},
        {7, 175, 99, kWhite, true}, {8, 175, 233, kWhite, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("command " + std::to_string(c.command));
        const Surface s = Draw(c.command, 4, FALSE);
        EXPECT_EQ(s.GetPixel(c.xTip, c.yTip), kBlack);
        EXPECT_EQ(s.GetPixel(c.xTip, 166), c.fill); // the shaft
        // The cross's upper-left end: (0.1, 0.6) for the up arrow, (0.1, 0.4) for the down one.
        const int xCross = c.xTip - 50;
        const int yCross = c.yTip == 99 ? 99 : 133;
        EXPECT_EQ(s.GetPixel(xCross, yCross) == kBlack, c.cross);
        // Nothing on the other side.
        const int xOther = c.xTip == 75 ? 175 : 75;
        EXPECT_EQ(s.GetPixel(xOther, 166), kPaper);
    }
}

// A partial paint covers the previous arrow with the matching piece of the current frame: at
// 250 x 333 destination (21, 91), 209 x 152, from frame x 20, 90 rows up from the bottom,
// 210 x 152. The factors' single precision makes the destination one pixel smaller than 0.84 w
// and 153/333 h when those are whole numbers.
TEST_F(ArrowOverlay, PatchOfAPartialPaint) {
    struct Case {
        int w, h;
        int x, y, cx, cy; // the patch's destination
    };
    const Case cases[] = {
        {250, 333, 21, 91, 209, 152},
        {257, 333, 21, 91, 215, 152}, // A = 20.56: the left edge is floor(A) + 1, not rounded
        {300, 400, 25, 109, 251, 183},
        {500, 666, 41, 181, 419, 305},
    };
    for (const Case& c : cases) {
        for (LONG pose : {4, 1}) {
            SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " pose " +
                         std::to_string(pose));
            const Surface s = Draw(1, pose, TRUE, c.w, c.h);
            // The edges, beside and away from the arrow (x 0.15 w to 0.45 w).
            const int xRight = c.x + c.cx - 1;
            const int yMiddle = c.h / 2;
            const int xLate = c.w * 7 / 10;
            EXPECT_EQ(s.GetPixel(c.x - 1, yMiddle), kPaper);
            EXPECT_NE(s.GetPixel(c.x, yMiddle), kPaper);
            EXPECT_NE(s.GetPixel(xRight, yMiddle), kPaper);
            EXPECT_EQ(s.GetPixel(xRight + 1, yMiddle), kPaper);
            EXPECT_EQ(s.GetPixel(xLate, c.y - 1), kPaper);
            EXPECT_NE(s.GetPixel(xLate, c.y), kPaper);
            EXPECT_NE(s.GetPixel(xLate, c.y + c.cy - 1), kPaper);
            EXPECT_EQ(s.GetPixel(xLate, c.y + c.cy), kPaper);
            if (c.w == 250) {
                // Patch and arrow from their pixels.
                Surface expected(250, 333, kPaper);
                CDC dc(expected);
                DrawSheet(dc, 21, 91, 209, 152, (pose - 1) * 250 + 20, 90, 210, 152);
                DrawReferenceArrow(dc, kCommand1);
                EXPECT_EQ(FirstDifference(s, expected), "");
            }
        }
    }
    // Pose 4's source starts at sheet column 770: its rows match the sheet there, one to one
    // in height (152 rows from row 91 of the frame, counted from the top).
    const Surface s = Draw(8, 4, TRUE);
    Surface expected(250, 333, kPaper);
    CDC dc(expected);
    DrawSheet(dc, 21, 91, 209, 152, 770, 90, 210, 152);
    DrawReferenceArrow(dc, kCommand8);
    EXPECT_EQ(FirstDifference(s, expected), "");
}

TEST_F(ArrowOverlay, FullPaintDrawsNoPatch) {
    const Surface s = Draw(1, 4, FALSE);
    Surface expected(250, 333, kPaper);
    CDC dc(expected);
    DrawReferenceArrow(dc, kCommand1);
    EXPECT_EQ(FirstDifference(s, expected), "");
}

// In a real paint the fill stops at black pixels of the picture as at the outline: a black
// block inside the shaft stays black, a black line across the shaft keeps the fill out of the
// part beyond it, and a black seed fills nothing.
TEST_F(ArrowOverlay, FillStopsAtBlackPicturePixels) {
    ASSERT_TRUE(m_h->StartGame());
    m_h->Backend().Command(ID_ARROW_SHOW);
    m_h->Backend().RunFor(0);
    ASSERT_EQ(m_view->m_nPose, 4);
    m_view->m_nCommand = 1;
    ASSERT_TRUE(Repaint(*m_h, TRUE));
    const Surface& s = ViewSurface(*m_h);
    for (int y = kBlackBlock.top; y < kBlackBlock.bottom; ++y)
        for (int x = kBlackBlock.left; x < kBlackBlock.right; ++x)
            EXPECT_EQ(s.GetPixel(x, y), kBlack) << x << "," << y;
    EXPECT_EQ(s.GetPixel(kBlackBlock.left - 1, 152), kRed);
    EXPECT_EQ(s.GetPixel(75, 184), kRed);
    EXPECT_EQ(s.GetPixel(75, 185), kBlack);
    // Below the line, inside the outline (x 64 to 85, rows 186 to 197), the picture remains.
    for (int y = 186; y < 198; ++y)
        for (int x = 64; x < 86; ++x)
            EXPECT_EQ(s.GetPixel(x, y), GetFrameColour(4, x, y)) << x << "," << y;

    // Command 5's seed (175, 166) is black in this frame: the white arrow stays unfilled.
    m_view->m_nCommand = 5;
    ASSERT_TRUE(Repaint(*m_h, TRUE));
    EXPECT_EQ(ViewSurface(*m_h).GetPixel(175, 166), kBlack);
    for (int y = 140; y < 195; ++y)
        for (int x = 164; x < 186; ++x) {
            if (x != 175 || y != 166) {
                EXPECT_EQ(ViewSurface(*m_h).GetPixel(x, y), GetFrameColour(4, x, y))
                    << x << "," << y;
            }
        }
}

// When a tool cannot be made the overlay stops there with the framework's resource exception;
// the context has its previous pen and brush again, and what was drawn before stays.
TEST_F(ArrowOverlay, ToolThatCannotBeMadeEndsTheOverlayWithTheContextRestored) {
    struct Case {
        int toolsMade; // before the next creation fails
        bool outline, fill;
    };
    for (const Case c : {Case{0, false, false}, Case{1, true, false}, Case{2, true, true}}) {
        SCOPED_TRACE(std::to_string(c.toolsMade) + " tools made");
        Surface s(250, 333, kPaper);
        CDC dc(s);
        CPen myPen(PS_SOLID, 1, RGB(1, 2, 3));
        CBrush myBrush(RGB(4, 5, 6));
        dc.SelectObject(&myPen);
        dc.SelectObject(&myBrush);
        m_view->m_nCommand = 8;
        m_view->m_nPose = 4;
        m_view->m_bPartialPaint = 0;
        {
            GdiObjectLimit limit(c.toolsMade);
            EXPECT_THROW(m_view->DrawArrowOverlay(&dc, CRect(0, 0, 250, 333)), CResourceException);
        }
        CPen probePen(PS_SOLID, 1, kBlack);
        CBrush probeBrush(kBlack);
        EXPECT_EQ(dc.SelectObject(&probePen), &myPen);
        EXPECT_EQ(dc.SelectObject(&probeBrush), &myBrush);
        EXPECT_EQ(s.GetPixel(175, 233) == kBlack, c.outline);
        EXPECT_EQ(s.GetPixel(175, 166) == kWhite, c.fill);
        EXPECT_NE(s.GetPixel(125, 133), kBlack); // never the cross
    }
}

// In a real paint the failure ends the paint: the window counts as painted, the pending
// partial paint stays pending, and the next paint draws everything.
TEST_F(ArrowOverlay, ToolFailureInAPaintKeepsThePartialPaintPending) {
    ASSERT_TRUE(m_h->StartGame());
    m_h->Backend().Command(ID_ARROW_SHOW);
    m_h->Backend().RunFor(0);
    ASSERT_TRUE(m_h->RunUntilPainted());
    m_view->m_nCommand = 1;
    m_view->m_bPartialPaint = 1;
    {
        GdiObjectLimit limit(1);
        ASSERT_TRUE(Repaint(*m_h, FALSE));
        EXPECT_EQ(m_view->m_bPartialPaint, 1);
        EXPECT_FALSE(m_h->Backend().IsInvalid(m_view->m_hWnd));
    }
    ASSERT_TRUE(Repaint(*m_h, FALSE));
    EXPECT_EQ(m_view->m_bPartialPaint, 0);
    EXPECT_EQ(ViewSurface(*m_h).GetPixel(75, 166), kRed);
}
