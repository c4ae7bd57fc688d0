/*
 * Turns small text pictures into surfaces, fills them through a device context and turns the
 * result back into text, so a failure shows the whole picture. The fill spreads from a seed over
 * every colour but the boundary's. Two larger surfaces, a winding corridor and a pen-drawn arrow,
 * are checked pixel by pixel instead.
 */
#include "framework/gdi/CDC.h"
#include "tests/unit/gdi/GdiTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Pictures as text: '#' boundary, '.' paper, 'o' another colour, '*' the fill.
constexpr COLORREF Boundary = RGB(0, 0, 0);
constexpr COLORREF Paper = RGB(255, 255, 255);
constexpr COLORREF Other = RGB(90, 90, 200);
constexpr COLORREF Fill = RGB(255, 0, 0);

// The first row sets the width, so there must be at least one row and none may be shorter than it.
// A character without a colour of its own becomes paper.
Surface FromPicture(const std::vector<std::string>& rows) {
    Surface s(int(rows[0].size()), int(rows.size()), Paper);
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x) {
            const char c = rows[std::size_t(y)][std::size_t(x)];
            s.SetPixel(x, y, c == '#' ? Boundary : c == 'o' ? Other : c == '*' ? Fill : Paper);
        }
    return s;
}

// The inverse of FromPicture. A colour outside the four gives '?', which no expected picture
// contains, so a stray colour fails the comparison.
std::vector<std::string> ToPicture(const Surface& s) {
    std::vector<std::string> rows;
    for (int y = 0; y < s.Height(); ++y) {
        std::string row;
        for (int x = 0; x < s.Width(); ++x) {
            const COLORREF c = s.GetPixel(x, y);
            row += c == Boundary ? '#'
                   : c == Other  ? 'o'
                   : c == Fill   ? '*'
                   : c == Paper  ? '.'
                                 : '?';
        }
        rows.push_back(row);
    }
    return rows;
}

// Fills from (x, y) with a brush of the given colour and returns what FloodFill returned. The
// boundary colour stays Boundary even when the brush has another or the same one.
BOOL FillAt(Surface& s, int x, int y, COLORREF brushColor = Fill) {
    CDC dc(s);
    CBrush brush(brushColor);
    CBrush* old = dc.SelectObject(&brush);
    const BOOL result = dc.FloodFill(x, y, Boundary);
    // brush is destroyed before dc, so the old brush goes back first.
    dc.SelectObject(old);
    return result;
}

} // namespace

TEST(FloodFill, FillsTheRegionInsideTheBoundaryWhateverItsColours) {
    Surface s = FromPicture({"........", ".######.", ".#..o.#.", ".#.oo.#.", ".#.##.#.", ".#.#..#.",
                             ".######.", "........"});
    EXPECT_TRUE(FillAt(s, 2, 2));
    EXPECT_EQ(ToPicture(s),
              (std::vector<std::string>{"........", ".######.", ".#****#.", ".#****#.", ".#*##*#.",
                                        ".#*#**#.", ".######.", "........"}));
}

TEST(FloodFill, DoesNotLeakThroughDiagonalGaps) {
    // The wall's pixels touch only at their corners. The fill steps across pixel edges, so it
    // colours (2, 1) but cannot slip between (1, 1) and (2, 2) to (1, 2).
    Surface s = FromPicture({"#.......", ".#......", "..#.....", "...#....", "....#...", ".....#..",
                             "......#.", ".......#"});
    EXPECT_TRUE(FillAt(s, 6, 1));
    EXPECT_EQ(ToPicture(s),
              (std::vector<std::string>{"#*******", ".#******", "..#*****", "...#****", "....#***",
                                        ".....#**", "......#*", ".......#"}));
}

TEST(FloodFill, SeedOnTheBoundaryOrOutsideFillsNothing) {
    const std::vector<std::string> picture = {"....", ".##.", ".##.", "...."};
    struct Seed {
        int x, y;
    };
    // One seed on the boundary, then one just past each side of the 4 x 4 surface: -1 and 4 are
    // the first coordinates outside.
    for (const Seed seed : {Seed{1, 1}, Seed{-1, 0}, Seed{4, 0}, Seed{0, -1}, Seed{0, 4}}) {
        Surface s = FromPicture(picture);
        EXPECT_FALSE(FillAt(s, seed.x, seed.y)) << seed.x << "," << seed.y;
        EXPECT_EQ(ToPicture(s), picture);
    }
}

TEST(FloodFill, AFillColourAlreadyInTheRegionStillEnds) {
    // The seed already has the brush's colour. A fill that took this colour as a sign of finished
    // work would stop at once and leave the paper at (1, 0).
    Surface s = FromPicture({"*..*", "*##.", "..#*", "****"});
    EXPECT_TRUE(FillAt(s, 0, 0));
    EXPECT_EQ(ToPicture(s), (std::vector<std::string>{"****", "*##*", "**#*", "****"}));
    // The brush in the boundary colour paints the region once and stops.
    Surface t = FromPicture({"....", ".##.", "....", "...."});
    EXPECT_TRUE(FillAt(t, 0, 0, Boundary));
    EXPECT_EQ(ToPicture(t), (std::vector<std::string>{"####", "####", "####", "####"}));
}

TEST(FloodFill, ALargeWindingRegionNeedsNoRecursion) {
    // A serpentine of 1-pixel corridors over 1024 x 1024: a recursive fill would be millions of
    // frames deep.
    const int size = 1024;
    Surface s(size, size, Paper);
    // Odd rows are walls with a single gap, at the right end for y = 1, at the left for y = 3, and
    // so on in turn. The fill must therefore cross each corridor in full to reach the next.
    for (int y = 1; y < size; y += 2)
        for (int x = 0; x < size; ++x)
            if ((y / 2) % 2 == 0 ? x != size - 1 : x != 0)
                s.SetPixel(x, y, Boundary);
    EXPECT_TRUE(FillAt(s, 0, 0));
    for (int y = 0; y < size; y += 2) {
        EXPECT_EQ(s.GetPixel(0, y), Fill);
        EXPECT_EQ(s.GetPixel(size - 1, y), Fill);
    }
    // A wall pixel away from the gap, to show that the walls were not painted over.
    EXPECT_EQ(s.GetPixel(5, 1), Boundary);
}

TEST(FloodFill, AnOutlineOfAThreePixelPenHoldsTheFill) {
    // An arrow outline with slanted head edges, as the hint draws it over a 250 x 333 picture.
    Surface s(250, 333, Paper);
    CDC dc(s);
    CPen pen(PS_SOLID, 3, Boundary);
    CPen* oldPen = dc.SelectObject(&pen);
    // The outline ends where it starts, and the wide pen covers both ends, so no gap is left at
    // the closing corner.
    dc.MoveTo(62, 199);
    for (const CPoint p : {CPoint(62, 133), CPoint(37, 133), CPoint(75, 99), CPoint(112, 133),
                           CPoint(87, 133), CPoint(87, 199), CPoint(62, 199)})
        dc.LineTo(p);
    dc.SelectObject(oldPen);
    CBrush brush(Fill);
    CBrush* oldBrush = dc.SelectObject(&brush);
    EXPECT_TRUE(dc.FloodFill(75, 166, Boundary));
    dc.SelectObject(oldBrush);
    int filled = 0;
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x)
            if (s.GetPixel(x, y) == Fill) {
                ++filled;
                // The box spans the outline's corner points, x 37 to 112 and y 99 to 199. ASSERT
                // stops at the first leaked pixel instead of reporting thousands.
                ASSERT_TRUE(x > 36 && x < 113 && y > 98 && y < 200) << x << "," << y;
            }
    // The pen leaves columns 64 to 85 of the shaft free, 22 pixels across, so 20 * 60 is a
    // cautious share for it.
    EXPECT_GT(filled, 20 * 60 + 1000);    // the shaft and most of the head
    EXPECT_EQ(s.GetPixel(75, 105), Fill); // near the tip
    EXPECT_EQ(s.GetPixel(45, 160), Paper);
}
