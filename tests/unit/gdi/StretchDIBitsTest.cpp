#include "framework/gdi/CDC.h"
#include "framework/gdi/DibStretcher.h"
#include "tests/unit/gdi/GdiTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <utility>

namespace {

constexpr COLORREF Sentinel = RGB(1, 2, 3); // not grey, so untouched pixels stand out
constexpr std::uint32_t SentinelPixel = PixelFromColor(Sentinel);

struct Blit {
    int xDest, yDest, nDestWidth, nDestHeight, xSrc, ySrc, nSrcWidth, nSrcHeight;
};

int Draw(Surface& surface, const TestDib& dib, const Blit& b, int mode) {
    CDC dc(surface);
    dc.SetStretchBltMode(mode);
    return dc.StretchDIBits(b.xDest, b.yDest, b.nDestWidth, b.nDestHeight, b.xSrc, b.ySrc,
                            b.nSrcWidth, b.nSrcHeight, dib.Bits(), dib.Info(), DIB_RGB_COLORS,
                            SRCCOPY, dib.Content());
}

DibStretcher::Rectangles RectanglesOf(const Blit& b) {
    return {b.xDest, b.yDest, b.nDestWidth, b.nDestHeight,
            b.xSrc,  b.ySrc,  b.nSrcWidth,  b.nSrcHeight};
}

// Expects the surface to hold `greys` (top-down, -1 for untouched) exactly.
void ExpectGreys(const Surface& s, const std::vector<std::vector<int>>& greys) {
    ASSERT_EQ(int(greys.size()), s.Height());
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x) {
            const int want = greys[std::size_t(y)][std::size_t(x)];
            if (want < 0)
                EXPECT_EQ(s.At(x, y), SentinelPixel) << "untouched pixel " << x << "," << y;
            else
                EXPECT_EQ(s.At(x, y), PixelFromColor(RGB(want, want, want)))
                    << "pixel " << x << "," << y << " grey " << GreyAt(s, x, y) << " want " << want;
        }
}

// An independent double-precision model of the smooth filter: bilinear between pixel centres
// when enlarging, the area average when shrinking, sampling held inside source rectangle and
// bitmap.
std::vector<std::pair<int, double>> ReferenceTaps(int k, int d, int s0, int s, int n) {
    const int lo = std::max(s0, 0);
    const int hi = std::min(s0 + s, n) - 1;
    if (s == d)
        return {{s0 + k, 1.0}};
    if (s < d) {
        double u = s0 + (k + 0.5) * s / d - 0.5;
        u = std::clamp(u, double(lo), double(hi));
        const int i0 = int(std::floor(u));
        const double f = u - i0;
        if (i0 >= hi)
            return {{hi, 1.0}};
        return {{i0, 1.0 - f}, {i0 + 1, f}};
    }
    const double a = s0 + double(k) * s / d;
    const double b = s0 + double(k + 1) * s / d;
    std::vector<std::pair<int, double>> taps;
    for (int i = int(std::floor(a)); i < int(std::ceil(b)); ++i)
        taps.push_back(
            {std::clamp(i, lo, hi), (std::min(i + 1.0, b) - std::max(double(i), a)) / (b - a)});
    return taps;
}

std::vector<std::vector<int>> PseudoRandomImage(int width, int height, unsigned seed) {
    std::vector<std::vector<int>> rows(std::size_t(height),
                                       std::vector<int>(std::size_t(width), 0));
    for (auto& row : rows)
        for (int& v : row) {
            seed = seed * 1103515245u + 12345u;
            v = int((seed >> 16) & 0xFF);
        }
    return rows;
}

} // namespace

TEST(StretchDIBits, OneToOneCopiesExactlyInEveryMode) {
    // Rows top-down; the bitmap stores them bottom-up, so this also checks the flip.
    const TestDib dib({{10, 20, 30, 40}, {50, 60, 70, 80}, {90, 100, 110, 120}});
    for (const int mode : {HALFTONE, COLORONCOLOR, BLACKONWHITE}) {
        Surface s(6, 5, Sentinel);
        EXPECT_EQ(Draw(s, dib, {1, 1, 4, 3, 0, 0, 4, 3}, mode), 3);
        ExpectGreys(s, {{-1, -1, -1, -1, -1, -1},
                        {-1, 10, 20, 30, 40, -1},
                        {-1, 50, 60, 70, 80, -1},
                        {-1, 90, 100, 110, 120, -1},
                        {-1, -1, -1, -1, -1, -1}});
    }
}

TEST(StretchDIBits, SourceYCountsFromTheBottomRow) {
    const TestDib dib({{10, 20, 30, 40}, {50, 60, 70, 80}, {90, 100, 110, 120}});
    Surface s(3, 2, Sentinel);
    // y 1 from the bottom, two rows high: the middle and top rows, columns 1 and 2.
    Draw(s, dib, {0, 0, 2, 2, 1, 1, 2, 2}, HALFTONE);
    ExpectGreys(s, {{20, 30, -1}, {60, 70, -1}});
}

TEST(StretchDIBits, ColorOnColorTakesTheNearestPixel) {
    const TestDib dib({{0, 100, 200, 250}});
    struct Case {
        Blit blit;
        std::vector<int> row;
    };
    const Case cases[] = {
        {{0, 0, 8, 1, 0, 0, 4, 1}, {0, 0, 100, 100, 200, 200, 250, 250}}, // 2x
        {{0, 0, 2, 1, 0, 0, 4, 1}, {100, 250, -1, -1, -1, -1, -1, -1}},   // centres 1 and 3
        {{0, 0, 5, 1, 0, 0, 3, 1}, {0, 0, 100, 200, 200, -1, -1, -1}},    // 3 -> 5
    };
    for (const Case& c : cases) {
        Surface s(8, 1, Sentinel);
        Draw(s, dib, c.blit, COLORONCOLOR);
        ExpectGreys(s, {c.row});
    }
}

TEST(StretchDIBits, HalftoneDoublesBilinearlyBetweenPixelCentres) {
    {
        const TestDib dib({{0, 200}});
        Surface s(4, 1, Sentinel);
        Draw(s, dib, {0, 0, 4, 1, 0, 0, 2, 1}, HALFTONE);
        ExpectGreys(s, {{0, 50, 150, 200}});
    }
    {
        // Both axes: weights 3/4 and 1/4, products exact in 1/16.
        const TestDib dib({{0, 160}, {80, 240}});
        Surface s(4, 4, Sentinel);
        Draw(s, dib, {0, 0, 4, 4, 0, 0, 2, 2}, HALFTONE);
        ExpectGreys(
            s, {{0, 40, 120, 160}, {20, 60, 140, 180}, {60, 100, 180, 220}, {80, 120, 200, 240}});
    }
}

TEST(StretchDIBits, HalftoneAveragesAreasWhenShrinking) {
    struct Case {
        std::vector<std::vector<int>> source;
        Blit blit;
        std::vector<std::vector<int>> expected;
    };
    const Case cases[] = {
        {{{0, 100, 200, 40}}, {0, 0, 2, 1, 0, 0, 4, 1}, {{50, 120}}},
        // 3 -> 2: thirds, 2/3 a + 1/3 b and 1/3 b + 2/3 c.
        {{{30, 90, 150}}, {0, 0, 2, 1, 0, 0, 3, 1}, {{50, 130}}},
        {{{0, 40, 100, 100}, {80, 120, 20, 60}, {10, 10, 200, 0}, {30, 30, 0, 0}},
         {0, 0, 2, 2, 0, 0, 4, 4},
         {{60, 70}, {20, 50}}},
    };
    for (const Case& c : cases) {
        const TestDib dib(c.source);
        Surface s(int(c.expected[0].size()), int(c.expected.size()), Sentinel);
        Draw(s, dib, c.blit, HALFTONE);
        ExpectGreys(s, c.expected);
    }
}

TEST(StretchDIBits, HalftoneMatchesTheReferenceFilterAtAnyScale) {
    const TestDib dib(PseudoRandomImage(13, 9, 7));
    struct Case {
        Blit blit;
        const char* what;
    };
    const Case cases[] = {
        {{0, 0, 29, 21, 2, 1, 5, 4}, "enlarge by 5.8 x 5.25"},
        {{0, 0, 5, 4, 0, 0, 13, 9}, "shrink by 2.6 x 2.25"},
        {{0, 0, 3, 17, 1, 2, 11, 6}, "shrink across, enlarge down"},
        {{0, 0, 20, 7, 3, 0, 7, 9}, "enlarge across, shrink down"},
        {{0, 0, 7, 5, 0, 0, 9, 5}, "slight shrink"},
        {{0, 0, 12, 8, 0, 0, 13, 9}, "barely smaller: at most two taps a pixel"},
    };
    for (const Case& c : cases) {
        const Blit& b = c.blit;
        Surface s(b.nDestWidth, b.nDestHeight, Sentinel);
        Draw(s, dib, b, HALFTONE);
        const int srcTop = dib.Height() - b.ySrc - b.nSrcHeight;
        const auto source = PseudoRandomImage(13, 9, 7);
        for (int y = 0; y < b.nDestHeight; ++y)
            for (int x = 0; x < b.nDestWidth; ++x) {
                double want = 0;
                for (auto [sy, wy] : ReferenceTaps(y, b.nDestHeight, srcTop, b.nSrcHeight, 9))
                    for (auto [sx, wx] : ReferenceTaps(x, b.nDestWidth, b.xSrc, b.nSrcWidth, 13))
                        want += wy * wx * source[std::size_t(sy)][std::size_t(sx)];
                EXPECT_NEAR(GreyAt(s, x, y), want, 1.0) << c.what << " at " << x << "," << y;
            }
    }
}

TEST(StretchDIBits, HalftoneNeverSamplesOutsideTheSourceRectangle) {
    // A frame of a sheet next to frames of extreme colours: its edges must not bleed.
    const TestDib dib({{255, 60, 120, 0}, {255, 60, 120, 0}});
    Surface s(8, 4, Sentinel);
    Draw(s, dib, {0, 0, 8, 4, 1, 0, 2, 2}, HALFTONE);
    for (int y = 0; y < 4; ++y) {
        EXPECT_EQ(GreyAt(s, 0, y), 60);
        EXPECT_EQ(GreyAt(s, 1, y), 60);
        EXPECT_EQ(GreyAt(s, 6, y), 120);
        EXPECT_EQ(GreyAt(s, 7, y), 120);
    }
}

TEST(StretchDIBits, ClippingToTheSurfaceKeepsTheVisiblePixelsOfTheFullStretch) {
    const TestDib dib(PseudoRandomImage(7, 6, 3));
    for (const int mode : {HALFTONE, COLORONCOLOR}) {
        // The whole stretch on a large surface, then the same stretch hanging off every edge of
        // a small one: each visible pixel must be the large one's.
        const Blit full = {10, 10, 23, 17, 1, 1, 5, 4};
        Surface big(50, 40, Sentinel);
        Draw(big, dib, full, mode);
        for (const auto& [dx, dy] : {std::pair{-17, -12}, std::pair{-4, -3}, std::pair{-25, -20}}) {
            Surface small(12, 9, Sentinel);
            Blit shifted = full;
            shifted.xDest += dx;
            shifted.yDest += dy;
            Draw(small, dib, shifted, mode);
            for (int y = 0; y < small.Height(); ++y)
                for (int x = 0; x < small.Width(); ++x) {
                    const int bx = x - dx;
                    const int by = y - dy;
                    EXPECT_EQ(small.At(x, y), big.At(bx, by))
                        << "mode " << mode << " shift " << dx << "," << dy << " at " << x << ","
                        << y;
                }
        }
    }
}

TEST(StretchDIBits, SourceBeyondTheBitmapDrawsOnlyTheBitmapsPart) {
    const TestDib dib(PseudoRandomImage(4, 4, 11));
    for (const int mode : {HALFTONE, COLORONCOLOR}) {
        // Source x 2..5 and y -2..1 (from the bottom) at twice the size: the bitmap's part is
        // columns 2..3 and bottom rows 0..1, which land in the top-left 4 x 4 of the 8 x 8.
        Surface beyond(10, 10, Sentinel);
        Draw(beyond, dib, {0, 0, 8, 8, 2, -2, 4, 4}, mode);
        Surface inside(10, 10, Sentinel);
        Draw(inside, dib, {0, 0, 4, 4, 2, 0, 2, 2}, mode);
        EXPECT_TRUE(SameSurface(beyond, inside)) << "mode " << mode;
    }
    // Entirely outside: nothing.
    Surface s(4, 4, Sentinel);
    EXPECT_EQ(Draw(s, dib, {0, 0, 4, 4, 4, 0, 2, 2}, HALFTONE), 0);
    EXPECT_EQ(Draw(s, dib, {0, 0, 4, 4, 0, -3, 2, 3}, HALFTONE), 0);
    EXPECT_TRUE(SameSurface(s, Surface(4, 4, Sentinel)));
}

TEST(StretchDIBits, ZeroOrNegativeSizesAndUnsupportedCallsDrawNothing) {
    const TestDib dib({{10, 20}, {30, 40}});
    const Blit blits[] = {
        {0, 0, 0, 2, 0, 0, 2, 2},  {0, 0, 2, 0, 0, 0, 2, 2},  {0, 0, 2, 2, 0, 0, 0, 2},
        {0, 0, 2, 2, 0, 0, 2, 0},  {0, 0, -2, 2, 0, 0, 2, 2}, {0, 0, 2, -2, 0, 0, 2, 2},
        {0, 0, 2, 2, 0, 0, -2, 2}, {0, 0, 2, 2, 0, 0, 2, -2}, {4, 0, 2, 2, 0, 0, 2, 2},
        {0, -2, 2, 2, 0, 0, 2, 2},
    };
    for (const int mode : {HALFTONE, COLORONCOLOR})
        for (const Blit& b : blits) {
            Surface s(4, 4, Sentinel);
            EXPECT_EQ(Draw(s, dib, b, mode), 0);
            EXPECT_TRUE(SameSurface(s, Surface(4, 4, Sentinel)));
        }

    Surface s(4, 4, Sentinel);
    CDC dc(s);
    EXPECT_EQ(dc.StretchDIBits(0, 0, 2, 2, 0, 0, 2, 2, dib.Bits(), dib.Info(), 1, SRCCOPY), 0);
    EXPECT_EQ(dc.StretchDIBits(0, 0, 2, 2, 0, 0, 2, 2, dib.Bits(), dib.Info(), DIB_RGB_COLORS,
                               0x00EE0086),
              0);
    EXPECT_EQ(
        dc.StretchDIBits(0, 0, 2, 2, 0, 0, 2, 2, nullptr, dib.Info(), DIB_RGB_COLORS, SRCCOPY), 0);
    struct Field {
        std::size_t offset;
        bool wide;
        std::uint32_t value;
    };
    for (const Field f : {Field{14, false, 24}, Field{16, true, 1}, Field{8, true, 0xFFFFFFFE},
                          Field{4, true, 0}, Field{0, true, 12}}) {
        TestDib bad({{10, 20}, {30, 40}});
        if (f.wide)
            bad.PutUInt32(f.offset, f.value);
        else
            bad.PutUInt16(f.offset, std::uint16_t(f.value));
        EXPECT_EQ(dc.StretchDIBits(0, 0, 2, 2, 0, 0, 2, 2, bad.Bits(), bad.Info(), DIB_RGB_COLORS,
                                   SRCCOPY),
                  0)
            << "field at " << f.offset;
    }
    EXPECT_TRUE(SameSurface(s, Surface(4, 4, Sentinel)));
}

TEST(StretchDIBits, ColoursComeFromTheTableAndIndicesPastItAreBlack) {
    TestDib dib({{0, 1, 2}}, 2);
    dib.SetColor(0, 255, 0, 0);
    dib.SetColor(1, 0, 128, 255);
    Surface s(3, 1, Sentinel);
    Draw(s, dib, {0, 0, 3, 1, 0, 0, 3, 1}, COLORONCOLOR);
    EXPECT_EQ(s.GetPixel(0, 0), RGB(255, 0, 0));
    EXPECT_EQ(s.GetPixel(1, 0), RGB(0, 128, 255));
    EXPECT_EQ(s.GetPixel(2, 0), RGB(0, 0, 0));
    EXPECT_EQ(s.At(0, 0) >> 24, 0xFFu);
}

TEST(StretchDIBits, RepeatedStretchesGiveTheSameResult) {
    // The stretcher keeps its buffers between calls; a smaller call after a larger one and a
    // different scale must not see stale state.
    const TestDib dib(PseudoRandomImage(9, 7, 5));
    Surface first(20, 15, Sentinel);
    Draw(first, dib, {0, 0, 20, 15, 0, 0, 9, 7}, HALFTONE);
    Surface other(40, 40, Sentinel);
    Draw(other, dib, {0, 0, 40, 40, 1, 1, 3, 3}, HALFTONE);
    Draw(other, dib, {0, 0, 3, 2, 0, 0, 9, 7}, HALFTONE);
    // More distinct calls in between than the stretcher keeps plans for.
    for (int i = 1; i <= 6; ++i)
        Draw(other, dib, {0, 0, 10 + i, 12 - i, 0, 0, 9, 7}, HALFTONE);
    Surface again(20, 15, Sentinel);
    Draw(again, dib, {0, 0, 20, 15, 0, 0, 9, 7}, HALFTONE);
    EXPECT_TRUE(SameSurface(first, again));
}

TEST(StretchDIBits, ACopyAtTheBitmapsOwnSizeShowsTheBitmapAsItIsNow) {
    // Stretches keep their converted rows under the bitmap's content name; a changed pixel or
    // colour table (which renames the content), or a copy of part of the rows, must still show
    // the bitmap as it is at the time of the call.
    TestDib dib(PseudoRandomImage(12, 10, 4));
    auto copy = [&dib](const Blit& b) {
        Surface s(12, 10, Sentinel);
        Draw(s, dib, b, HALFTONE);
        return s;
    };
    auto expectBitmap = [&dib](const Surface& s, const Blit& b, const char* what) {
        const int top = dib.Height() - b.ySrc - b.nSrcHeight;
        // A new stretcher has nothing kept, and keeps nothing of unnamed content.
        Surface want(12, 10, Sentinel);
        DibStretcher fresh;
        fresh.Stretch(want, RectanglesOf(b), dib.Bits(), dib.Info(), DibStretcher::Filter::Smooth);
        for (int y = 0; y < b.nDestHeight; ++y)
            for (int x = 0; x < b.nDestWidth; ++x)
                EXPECT_EQ(s.At(b.xDest + x, b.yDest + y), want.At(b.xDest + x, b.yDest + y))
                    << what << " at " << x << "," << y << " (source row " << top + y << ")";
    };
    const Blit whole = {0, 0, 12, 10, 0, 0, 12, 10};
    const Blit corner = {1, 2, 5, 4, 3, 4, 5, 4};
    expectBitmap(copy(whole), whole, "first copy");
    dib.SetIndex(5, 3, 77);
    expectBitmap(copy(whole), whole, "after a pixel changed");
    expectBitmap(copy(corner), corner, "part of the rows");
    dib.SetIndex(4, 3, 9);
    expectBitmap(copy(corner), corner, "part of the rows after a pixel changed");
    // A smooth stretch keeps the rows it looks up too.
    const Blit enlarged = {0, 0, 12, 10, 2, 3, 5, 4};
    expectBitmap(copy(enlarged), enlarged, "an enlargement");
    dib.SetIndex(3, 4, 200);
    expectBitmap(copy(enlarged), enlarged, "an enlargement after a pixel changed");
    dib.SetColor(77, 250, 0, 3);
    expectBitmap(copy(whole), whole, "after a colour changed");
    EXPECT_EQ(copy(whole).GetPixel(5, 3), RGB(250, 0, 3));
}

namespace {

// Draws b on a w x h surface with the vector loops and again with the scalar ones.
void ExpectVectorAndScalarAgree(const TestDib& dib, const Blit& b, int w, int h) {
    Surface fast(w, h, Sentinel);
    Draw(fast, dib, b, HALFTONE);
    DibStretcher scalar(DibStretcher::Loops::Scalar);
    Surface plain(w, h, Sentinel);
    scalar.Stretch(plain, RectanglesOf(b), dib.Bits(), dib.Info(), DibStretcher::Filter::Smooth,
                   dib.Content());
    EXPECT_TRUE(SameSurface(fast, plain)) << b.nDestWidth << "x" << b.nDestHeight;
}

} // namespace

TEST(StretchDIBits, VectorAndScalarLoopsDrawTheSamePixels) {
    const TestDib dib(PseudoRandomImage(40, 30, 9));
    const Blit blits[] = {
        {0, 0, 83, 61, 3, 2, 30, 25},    // enlarge about 2.8 x 2.4
        {-5, 3, 45, 33, 1, 1, 40, 29},   // slight enlargement, cut on the left
        {2, 0, 17, 9, 0, 0, 40, 30},     // shrink
        {0, 0, 39, 29, 0, 0, 40, 30},    // barely smaller: at most two taps a pixel
        {0, 0, 80, 15, 10, 5, 20, 30},   // enlarge across, shrink down
        {0, 0, 41, 64, 0, 0, 40, 16},    // barely wider, four times higher
        {0, 0, 120, 90, 35, 20, 10, 15}, // a corner of the bitmap, large
    };
    for (const Blit& b : blits)
        ExpectVectorAndScalarAgree(dib, b, 100, 70);
    // Pictures larger than the caches take the streaming stores; many destination rows
    // between the same two source rows take more than one blending sweep.
    const Blit large[] = {
        {0, 0, 2400, 1800, 0, 0, 40, 30},
        {-3, 0, 2390, 1799, 2, 1, 38, 3},
    };
    for (const Blit& b : large)
        ExpectVectorAndScalarAgree(dib, b, 2400, 1800);
    // Black beside white, across and down: the largest differences a channel has, blended at
    // nearly every weight the filters can give them.
    std::vector<std::vector<int>> checks(7, std::vector<int>(9, 0));
    for (std::size_t y = 0; y < checks.size(); ++y)
        for (std::size_t x = 0; x < checks[y].size(); ++x)
            checks[y][x] = (x + y) % 2 ? 255 : 0;
    const TestDib checkDib(checks);
    const Blit extremes[] = {
        {0, 0, 1900, 40, 0, 0, 9, 7}, // across: about 211 weights between two columns
        {0, 0, 40, 1500, 0, 0, 9, 7}, // down: about 214 between two rows
        {0, 0, 8, 6, 0, 0, 9, 7},     // shrunk a little: two taps a pixel
    };
    for (const Blit& b : extremes)
        ExpectVectorAndScalarAgree(checkDib, b, 1900, 1500);
}

namespace {

std::uint64_t Digest(const Surface& s) {
    std::uint64_t h = 14695981039346656037u; // FNV-1a over the pixels, row by row
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x) {
            h ^= s.At(x, y);
            h *= 1099511628211u;
        }
    return h;
}

} // namespace

// Shrinks by ratios other than 2:1 at odd sizes, down to one pixel, where most of the last group
// of eight destination columns is padding and each column sums many source pixels: the general
// loop. Each must match the double-precision model within one level, the scalar loops exactly,
// and the pixels recorded for it (a digest of the whole surface) exactly, so that drawing them
// faster never changes a picture.
TEST(StretchDIBits, ShrinksAtOddSizesKeepTheirPixels) {
    const auto frame = PseudoRandomImage(250, 333, 11);
    const TestDib dib(frame);
    struct Case {
        Blit blit;
        std::uint64_t digest;
    };
    const Case cases[] = {
        {{0, 0, 1, 1, 0, 0, 250, 333}, 0x2fe43d3e155c115fu},
        {{0, 0, 3, 5, 0, 0, 250, 333}, 0x6a65ad5a68d87602u},
        {{0, 0, 1, 80, 0, 0, 250, 333}, 0x15c3531cf4b5892du},
        {{0, 0, 150, 1, 0, 0, 250, 333}, 0x39d12ee3da7d0d09u},
        {{0, 0, 13, 11, 7, 20, 101, 97}, 0xa772406536aec72u},
        {{0, 0, 150, 80, 0, 0, 250, 333}, 0x3aefd16469c5454eu},
        {{1, 2, 57, 43, 3, 5, 210, 152}, 0x82fd78d0d96b8c0eu},
    };
    for (const Case& c : cases) {
        const Blit& b = c.blit;
        SCOPED_TRACE(std::to_string(b.nDestWidth) + "x" + std::to_string(b.nDestHeight) + " from " +
                     std::to_string(b.nSrcWidth) + "x" + std::to_string(b.nSrcHeight));
        const int w = b.xDest + b.nDestWidth;
        const int h = b.yDest + b.nDestHeight;
        Surface s(w, h, Sentinel);
        Draw(s, dib, b, HALFTONE);
        EXPECT_EQ(Digest(s), c.digest) << std::hex << "0x" << Digest(s);
        ExpectVectorAndScalarAgree(dib, b, w, h);
        const int srcTop = dib.Height() - b.ySrc - b.nSrcHeight;
        for (int y = 0; y < b.nDestHeight; ++y)
            for (int x = 0; x < b.nDestWidth; ++x) {
                double want = 0;
                for (auto [sy, wy] :
                     ReferenceTaps(y, b.nDestHeight, srcTop, b.nSrcHeight, dib.Height()))
                    for (auto [sx, wx] :
                         ReferenceTaps(x, b.nDestWidth, b.xSrc, b.nSrcWidth, dib.Width()))
                        want += wy * wx * frame[std::size_t(sy)][std::size_t(sx)];
                ASSERT_NEAR(GreyAt(s, b.xDest + x, b.yDest + y), want, 1.0)
                    << "at " << x << "," << y;
            }
    }
}
