/*
 * Checks which pixels CDC::LineTo inks for different pen widths, and how a device context and its
 * pens and brushes behave when they are selected, deleted, refused or exhausted. The drawing tests
 * fill a small Surface with Paper, draw through a CDC, then read the surface back with
 * InkedPixels. Most results are compared as exact pixel sets, so one pixel too many fails as
 * surely as one missing. DrawPolyline serves the tests of joined, wide and clipped strokes, while
 * tests that look at the context itself set up their own CDC.
 */
#include "framework/CException.h"
#include "framework/gdi/CDC.h"
#include "tests/support/GdiObjectLimit.h"
#include "tests/unit/gdi/GdiTestSupport.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

namespace {

constexpr COLORREF Paper = RGB(255, 255, 255);
// The three channels differ, so a mix-up of red and blue would give another colour and the pixel
// would not count as inked.
constexpr COLORREF Ink = RGB(200, 0, 50);

using PixelSet = std::set<std::pair<int, int>>;

// Matches the colour exactly, so a pixel of a nearby shade is left out. As the result is a set,
// drawing order and pixels inked twice make no difference.
PixelSet InkedPixels(const Surface& s, COLORREF ink) {
    PixelSet set;
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x)
            if (s.GetPixel(x, y) == ink)
                set.insert({x, y});
    return set;
}

PixelSet Rect(int left, int top, int right, int bottom) { // inclusive
    PixelSet set;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            set.insert({x, y});
    return set;
}

// Failure message only: one text line per row, top row first, with '#' for ink.
std::string Picture(const Surface& s, COLORREF ink) {
    std::string text;
    for (int y = 0; y < s.Height(); ++y) {
        for (int x = 0; x < s.Width(); ++x)
            text += s.GetPixel(x, y) == ink ? '#' : '.';
        text += '\n';
    }
    return text;
}

struct Segment {
    CPoint from, to;
};

// Needs at least one point, since the first is read unconditionally. The surface should hold no
// Ink beforehand, because the returned set covers the whole surface and not just this stroke.
PixelSet DrawPolyline(Surface& s, int width, std::initializer_list<CPoint> points) {
    CDC dc(s);
    CPen pen(PS_SOLID, width, Ink);
    CPen* old = dc.SelectObject(&pen);
    auto it = points.begin();
    dc.MoveTo(*it);
    for (++it; it != points.end(); ++it)
        dc.LineTo(*it);
    // The pen is local, so the previous one goes back in before it is destroyed.
    dc.SelectObject(old);
    return InkedPixels(s, Ink);
}

} // namespace

TEST(LineTo, OnePixelPenLeavesTheEndPointAndMovesThere) {
    struct Case {
        CPoint from, to;
        PixelSet expected;
    };
    // Rows round to the nearest pixel: from (0,0) to (6,2), x 2 lies at 0.67 and takes row 1,
    // while x 4 lies at 1.33 and stays there. A line of no length inks nothing, as its only point
    // is the excluded end.
    const Case cases[] = {
        {{1, 1}, {5, 1}, {{1, 1}, {2, 1}, {3, 1}, {4, 1}}},
        {{5, 1}, {1, 1}, {{5, 1}, {4, 1}, {3, 1}, {2, 1}}},
        {{2, 6}, {2, 2}, {{2, 6}, {2, 5}, {2, 4}, {2, 3}}},
        {{0, 0}, {3, 3}, {{0, 0}, {1, 1}, {2, 2}}},
        {{0, 0}, {6, 2}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}, {5, 2}}},
        {{3, 3}, {3, 3}, {}},
    };
    for (const Case& c : cases) {
        Surface s(8, 8, Paper);
        CDC dc(s);
        CPen pen(PS_SOLID, 1, Ink);
        dc.SelectObject(&pen);
        dc.MoveTo(c.from);
        EXPECT_TRUE(dc.LineTo(c.to));
        EXPECT_EQ(dc.GetCurrentPosition(), c.to);
        EXPECT_EQ(InkedPixels(s, Ink), c.expected) << Picture(s, Ink);
    }
}

TEST(LineTo, ThePenOfANewContextIsBlackAndOnePixel) {
    Surface s(4, 4, Paper);
    CDC dc(s);
    dc.MoveTo(0, 2);
    // The end point is left out, so the line must run to x 4, one past the surface, to fill
    // columns 0 to 3.
    dc.LineTo(4, 2);
    EXPECT_EQ(InkedPixels(s, RGB(0, 0, 0)), (PixelSet{{0, 2}, {1, 2}, {2, 2}, {3, 2}}));
}

TEST(LineTo, ThreePixelPenCoversTheSquareAroundEachPointWithBothEnds) {
    Surface s(12, 8, Paper);
    // Unlike the one-pixel pen, this one covers its end point: columns 3 - 1 to 7 + 1, rows 4 - 1
    // to 4 + 1.
    EXPECT_EQ(DrawPolyline(s, 3, {{3, 4}, {7, 4}}), Rect(2, 3, 8, 5)) << Picture(s, Ink);

    // A corner: the join is filled, no notch.
    Surface corner(10, 10, Paper);
    // Horizontal arm; the vertical one is added below, and the set absorbs the 3 x 3 block they
    // share at the corner.
    PixelSet expected = Rect(1, 1, 7, 3);
    for (const auto& p : Rect(5, 1, 7, 8))
        expected.insert(p);
    EXPECT_EQ(DrawPolyline(corner, 3, {{2, 2}, {6, 2}, {6, 7}}), expected) << Picture(corner, Ink);
}

TEST(LineTo, SixPixelPenHasRoundEnds) {
    // The disc of 6 is a 6 x 6 block without its corner pixels, centred on the point's
    // top-left corner: columns and rows -3 to +2.
    Surface s(16, 12, Paper);
    PixelSet expected = Rect(3, 3, 12, 8);
    for (const auto& p : PixelSet{{3, 3}, {12, 3}, {3, 8}, {12, 8}})
        expected.erase(p);
    EXPECT_EQ(DrawPolyline(s, 6, {{6, 6}, {10, 6}}), expected) << Picture(s, Ink);

    Surface dot(8, 8, Paper);
    PixelSet disc = Rect(1, 1, 6, 6);
    for (const auto& p : PixelSet{{1, 1}, {6, 1}, {1, 6}, {6, 6}})
        disc.erase(p);
    // A segment of no length still stamps one whole disc with a wide pen.
    EXPECT_EQ(DrawPolyline(dot, 6, {{4, 4}, {4, 4}}), disc) << Picture(dot, Ink);
}

TEST(LineTo, WideDiagonalsAreAsThickAsTheirPen) {
    // A 45-degree line of width 6 seen along a row crosses the stroke in at least 6 pixels
    // away from its ends, and never in more than 9 (6 * sqrt 2 plus the stamping).
    Surface s(40, 40, Paper);
    DrawPolyline(s, 6, {{5, 5}, {34, 34}});
    // These rows stay clear of the end discs, which reach down to row 7 and start again at row 31.
    for (int y = 12; y < 28; ++y) {
        int run = 0;
        for (int x = 0; x < 40; ++x)
            run += s.GetPixel(x, y) == Ink;
        EXPECT_GE(run, 6) << y;
        // Discs of 6 stamped along the diagonal cover columns y - 4 to y + 4 of row y, which is
        // nine pixels.
        EXPECT_LE(run, 9) << y;
    }
}

TEST(LineTo, LinesReachingFarOutsideAreClipped) {
    Surface s(8, 8, Paper);
    EXPECT_EQ(DrawPolyline(s, 1, {{-1000000000, 3}, {1000000000, 3}}), Rect(0, 3, 7, 3));
    Surface wide(8, 8, Paper);
    // The two ends are 4,000,000,000 apart, more than a 32-bit int can hold.
    EXPECT_EQ(DrawPolyline(wide, 3, {{4, -2000000000}, {4, 2000000000}}), Rect(3, 0, 5, 7));
}

TEST(LineTo, ALineFromFarOutsideKeepsItsExactSlopeOnTheSurface) {
    // 4,000,000,000 steps across and 3,999,999,999 down: the row of a visible step is a
    // product beyond 64 bits divided back, and one row too many or too few shows at once.
    Surface s(8, 8, Paper);
    // At x 0 the exact row is 0.5, and the tie goes to row 1. At x 1 it is just under 1.5, so the
    // row is 1 again; from there row and column stay equal.
    PixelSet expected = {{0, 1}};
    for (int x = 1; x < 8; ++x)
        expected.insert({x, x});
    EXPECT_EQ(DrawPolyline(s, 1, {{-2000000000, -1999999999}, {2000000000, 2000000000}}), expected);
}

TEST(SelectObject, ReturnsThePreviousObjectAndRefusesEmptyOnes) {
    Surface s(8, 8, Paper);
    CDC dc(s);
    CPen red(PS_SOLID, 1, RGB(255, 0, 0));
    CPen blue(PS_SOLID, 3, RGB(0, 0, 255));
    CPen* stock = dc.SelectObject(&red);
    ASSERT_NE(stock, nullptr);
    EXPECT_EQ(stock->GetColor(), RGB(0, 0, 0));
    EXPECT_EQ(stock->GetWidth(), 1);
    EXPECT_EQ(dc.SelectObject(&blue), &red);
    CPen empty;
    EXPECT_EQ(dc.SelectObject(&empty), nullptr);
    EXPECT_EQ(dc.SelectObject(static_cast<CPen*>(nullptr)), nullptr);
    // Getting blue back shows that the two refused calls left the selection alone.
    EXPECT_EQ(dc.SelectObject(stock), &blue);

    CBrush green(RGB(0, 255, 0));
    CBrush* stockBrush = dc.SelectObject(&green);
    ASSERT_NE(stockBrush, nullptr);
    EXPECT_EQ(stockBrush->GetColor(), RGB(255, 255, 255));
    EXPECT_EQ(dc.SelectObject(stockBrush), &green);
}

TEST(SelectObject, AnObjectDeletedWhileSelectedIsNeverReadAgain) {
    Surface s(8, 8, Paper);
    CDC dc(s);
    {
        CPen pen(PS_SOLID, 1, Ink);
        dc.SelectObject(&pen);
        EXPECT_TRUE(pen.DeleteObject());
        EXPECT_FALSE(pen.DeleteObject());
    }
    dc.MoveTo(0, 0);
    // The pen object is gone by now, yet the context must still draw in its colour.
    dc.LineTo(3, 0);
    EXPECT_EQ(InkedPixels(s, Ink), (PixelSet{{0, 0}, {1, 0}, {2, 0}}));
}

TEST(CreatePen, RefusedPensThrowTheResourceException) {
    EXPECT_THROW((CPen(7, 1, Ink)), CResourceException);
    EXPECT_THROW((CPen(PS_SOLID, -1, Ink)), CResourceException);
    EXPECT_THROW((CPen(PS_SOLID, CPen::MaxWidth + 1, Ink)), CResourceException);
    CPen pen;
    EXPECT_TRUE(pen.CreatePen(PS_SOLID, 6, Ink));
    // The refusal here is a return value, not an exception, and the first pen's width stays.
    EXPECT_FALSE(pen.CreatePen(PS_SOLID, 3, Ink)); // already made
    EXPECT_EQ(pen.GetWidth(), 6);
}

TEST(CreatePen, ExhaustedObjectsThrowForPensAndBrushes) {
    // Held in an optional so that the limit can be lifted before the test ends.
    std::optional<GdiObjectLimit> limit(std::in_place, 1);
    CPen first(PS_SOLID, 3, Ink);
    EXPECT_THROW((CPen(PS_SOLID, 3, Ink)), CResourceException);
    // The inner parentheses matter: a bare CBrush(Ink) as a statement would declare a variable
    // named Ink. Pens and brushes draw on the same limit, so the one pen leaves no room for a
    // brush.
    EXPECT_THROW((CBrush(Ink)), CResourceException);
    // A device context's own pen and brush still exist.
    Surface s(4, 4, Paper);
    CDC dc(s);
    EXPECT_NE(dc.SelectObject(&first), nullptr);
    limit.reset();
    EXPECT_NO_THROW((CBrush(Ink)));
}
