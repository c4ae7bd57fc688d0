/*
 * Runs each paint twice on a 9 x 7 surface, once after a real fill and once with the erase left
 * pending, and expects equal pixels. Every case draws only through the context it is given, so the
 * same function serves both runs. A second test takes the surface out of a context while its erase
 * is still pending.
 */
#include "framework/gdi/CDC.h"
#include "tests/unit/gdi/GdiTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

// A paint's erase waits for the first drawing and is skipped when that drawing is a stretch
// over the whole surface. Whatever the paint draws, the surface must end exactly as if the
// erase had been done first.

namespace {

// Neither the window colour nor a grey of the bitmap's table, so a pixel that missed the erase
// differs from the eager surface.
constexpr COLORREF Old = RGB(1, 2, 3); // what the surface showed before the paint
constexpr COLORREF Window = RGB(255, 255, 255);

class ErasingDC : public CDC {
public:
    using CDC::CDC;
    using CDC::DeferErase;
};

struct Case {
    const char* what;
    std::function<void(CDC&, const TestDib&)> draw;
};

void Stretch(CDC& dc, const TestDib& dib, int x, int y, int w, int h, int sx, int sy, int sw,
             int sh) {
    dc.StretchDIBits(x, y, w, h, sx, sy, sw, sh, dib.Bits(), dib.Info(), DIB_RGB_COLORS, SRCCOPY);
}

} // namespace

TEST(DeferredErase, EveryPaintEndsAsIfTheEraseCameFirst) {
    const TestDib dib({{0, 40, 80}, {120, 160, 200}});
    const Case cases[] = {
        {"nothing drawn", [](CDC&, const TestDib&) {}},
        {"a stretch over the whole surface",
         [](CDC& dc, const TestDib& d) { Stretch(dc, d, 0, 0, 9, 7, 0, 0, 3, 2); }},
        {"a stretch hanging over every edge",
         [](CDC& dc, const TestDib& d) { Stretch(dc, d, -3, -2, 15, 11, 0, 0, 3, 2); }},
        {"a stretch over part of the surface",
         [](CDC& dc, const TestDib& d) { Stretch(dc, d, 1, 1, 6, 4, 0, 0, 3, 2); }},
        {"a stretch whose source reaches past the bitmap",
         [](CDC& dc, const TestDib& d) { Stretch(dc, d, 0, 0, 9, 7, 1, 0, 3, 2); }},
        {"a refused stretch, then a whole one",
         [](CDC& dc, const TestDib& d) {
             // Raster operation 0 makes this call draw nothing although its rectangle covers the
             // surface, so the rectangle alone must not cancel the erase.
             dc.StretchDIBits(0, 0, 9, 7, 0, 0, 3, 2, d.Bits(), d.Info(), DIB_RGB_COLORS, 0);
             Stretch(dc, d, 0, 0, 9, 7, 0, 0, 3, 2);
         }},
        {"a pixel read first",
         [](CDC& dc, const TestDib& d) {
             // A read has to see the erase too: Old here would mean it was still pending.
             EXPECT_EQ(dc.GetPixel(4, 3), Window);
             Stretch(dc, d, 0, 0, 9, 7, 0, 0, 3, 2);
         }},
        {"text, then a whole stretch",
         [](CDC& dc, const TestDib& d) {
             dc.TextOut(0, 0, "A", 1);
             Stretch(dc, d, 0, 0, 9, 7, 0, 0, 3, 2);
         }},
        {"a whole stretch, then a line and a fill",
         [](CDC& dc, const TestDib& d) {
             Stretch(dc, d, 0, 0, 9, 7, 0, 0, 3, 2);
             // The line stops before (8, 3), so the later fill, started below it, passes through
             // that gap into the upper rows.
             dc.MoveTo(0, 3);
             dc.LineTo(8, 3);
             dc.FloodFill(4, 5, RGB(0, 0, 0));
         }},
        {"a line only",
         [](CDC& dc, const TestDib&) {
             dc.MoveTo(0, 0);
             dc.LineTo(8, 6);
         }},
        {"a fill only", [](CDC& dc, const TestDib&) { dc.FloodFill(2, 2, RGB(0, 0, 0)); }},
        {"a pixel set", [](CDC& dc, const TestDib&) { dc.SetPixel(3, 3, RGB(9, 9, 9)); }},
    };
    for (const int mode : {HALFTONE, COLORONCOLOR})
        for (const Case& c : cases) {
            Surface eager(9, 7, Old);
            eager.Fill(Window);
            {
                CDC dc(eager);
                dc.SetStretchBltMode(mode);
                c.draw(dc, dib);
            }
            Surface deferred(9, 7, Old);
            {
                // The context must be gone before the surfaces are compared: when nothing is
                // drawn, its end is the last chance for the erase to reach the surface.
                ErasingDC dc(deferred);
                dc.SetStretchBltMode(mode);
                dc.DeferErase(Window);
                c.draw(dc, dib);
            }
            EXPECT_TRUE(SameSurface(eager, deferred)) << c.what << ", mode " << mode;
        }
}

TEST(DeferredErase, TheSurfaceTakenFromTheContextShowsTheErase) {
    Surface s(4, 4, Old);
    ErasingDC dc(s);
    dc.DeferErase(Window);
    // Read while dc is still alive, so the erase must come from GetSurface and not from the end of
    // the context.
    EXPECT_EQ(dc.GetSurface().GetPixel(2, 2), Window);
}
