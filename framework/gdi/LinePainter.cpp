#include "framework/gdi/LinePainter.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Exactly floor((t * a + c) / d) and its remainder, for non-negative operands below 2^35 whose
// product may need up to 70 bits. The quotient stays far below 2^52, so a double-precision
// estimate is off by at most one; the remainder, exact modulo 2^64, corrects it.
void DivideProduct(std::int64_t t, std::int64_t a, std::int64_t c, std::int64_t d,
                   std::int64_t& quotient, std::int64_t& remainder) {
    std::int64_t q = std::int64_t((double(t) * double(a) + double(c)) / double(d));
    const std::uint64_t n = std::uint64_t(t) * std::uint64_t(a) + std::uint64_t(c);
    std::int64_t r = std::int64_t(n - std::uint64_t(q) * std::uint64_t(d));
    while (r < 0) {
        --q;
        r += d;
    }
    while (r >= d) {
        ++q;
        r -= d;
    }
    quotient = q;
    remainder = r;
}

// Walks the Bresenham path from `from` towards `to` over the steps [first, last] and calls
// visit(x, y) for each point whose major coordinate lies in [low, high). Step t of a path of
// L = max(|dx|, |dy|) steps sits at major t and minor round(t * minor / L), halves rounded away
// from the start.
template <typename Visit>
void WalkPath(CPoint from, CPoint to, std::int64_t last, std::int64_t margin, int width, int height,
              Visit visit) {
    const std::int64_t dx = std::int64_t(to.x) - from.x;
    const std::int64_t dy = std::int64_t(to.y) - from.y;
    const bool xMajor = std::llabs(dx) >= std::llabs(dy);
    const std::int64_t length = xMajor ? std::llabs(dx) : std::llabs(dy);
    const std::int64_t minorLength = xMajor ? std::llabs(dy) : std::llabs(dx);
    const std::int64_t majorStep = (xMajor ? dx : dy) < 0 ? -1 : 1;
    const std::int64_t minorStep = (xMajor ? dy : dx) < 0 ? -1 : 1;
    const std::int64_t major0 = xMajor ? from.x : from.y;
    const std::int64_t minor0 = xMajor ? from.y : from.x;
    const std::int64_t low = -margin;
    const std::int64_t high = (xMajor ? width : height) + margin;

    // Steps whose major coordinate lies in [low, high).
    std::int64_t tFirst = 0;
    std::int64_t tLast = last;
    if (majorStep > 0) {
        tFirst = std::max(tFirst, low - major0);
        tLast = std::min(tLast, high - 1 - major0);
    } else {
        tFirst = std::max(tFirst, major0 - (high - 1));
        tLast = std::min(tLast, major0 - low);
    }
    if (tFirst > tLast)
        return;
    // The minor offset of step t is floor((2 t minor + L) / 2L): computed once for the first
    // step (coordinates are 32-bit, so the product needs up to 66 bits), then stepped, each
    // step adding 2 minor <= 2L to the numerator.
    const std::int64_t denominator = 2 * std::max<std::int64_t>(length, 1);
    std::int64_t minorOffset = 0;
    std::int64_t remainder = 0;
    DivideProduct(tFirst, 2 * minorLength, length, denominator, minorOffset, remainder);
    for (std::int64_t t = tFirst; t <= tLast; ++t) {
        if (t > tFirst) {
            remainder += 2 * minorLength;
            if (remainder >= denominator) {
                remainder -= denominator;
                ++minorOffset;
            }
        }
        const std::int64_t major = major0 + majorStep * t;
        const std::int64_t minor = minor0 + minorStep * minorOffset;
        if (xMajor)
            visit(major, minor);
        else
            visit(minor, major);
    }
}

} // namespace

void LinePainter::BuildDisc(int width) {
    if (width == m_nDiscWidth)
        return;
    m_nDiscWidth = width;
    const int low = -(width / 2);
    const int high = low + width - 1;
    const int centre = width % 2; // odd widths centre on a pixel, even ones on a corner
    m_nDiscTop = low;
    m_discLeft.assign(std::size_t(width), 0);
    m_discRight.assign(std::size_t(width), -1);
    const std::int64_t limit = std::int64_t(width) * width;
    for (int j = low; j <= high; ++j) {
        const std::int64_t cj = 2 * j + 1 - centre;
        int left = 1;
        int right = 0;
        for (int i = low; i <= high; ++i) {
            const std::int64_t ci = 2 * i + 1 - centre;
            if (ci * ci + cj * cj <= limit) {
                left = std::min(left, i);
                right = i;
            }
        }
        m_discLeft[std::size_t(j - low)] = left;
        m_discRight[std::size_t(j - low)] = right;
    }
}

void LinePainter::DrawLine(Surface& target, CPoint from, CPoint to, int width, COLORREF color) {
    const std::uint32_t pixel = PixelFromColor(color);
    const int w = target.Width();
    const int h = target.Height();
    if (w == 0 || h == 0)
        return;
    const std::int64_t steps =
        std::max(std::llabs(std::int64_t(to.x) - from.x), std::llabs(std::int64_t(to.y) - from.y));

    if (width <= 1) {
        if (steps == 0)
            return;
        WalkPath(from, to, steps - 1, 0, w, h, [&](std::int64_t x, std::int64_t y) {
            if (x >= 0 && y >= 0 && x < w && y < h)
                target.At(int(x), int(y)) = pixel;
        });
        return;
    }

    BuildDisc(width);
    const int discTop = m_nDiscTop;
    const int rows = m_nDiscWidth;
    WalkPath(from, to, steps, width, w, h, [&](std::int64_t x, std::int64_t y) {
        for (int r = 0; r < rows; ++r) {
            const std::int64_t row = y + discTop + r;
            if (row < 0 || row >= h)
                continue;
            const std::int64_t left = std::max<std::int64_t>(x + m_discLeft[std::size_t(r)], 0);
            const std::int64_t right =
                std::min<std::int64_t>(x + m_discRight[std::size_t(r)], w - 1);
            std::uint32_t* line = target.Row(int(row));
            for (std::int64_t c = left; c <= right; ++c)
                line[c] = pixel;
        }
    });
}
