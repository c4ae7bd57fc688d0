#include "framework/gdi/DibStretcher.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Number formats. A horizontally filtered row holds four 16-bit channels per pixel (blue, green,
// red, alpha) as value * 128 ("8.7"), which keeps a fraction of the interpolation and still fits
// a signed 16-bit lane, so the vertical pass works on eight channels per SSE2 register. Every
// SIMD path has a scalar twin that computes the same integers, so results never depend on the
// instruction set.

namespace {

__extension__ typedef __int128 Wide; // products of two 64-bit coordinates

constexpr std::uint32_t OpaqueAlpha = 0xFF000000u;
constexpr int One = DibStretcher::WeightOne;

Wide FloorDiv(Wide n, Wide d) {
    Wide q = n / d;
    if (n % d != 0 && n < 0)
        --q;
    return q;
}
Wide CeilDiv(Wide n, Wide d) {
    return -FloorDiv(-n, d);
}

inline int Channel(std::uint32_t pixel, int c) {
    return int((pixel >> (8 * c)) & 0xFF);
}

inline std::uint32_t PackChannels(int b, int g, int r) {
    auto clamp = [](int v) { return std::uint32_t(std::clamp(v, 0, 255)); };
    return OpaqueAlpha | (clamp(r) << 16) | (clamp(g) << 8) | clamp(b);
}

// One row of 8.7 channels to pixels.
void PackRow(const std::int16_t* row, std::uint32_t* out, int count) {
    int k = 0;
#if defined(__SSE2__)
    const __m128i round = _mm_set1_epi16(64);
    const __m128i alpha = _mm_set1_epi32(int(OpaqueAlpha));
    for (; k + 4 <= count; k += 4) {
        __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + 4 * k));
        __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + 4 * k + 8));
        a = _mm_srai_epi16(_mm_add_epi16(a, round), 7);
        b = _mm_srai_epi16(_mm_add_epi16(b, round), 7);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k),
                         _mm_or_si128(_mm_packus_epi16(a, b), alpha));
    }
#endif
    for (; k < count; ++k) {
        const std::int16_t* p = row + 4 * k;
        out[k] = PackChannels((p[0] + 64) >> 7, (p[1] + 64) >> 7, (p[2] + 64) >> 7);
    }
}

// Two rows blended with weight w1 (0 < w1 < One) on the second: r0 + (r1 - r0) * w1 / One,
// computed as r0 + 2 * ((r1 - r0) * 2 * w1 >> 16), the form of a signed 16-bit high multiply.
void BlendRows(const std::int16_t* row0, const std::int16_t* row1, int w1, std::uint32_t* out,
               int count) {
    const int factor = 2 * w1;
    int k = 0;
#if defined(__SSE2__)
    const __m128i f = _mm_set1_epi16(std::int16_t(factor));
    const __m128i round = _mm_set1_epi16(64);
    const __m128i alpha = _mm_set1_epi32(int(OpaqueAlpha));
    for (; k + 4 <= count; k += 4) {
        const __m128i a0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row0 + 4 * k));
        const __m128i b0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row0 + 4 * k + 8));
        const __m128i a1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row1 + 4 * k));
        const __m128i b1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row1 + 4 * k + 8));
        __m128i ta = _mm_mulhi_epi16(_mm_sub_epi16(a1, a0), f);
        __m128i tb = _mm_mulhi_epi16(_mm_sub_epi16(b1, b0), f);
        __m128i a = _mm_add_epi16(_mm_add_epi16(a0, round), _mm_add_epi16(ta, ta));
        __m128i b = _mm_add_epi16(_mm_add_epi16(b0, round), _mm_add_epi16(tb, tb));
        a = _mm_srai_epi16(a, 7);
        b = _mm_srai_epi16(b, 7);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k),
                         _mm_or_si128(_mm_packus_epi16(a, b), alpha));
    }
#endif
    for (; k < count; ++k) {
        int v[3];
        for (int c = 0; c < 3; ++c) {
            const int r0 = row0[4 * k + c];
            const int t = ((row1[4 * k + c] - r0) * factor) >> 16;
            v[c] = (r0 + 64 + 2 * t) >> 7;
        }
        out[k] = PackChannels(v[0], v[1], v[2]);
    }
}

} // namespace

bool DibStretcher::BuildAxis(Axis& axis, std::int64_t d0, std::int64_t D, std::int64_t s0,
                             std::int64_t S, std::int64_t N, std::int64_t T, Filter filter) {
    axis.count = 0;
    const std::int64_t a = std::max<std::int64_t>(s0, 0);
    const std::int64_t b = std::min<std::int64_t>(s0 + S, N);
    if (a >= b)
        return false;
    // Destination pixel k is drawn when a <= s0 + (2k + 1) * S / (2D) < b.
    Wide kLo = CeilDiv(Wide(2) * (a - s0) * D - S, Wide(2) * S);
    Wide kHi = CeilDiv(Wide(2) * (b - s0) * D - S, Wide(2) * S);
    kLo = std::max({kLo, Wide(0), Wide(-d0)});
    kHi = std::min({kHi, Wide(D), Wide(T - d0)});
    if (kLo >= kHi)
        return false;
    const int count = int(kHi - kLo);
    axis.first = int(d0 + kLo);
    axis.count = count;

    int maxTaps = 1;
    if (filter == Filter::Smooth && S < D)
        maxTaps = 2;
    else if (filter == Filter::Smooth && S > D)
        maxTaps = int(std::min<std::int64_t>(S / D + 2, b - a));
    axis.maxTaps = maxTaps;
    axis.tapFirst.resize(std::size_t(count));
    axis.tapCount.resize(std::size_t(count));
    axis.weights.assign(std::size_t(count) * std::size_t(maxTaps), 0);

    const Wide aRel = a - s0; // the valid source pixels, relative to the source rectangle
    const Wide bRel = b - s0;
    for (int i = 0; i < count; ++i) {
        const Wide k = kLo + i;
        std::int32_t* w = &axis.weights[std::size_t(i) * std::size_t(maxTaps)];
        if (filter == Filter::Nearest || S == D) {
            axis.tapFirst[std::size_t(i)] = int(s0 + FloorDiv((2 * k + 1) * S, Wide(2) * D));
            axis.tapCount[std::size_t(i)] = 1;
            w[0] = One;
        } else if (S < D) {
            // Bilinear: the centre in source pixel-centre coordinates is i0 + w1 / One.
            const Wide num = (2 * k + 1) * S - D;
            const Wide i0 = FloorDiv(num, Wide(2) * D);
            const Wide rem = num - i0 * 2 * D;
            int w1 = int((rem * One + D) / (Wide(2) * D));
            Wide t0 = i0;
            if (w1 == One) {
                ++t0;
                w1 = 0;
            }
            if (t0 < aRel) { // left of the first valid pixel: its colour alone
                t0 = aRel;
                w1 = 0;
            } else if (t0 >= bRel - 1) { // at or right of the last valid pixel
                t0 = bRel - 1;
                w1 = 0;
            }
            axis.tapFirst[std::size_t(i)] = int(s0 + t0);
            axis.tapCount[std::size_t(i)] = w1 ? 2 : 1;
            w[0] = One - w1;
            w[1] = w1;
        } else {
            // Area average: destination pixel k covers [kS, (k+1)S) in units of 1/D source
            // pixels; each source pixel weighs its overlap. Coverage outside the valid pixels
            // goes to the nearest valid one.
            const Wide uLo = k * S;
            const Wide uHi = (k + 1) * S;
            const Wide iLo = std::max(FloorDiv(uLo, D), aRel);
            const Wide iHi = std::min(CeilDiv(uHi, D) - 1, bRel - 1);
            const int taps = int(iHi - iLo + 1);
            int sum = 0;
            int largest = 0;
            for (int t = 0; t < taps; ++t) {
                const Wide src = iLo + t;
                Wide overlap = std::min((src + 1) * D, uHi) - std::max(src * D, uLo);
                if (t == 0)
                    overlap += std::max(Wide(0), std::min(uHi, aRel * D) - uLo);
                if (t == taps - 1)
                    overlap += std::max(Wide(0), uHi - std::max(uLo, bRel * D));
                w[t] = std::int32_t((2 * overlap * One + S) / (Wide(2) * S));
                sum += w[t];
                if (w[t] > w[largest])
                    largest = t;
            }
            w[largest] += One - sum;
            axis.tapFirst[std::size_t(i)] = int(s0 + iLo);
            axis.tapCount[std::size_t(i)] = taps;
        }
    }
    return true;
}

int DibStretcher::Stretch(Surface& target, const Rectangles& r, const BYTE* bits,
                          const BITMAPINFO* info, Filter filter) {
    if (!bits || !IsDrawableDib(info) || r.nDestWidth <= 0 || r.nDestHeight <= 0 ||
        r.nSrcWidth <= 0 || r.nSrcHeight <= 0)
        return 0;
    const int width = GetDibWidth(info);
    const int height = GetDibHeight(info);
    // Source rows count from the bottom; the axis works top-down like the surface.
    const std::int64_t srcTop = std::int64_t(height) - r.ySrc - r.nSrcHeight;
    if (!BuildAxis(m_x, r.xDest, r.nDestWidth, r.xSrc, r.nSrcWidth, width, target.Width(),
                   filter) ||
        !BuildAxis(m_y, r.yDest, r.nDestHeight, srcTop, r.nSrcHeight, height, target.Height(),
                   filter))
        return 0;

    const BYTE* table = GetDibColorTable(info);
    const int colors = GetDibColorCount(info);
    for (int i = 0; i < 256; ++i) {
        const BYTE* e = table + 4 * i;
        m_lut[i] = i < colors ? OpaqueAlpha | (std::uint32_t(e[2]) << 16) |
                                    (std::uint32_t(e[1]) << 8) | std::uint32_t(e[0])
                              : OpaqueAlpha;
    }

    const std::size_t stride = GetDibStride8(info);
    if (m_x.maxTaps == 1 && m_y.maxTaps == 1)
        DrawNearest(target, bits, stride, height);
    else
        DrawSmooth(target, bits, stride, height);
    return m_y.count;
}

void DibStretcher::DrawNearest(Surface& target, const BYTE* bits, std::size_t stride, int height) {
    const int* columns = m_x.tapFirst.data();
    int previous = -1;
    for (int ky = 0; ky < m_y.count; ++ky) {
        std::uint32_t* out = target.Row(m_y.first + ky) + m_x.first;
        const int row = m_y.tapFirst[std::size_t(ky)];
        if (row == previous) {
            std::memcpy(out, out - target.Width(), std::size_t(m_x.count) * sizeof *out);
            continue;
        }
        previous = row;
        const BYTE* src = bits + std::size_t(height - 1 - row) * stride;
        for (int kx = 0; kx < m_x.count; ++kx)
            out[kx] = m_lut[src[columns[kx]]];
    }
}

void DibStretcher::FilterRow(const BYTE* sourceRow, std::int16_t* out) {
    // The source pixels this row's taps use, in colours, with the last one repeated so that a
    // two-tap column at the right edge can read its (zero-weighted) right neighbour.
    const BYTE* src = sourceRow + m_nRgbFirst;
    std::uint32_t* rgb = m_rgbRow.data();
    for (int j = 0; j < m_nRgbCount; ++j)
        rgb[j] = m_lut[src[j]];
    rgb[m_nRgbCount] = rgb[m_nRgbCount - 1];

    const int count = m_x.count;
    if (m_x.maxTaps <= 2) {
        // Each source pixel with its right neighbour, channel by channel, so one multiply-add
        // of the pair by (w0, w1) gives all four channels of a destination pixel.
        std::int16_t* pairs = m_pairs.data();
        int j = 0;
#if defined(__SSE2__)
        const __m128i zero = _mm_setzero_si128();
        for (; j < m_nRgbCount; ++j) {
            const __m128i x = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(rgb + j));
            const __m128i y = _mm_unpacklo_epi8(x, _mm_srli_si128(x, 4));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(pairs + 8 * j), _mm_unpacklo_epi8(y, zero));
        }
#endif
        for (; j < m_nRgbCount; ++j)
            for (int c = 0; c < 4; ++c) {
                pairs[8 * j + 2 * c] = std::int16_t(Channel(rgb[j], c));
                pairs[8 * j + 2 * c + 1] = std::int16_t(Channel(rgb[j + 1], c));
            }

        const int* first = m_x.tapFirst.data();
        const std::int32_t* pw = m_pairWeights.data();
        int k = 0;
#if defined(__SSE2__)
        const __m128i round = _mm_set1_epi32(64);
        for (; k + 2 <= count; k += 2) {
            const __m128i p0 = _mm_loadu_si128(
                reinterpret_cast<const __m128i*>(pairs + 8 * (first[k] - m_nRgbFirst)));
            const __m128i p1 = _mm_loadu_si128(
                reinterpret_cast<const __m128i*>(pairs + 8 * (first[k + 1] - m_nRgbFirst)));
            __m128i s0 = _mm_madd_epi16(p0, _mm_set1_epi32(pw[k]));
            __m128i s1 = _mm_madd_epi16(p1, _mm_set1_epi32(pw[k + 1]));
            s0 = _mm_srai_epi32(_mm_add_epi32(s0, round), 7);
            s1 = _mm_srai_epi32(_mm_add_epi32(s1, round), 7);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * k), _mm_packs_epi32(s0, s1));
        }
#endif
        for (; k < count; ++k) {
            const std::int16_t* p = pairs + 8 * (first[k] - m_nRgbFirst);
            const int w0 = std::int16_t(pw[k] & 0xFFFF);
            const int w1 = pw[k] >> 16;
            for (int c = 0; c < 4; ++c)
                out[4 * k + c] = std::int16_t((p[2 * c] * w0 + p[2 * c + 1] * w1 + 64) >> 7);
        }
        return;
    }

    const int taps = m_x.maxTaps;
    for (int k = 0; k < count; ++k) {
        const std::uint32_t* p = rgb + (m_x.tapFirst[std::size_t(k)] - m_nRgbFirst);
        const std::int32_t* w = &m_x.weights[std::size_t(k) * std::size_t(taps)];
        int sum[4] = {0, 0, 0, 0};
        for (int t = 0; t < m_x.tapCount[std::size_t(k)]; ++t)
            for (int c = 0; c < 4; ++c)
                sum[c] += Channel(p[t], c) * w[t];
        for (int c = 0; c < 4; ++c)
            out[4 * k + c] = std::int16_t((sum[c] + 64) >> 7);
    }
}

void DibStretcher::DrawSmooth(Surface& target, const BYTE* bits, std::size_t stride, int height) {
    const int count = m_x.count;
    m_nRgbFirst = m_x.tapFirst.front();
    m_nRgbCount = m_x.tapFirst.back() + m_x.tapCount.back() - m_nRgbFirst;
    m_rgbRow.resize(std::size_t(m_nRgbCount) + 1);
    if (m_x.maxTaps <= 2) {
        m_pairs.resize(std::size_t(m_nRgbCount) * 8);
        m_pairWeights.resize(std::size_t(count));
        for (int k = 0; k < count; ++k) {
            const std::int32_t* w = &m_x.weights[std::size_t(k) * std::size_t(m_x.maxTaps)];
            const std::int32_t w1 = m_x.maxTaps == 2 ? w[1] : 0;
            m_pairWeights[std::size_t(k)] = (w[0] & 0xFFFF) | (w1 << 16);
        }
    }

    const int ring = m_y.maxTaps;
    const std::size_t rowLength = std::size_t(count) * 4;
    m_rows.resize(std::size_t(ring) * rowLength);
    m_rowTags.assign(std::size_t(ring), -1);
    m_rowList.resize(std::size_t(ring));
    auto filtered = [&](int row) -> const std::int16_t* {
        const std::size_t slot = std::size_t(row % ring);
        std::int16_t* data = m_rows.data() + slot * rowLength;
        if (m_rowTags[slot] != row) {
            FilterRow(bits + std::size_t(height - 1 - row) * stride, data);
            m_rowTags[slot] = row;
        }
        return data;
    };

    for (int ky = 0; ky < m_y.count; ++ky) {
        std::uint32_t* out = target.Row(m_y.first + ky) + m_x.first;
        const int first = m_y.tapFirst[std::size_t(ky)];
        const int taps = m_y.tapCount[std::size_t(ky)];
        const std::int32_t* w = &m_y.weights[std::size_t(ky) * std::size_t(ring)];
        if (taps == 1) {
            PackRow(filtered(first), out, count);
        } else if (taps == 2) {
            const std::int16_t* row0 = filtered(first);
            BlendRows(row0, filtered(first + 1), w[1], out, count);
        } else {
            const std::int16_t** list = m_rowList.data();
            for (int t = 0; t < taps; ++t)
                list[t] = filtered(first + t);
            for (int k = 0; k < count; ++k) {
                int sum[3] = {0, 0, 0};
                for (int t = 0; t < taps; ++t)
                    for (int c = 0; c < 3; ++c)
                        sum[c] += list[t][4 * k + c] * w[t];
                out[k] = PackChannels((sum[0] + (1 << 20)) >> 21, (sum[1] + (1 << 20)) >> 21,
                                      (sum[2] + (1 << 20)) >> 21);
            }
        }
    }
}
