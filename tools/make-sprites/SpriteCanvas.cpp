/*
 * Paints simple shapes into a grid of samples finer than the picture, then averages the grid down
 * so that edges come out smooth. The shape methods reduce to a bounding box and an inside test
 * handed to FillSamples, which passes the accepted samples to Blend; the vertical gradient writes
 * whole rows directly instead. Shapes are laid over one another in call order, so later ones cover
 * earlier ones. Whether the opacity array is empty decides how blending works, and a canvas keeps
 * that mode from its construction on. Reduce and ReduceArgb only read the samples, so painting may
 * go on after them.
 */
#include "tools/make-sprites/SpriteCanvas.h"

#include <algorithm>
#include <cmath>

// The sample array is sized from m_nSampleWidth and m_nSampleHeight, so those must stay declared
// before it in the class: members are initialised in declaration order. Both factors are widened
// to size_t before multiplying, so the product is not computed in int.
SpriteCanvas::SpriteCanvas(int width, int height, int scale, Rgb background)
    : m_nWidth(width), m_nHeight(height), m_nScale(scale), m_nSampleWidth(width * scale),
      m_nSampleHeight(height * scale),
      m_aSamples(std::size_t(m_nSampleWidth) * std::size_t(m_nSampleHeight), background) {}

SpriteCanvas::SpriteCanvas(int width, int height, int scale)
    : SpriteCanvas(width, height, scale, Rgb{}) {
    // Filling the array is what switches the canvas to transparent mode; Blend,
    // FillVerticalGradient and ReduceArgb look only at whether it is empty.
    m_aOpacity.assign(m_aSamples.size(), 0);
}

void SpriteCanvas::Blend(std::size_t sample, Rgb colour, int alpha) {
    Rgb& target = m_aSamples[sample];
    if (!m_aOpacity.empty()) {
        // Straight-alpha "over": what lies beneath counts by its own opacity.
        BYTE& opacity = m_aOpacity[sample];
        // Example: alpha 128 over a sample of opacity 128 gives under = 128 * 127 = 16256 and
        // total = 32640 + 16256 = 48896, so the new opacity is 192. A colour value of 200 over 100
        // becomes 167, nearer to the new colour because the old one counts only by what still
        // shows through.
        const int over = std::min(alpha, 255);
        const int under = opacity * (255 - over);
        const int total = over * 255 + under; // the new opacity times 255
        // Total is the divisor in mix, so a fully transparent result has to leave before it. It
        // can be 0 only if alpha is 0, which FillSamples already turns away.
        if (total == 0) {
            return;
        }
        auto mix = [&](int c, int u) {
            return BYTE((c * over * 255 + u * under + total / 2) / total);
        };
        // The colour is mixed before the opacity is overwritten; under and total were taken from
        // the old opacity.
        target = Rgb{mix(colour.r, target.r), mix(colour.g, target.g), mix(colour.b, target.b)};
        opacity = BYTE((total + 127) / 255);
        return;
    }
    if (alpha >= 255) {
        target = colour;
        return;
    }
    // On an opaque canvas the weights add up to 255, and the added 127 rounds to the nearest
    // value: 200 over 100 at alpha 128 gives 38427 / 255 = 150.
    auto mix = [alpha](int over, int under) {
        return BYTE((over * alpha + under * (255 - alpha) + 127) / 255);
    };
    target = Rgb{mix(colour.r, target.r), mix(colour.g, target.g), mix(colour.b, target.b)};
}

// Visits every sample whose centre lies in the box and paints those the predicate accepts.
template <typename Inside>
void SpriteCanvas::FillSamples(double left, double top, double right, double bottom, Rgb colour,
                               int alpha, Inside inside) {
    if (alpha <= 0) {
        return;
    }
    const double s = m_nScale;
    // The box is widened to whole samples and clipped to the grid, so shapes may lie partly or
    // wholly off the canvas. The widening can take in a few samples outside the shape, so the
    // predicate has to decide exactly and must accept being asked about points beyond the box.
    const int i0 = std::max(0, int(std::floor(left * s)));
    const int i1 = std::min(m_nSampleWidth - 1, int(std::ceil(right * s)));
    const int j0 = std::max(0, int(std::floor(top * s)));
    const int j1 = std::min(m_nSampleHeight - 1, int(std::ceil(bottom * s)));
    for (int j = j0; j <= j1; ++j) {
        // Half a sample is added to test the centre: at scale 4, sample 5 is tested at 5.5 / 4 =
        // 1.375 picture units.
        const double y = (j + 0.5) / s;
        for (int i = i0; i <= i1; ++i) {
            const double x = (i + 0.5) / s;
            if (inside(x, y)) {
                Blend(std::size_t(j) * std::size_t(m_nSampleWidth) + std::size_t(i), colour,
                      alpha);
            }
        }
    }
}

void SpriteCanvas::FillCircle(Point centre, double radius, Rgb colour, int alpha) {
    FillEllipse(centre, radius, radius, colour, alpha);
}

void SpriteCanvas::FillEllipse(Point c, double rx, double ry, Rgb colour, int alpha) {
    FillSamples(c.x - rx, c.y - ry, c.x + rx, c.y + ry, colour, alpha, [&](double x, double y) {
        // Dividing by the radii maps the ellipse to the unit circle. A radius of 0 gives infinity
        // or NaN here, both of which fail the comparison, so nothing is painted.
        const double dx = (x - c.x) / rx;
        const double dy = (y - c.y) / ry;
        return dx * dx + dy * dy <= 1.0;
    });
}

void SpriteCanvas::FillPolygon(std::span<const Point> points, Rgb colour, int alpha) {
    if (points.size() < 3) {
        return;
    }
    double left = points[0].x, right = points[0].x, top = points[0].y, bottom = points[0].y;
    for (const Point& p : points) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    FillSamples(left, top, right, bottom, colour, alpha, [&](double x, double y) {
        bool inside = false;
        // prev trails k by one and starts at the last point, which closes the polygon without the
        // caller repeating its first point.
        for (std::size_t k = 0, prev = points.size() - 1; k < points.size(); prev = k++) {
            const Point& a = points[k];
            const Point& b = points[prev];
            // The test counts an edge's end as above or below but never as both, so a ray through
            // a corner is not counted twice. It also skips horizontal edges, which keeps b.y - a.y
            // below from being zero.
            if ((a.y <= y) != (b.y <= y)) {
                const double cross = a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y);
                // Only crossings to the right of the sample flip the state. In a square from 0 to
                // 4, the point (1, 1) has one crossing to its right, at x = 4, and is inside; (5,
                // 1) has none and is outside.
                if (x < cross) {
                    inside = !inside;
                }
            }
        }
        return inside;
    });
}

void SpriteCanvas::FillCapsule(Point a, Point b, double radius, Rgb colour, int alpha) {
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double lengthSquared = dx * dx + dy * dy;
    const double r2 = radius * radius;
    FillSamples(std::min(a.x, b.x) - radius, std::min(a.y, b.y) - radius,
                std::max(a.x, b.x) + radius, std::max(a.y, b.y) + radius, colour, alpha,
                [&](double x, double y) {
                    // t is the place of the nearest point on the segment, from 0 at a to 1 at b.
                    // Clamping it is what rounds the ends: for a line from (0, 0) to (10, 0) with
                    // radius 2, the point (11, 1) has t = 1.1, cut to 1, and lies at squared
                    // distance 2, inside the limit of 4. With both ends equal t stays 0 and the
                    // shape is a disc.
                    double t = 0;
                    if (lengthSquared > 0) {
                        t = std::clamp(((x - a.x) * dx + (y - a.y) * dy) / lengthSquared, 0.0, 1.0);
                    }
                    const double ex = x - (a.x + t * dx);
                    const double ey = y - (a.y + t * dy);
                    return ex * ex + ey * ey <= r2;
                });
}

void SpriteCanvas::FillPolyline(std::span<const Point> points, double radius, Rgb colour,
                                int alpha) {
    // Opaque paint may overlap itself without a trace, so each segment can be filled in its own,
    // smaller box.
    if (alpha >= 255) {
        for (std::size_t k = 1; k < points.size(); ++k) {
            FillCapsule(points[k - 1], points[k], radius, colour);
        }
        // A single point has no segment, so the loop above paints nothing and the dot is drawn
        // here.
        if (points.size() == 1) {
            FillCircle(points[0], radius, colour);
        }
        return;
    }
    // A translucent line must not darken its joints twice: test all segments per sample.
    if (points.empty()) {
        return;
    }
    double left = points[0].x, right = points[0].x, top = points[0].y, bottom = points[0].y;
    for (const Point& p : points) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    const double r2 = radius * radius;
    FillSamples(left - radius, top - radius, right + radius, bottom + radius, colour, alpha,
                [&](double x, double y) {
                    for (std::size_t k = 0; k < points.size(); ++k) {
                        const Point a = points[k];
                        // The last point is paired with itself, which makes a single point a disc,
                        // as in the opaque case.
                        const Point b = points[k + 1 < points.size() ? k + 1 : k];
                        const double dx = b.x - a.x;
                        const double dy = b.y - a.y;
                        const double l2 = dx * dx + dy * dy;
                        double t = 0;
                        if (l2 > 0) {
                            t = std::clamp(((x - a.x) * dx + (y - a.y) * dy) / l2, 0.0, 1.0);
                        }
                        const double ex = x - (a.x + t * dx);
                        const double ey = y - (a.y + t * dy);
                        if (ex * ex + ey * ey <= r2) {
                            return true;
                        }
                    }
                    return false;
                });
}

void SpriteCanvas::FillVerticalGradient(double y0, double y1, Rgb top, Rgb bottom) {
    const double s = m_nScale;
    const int j0 = std::max(0, int(std::floor(y0 * s)));
    const int j1 = std::min(m_nSampleHeight, int(std::ceil(y1 * s)));
    // The divisor is the number of rows less one, so the last row reaches t = 4096 and gets
    // exactly the bottom colour. Five rows give t = 0, 1024, 2048, 3072 and 4096; the lower bound
    // of 1 avoids dividing by zero for a single row.
    const int span = std::max(1, j1 - j0 - 1);
    for (int j = j0; j < j1; ++j) {
        // Integer interpolation in 1/4096 steps keeps the ramp exact on every host.
        const int t = (j - j0) * 4096 / span;
        auto mix = [t](int a, int b) { return BYTE((a * (4096 - t) + b * t + 2048) / 4096); };
        const Rgb c{mix(top.r, bottom.r), mix(top.g, bottom.g), mix(top.b, bottom.b)};
        std::fill_n(m_aSamples.begin() + std::ptrdiff_t(j) * m_nSampleWidth, m_nSampleWidth, c);
        // The gradient replaces what was there instead of blending, so its rows also become fully
        // opaque.
        if (!m_aOpacity.empty()) {
            std::fill_n(m_aOpacity.begin() + std::ptrdiff_t(j) * m_nSampleWidth, m_nSampleWidth,
                        BYTE(255));
        }
    }
}

std::vector<Rgb> SpriteCanvas::Reduce() const {
    std::vector<Rgb> out(std::size_t(m_nWidth) * std::size_t(m_nHeight));
    // Samples per picture pixel; adding half of it before the division rounds the mean. At scale
    // 2, samples of 0, 0, 255 and 255 give (510 + 2) / 4 = 128. Opacity plays no part in this
    // method.
    const int n = m_nScale * m_nScale;
    for (int y = 0; y < m_nHeight; ++y) {
        for (int x = 0; x < m_nWidth; ++x) {
            int r = 0, g = 0, b = 0;
            for (int j = 0; j < m_nScale; ++j) {
                const Rgb* row = &m_aSamples[std::size_t(y * m_nScale + j) * m_nSampleWidth +
                                             std::size_t(x * m_nScale)];
                for (int i = 0; i < m_nScale; ++i) {
                    r += row[i].r;
                    g += row[i].g;
                    b += row[i].b;
                }
            }
            out[std::size_t(y) * m_nWidth + x] =
                Rgb{BYTE((r + n / 2) / n), BYTE((g + n / 2) / n), BYTE((b + n / 2) / n)};
        }
    }
    return out;
}

std::vector<std::uint32_t> SpriteCanvas::ReduceArgb() const {
    std::vector<std::uint32_t> out(std::size_t(m_nWidth) * std::size_t(m_nHeight));
    const int n = m_nScale * m_nScale;
    for (int y = 0; y < m_nHeight; ++y) {
        for (int x = 0; x < m_nWidth; ++x) {
            long long r = 0, g = 0, b = 0, a = 0;
            for (int j = 0; j < m_nScale; ++j) {
                const std::size_t row = std::size_t(y * m_nScale + j) * std::size_t(m_nSampleWidth) +
                                        std::size_t(x * m_nScale);
                for (int i = 0; i < m_nScale; ++i) {
                    const Rgb& c = m_aSamples[row + std::size_t(i)];
                    const int opacity = m_aOpacity.empty() ? 255 : m_aOpacity[row + std::size_t(i)];
                    // Weighting by opacity keeps the colour of unpainted samples out of the edges.
                    // At scale 2, one opaque pure red sample among three transparent ones gives a
                    // = 255, a red mean of 255 and an opacity of 64: 0x40FF0000, still full red.
                    r += c.r * opacity;
                    g += c.g * opacity;
                    b += c.b * opacity;
                    a += opacity;
                }
            }
            std::uint32_t pixel = 0;
            // A pixel without any opacity stays 0, since a is the divisor of the colour means.
            if (a > 0) {
                auto mean = [a](long long sum) { return std::uint32_t((sum + a / 2) / a); };
                pixel = std::uint32_t((a + n / 2) / n) << 24 | mean(r) << 16 | mean(g) << 8 |
                        mean(b);
            }
            out[std::size_t(y) * std::size_t(m_nWidth) + std::size_t(x)] = pixel;
        }
    }
    return out;
}
