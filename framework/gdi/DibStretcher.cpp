#include "framework/gdi/DibStretcher.h"

#include <algorithm>
#include <cstring>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define RADOZU_X86_SIMD 1
#endif

// The intermediate format. A filtered row holds four signed 16-bit channels per pixel (blue,
// green, red, alpha) as value * 128 + 64: seven bits of fraction survive the first pass, the
// constant 64 is the rounding of the second pass paid in advance, and the largest channel
// (255 * 128 + 64) still fits a signed lane. Pixels are stored in groups of eight in the order
// 0 1 4 5 2 3 6 7, the order in which AVX2's lane-wise packing instructions produce and consume
// them, so neither pass needs a shuffle. Every SIMD loop has a scalar twin computing the same
// integers, so a picture never depends on the processor.

namespace {

__extension__ typedef __int128 Wide; // for products of two arbitrary 64-bit coordinates

constexpr std::uint32_t OpaqueAlpha = 0xFF000000u;
constexpr int One = DibStretcher::WeightOne;
constexpr int FirstPassRounding = 64 + 64 * 128; // rounds to 8.7 and adds the second's 64
// Only the x86 paths stream their stores; other processors (the browser build) leave it unused.
[[maybe_unused]] constexpr std::size_t StreamingBytes = std::size_t(16) << 20;
constexpr int GroupOrder[8] = {0, 1, 4, 5, 2, 3, 6, 7}; // pixel -> slot, and slot -> pixel

inline std::size_t Slot(int k) {
    return std::size_t((k & ~7) | GroupOrder[k & 7]);
}

template <typename T> T FloorDiv(T n, T d) {
    T q = n / d;
    if (n % d != 0 && n < 0)
        --q;
    return q;
}
template <typename T> T CeilDiv(T n, T d) {
    return -FloorDiv<T>(-n, d);
}

inline int Channel(std::uint32_t pixel, int c) {
    return int((pixel >> (8 * c)) & 0xFF);
}

inline std::uint32_t PackChannels(int b, int g, int r) {
    auto clamp = [](int v) { return std::uint32_t(std::clamp(v, 0, 255)); };
    return OpaqueAlpha | (clamp(r) << 16) | (clamp(g) << 8) | clamp(b);
}

#if defined(RADOZU_X86_SIMD)
bool g_bSimdAllowed = true;

bool HasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has && g_bSimdAllowed;
}

#define RADOZU_AVX2 __attribute__((target("avx2")))

RADOZU_AVX2 inline __m256i LoadPairs(const std::int16_t* pairs, int a, int b) {
    return _mm256_inserti128_si256(
        _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(pairs + 8 * a))),
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(pairs + 8 * b)), 1);
}

RADOZU_AVX2 inline __m256i FilterPairs(__m256i p, const std::int32_t* w) {
    const __m256i s = _mm256_madd_epi16(p, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(w)));
    return _mm256_srai_epi32(_mm256_add_epi32(s, _mm256_set1_epi32(FirstPassRounding)), 7);
}

RADOZU_AVX2 void FilterPairsAvx2(const std::int16_t* pairs, const int* index,
                                 const std::int32_t* weights, std::int16_t* out, int groups) {
    for (int g = 0; g < groups; ++g, index += 8, weights += 32, out += 32) {
        // Slots 0-3 hold pixels 0 1 4 5, slots 4-7 pixels 2 3 6 7.
        const __m256i p04 = FilterPairs(LoadPairs(pairs, index[0], index[4]), weights);
        const __m256i p15 = FilterPairs(LoadPairs(pairs, index[1], index[5]), weights + 8);
        const __m256i p26 = FilterPairs(LoadPairs(pairs, index[2], index[6]), weights + 16);
        const __m256i p37 = FilterPairs(LoadPairs(pairs, index[3], index[7]), weights + 24);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), _mm256_packs_epi32(p04, p15));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 16), _mm256_packs_epi32(p26, p37));
    }
}

// The same filter when every group of eight columns reads its pairs from eight consecutive
// source pixels (any enlargement by more than 8/7): one load and two permutes replace eight
// gathers.
RADOZU_AVX2 void FilterWindowsAvx2(const std::uint32_t* rgb, const int* base, const int* index,
                                   const std::int32_t* weights, std::int16_t* out, int groups) {
    const __m256i one = _mm256_set1_epi32(1);
    const __m256i zero = _mm256_setzero_si256();
    for (int g = 0; g < groups; ++g, index += 8, weights += 32, out += 32) {
        const __m256i window = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(rgb + base[g]));
        const __m256i left = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(index));
        const __m256i p0 = _mm256_permutevar8x32_epi32(window, left);
        const __m256i p1 = _mm256_permutevar8x32_epi32(window, _mm256_add_epi32(left, one));
        const __m256i low = _mm256_unpacklo_epi8(p0, p1);  // pixels 0 1 | 4 5, channel pairs
        const __m256i high = _mm256_unpackhi_epi8(p0, p1); // pixels 2 3 | 6 7
        const __m256i p04 = FilterPairs(_mm256_unpacklo_epi8(low, zero), weights);
        const __m256i p15 = FilterPairs(_mm256_unpackhi_epi8(low, zero), weights + 8);
        const __m256i p26 = FilterPairs(_mm256_unpacklo_epi8(high, zero), weights + 16);
        const __m256i p37 = FilterPairs(_mm256_unpackhi_epi8(high, zero), weights + 24);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), _mm256_packs_epi32(p04, p15));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 16), _mm256_packs_epi32(p26, p37));
    }
}

RADOZU_AVX2 void PackRowAvx2(const std::int16_t* row, std::uint32_t* out, int groups) {
    for (int g = 0; g < groups; ++g, row += 32, out += 8) {
        const __m256i a =
            _mm256_srai_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(row)), 7);
        const __m256i b =
            _mm256_srai_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + 16)), 7);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), _mm256_packus_epi16(a, b));
    }
}

RADOZU_AVX2 void BlendRowsAvx2(const std::int16_t* row0, const std::int16_t* diff, int factor,
                               std::uint32_t* out, int groups) {
    const __m256i f = _mm256_set1_epi16(std::int16_t(factor));
    for (int g = 0; g < groups; ++g, row0 += 32, diff += 32, out += 8) {
        const __m256i a0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row0));
        const __m256i b0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row0 + 16));
        const __m256i da = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(diff));
        const __m256i db = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(diff + 16));
        const __m256i a = _mm256_srai_epi16(_mm256_add_epi16(a0, _mm256_mulhrs_epi16(da, f)), 7);
        const __m256i b = _mm256_srai_epi16(_mm256_add_epi16(b0, _mm256_mulhrs_epi16(db, f)), 7);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), _mm256_packus_epi16(a, b));
    }
}

RADOZU_AVX2 void SubtractRowsAvx2(const std::int16_t* row1, const std::int16_t* row0,
                                  std::int16_t* diff, int groups) {
    for (int i = 0; i < groups * 2; ++i) {
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row1 + 16 * i));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row0 + 16 * i));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(diff + 16 * i), _mm256_sub_epi16(a, b));
    }
}

// Copies a finished row to the surface with stores that bypass the caches: a large picture is
// written once and not read back by this paint, and plain stores would first read every line.
RADOZU_AVX2 void StreamRowAvx2(std::uint32_t* out, const std::uint32_t* row, int count) {
    int k = 0;
    while (k < count && (reinterpret_cast<std::uintptr_t>(out + k) & 31) != 0) {
        out[k] = row[k];
        ++k;
    }
    for (; k + 8 <= count; k += 8)
        _mm256_stream_si256(reinterpret_cast<__m256i*>(out + k),
                            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + k)));
    for (; k < count; ++k)
        out[k] = row[k];
}
#endif

// One destination pixel from a source pixel, its right neighbour and their weights
// (w0 | w1 << 16).
inline void FilterPairScalar(const std::uint32_t* p, std::int32_t packed, std::int16_t* out) {
    const int w0 = std::int16_t(packed & 0xFFFF);
    const int w1 = packed >> 16;
    for (int c = 0; c < 4; ++c)
        out[c] =
            std::int16_t((Channel(p[0], c) * w0 + Channel(p[1], c) * w1 + FirstPassRounding) >> 7);
}

// A group of eight intermediate pixels to eight surface pixels, `count` of them stored.
void PackGroupScalar(const std::int16_t* row, std::uint32_t* out, int count) {
    for (int k = 0; k < count; ++k) {
        const std::int16_t* p = row + 4 * GroupOrder[k];
        out[k] = PackChannels(p[0] >> 7, p[1] >> 7, p[2] >> 7);
    }
}

// r0 + (r1 - r0) * w1 / One with factor = 2 * w1, as a rounding high multiply.
void BlendGroupScalar(const std::int16_t* row0, const std::int16_t* diff, int factor,
                      std::uint32_t* out, int count) {
    for (int k = 0; k < count; ++k) {
        const std::size_t at = std::size_t(4 * GroupOrder[k]);
        int v[3];
        for (int c = 0; c < 3; ++c)
            v[c] = (row0[at + std::size_t(c)] +
                    ((diff[at + std::size_t(c)] * factor + 0x4000) >> 15)) >>
                   7;
        out[k] = PackChannels(v[0], v[1], v[2]);
    }
}

} // namespace

void DibStretcher::SetSimdEnabledForTesting(bool enabled) {
#if defined(RADOZU_X86_SIMD)
    g_bSimdAllowed = enabled;
#else
    (void)enabled;
#endif
}

bool DibStretcher::BuildAxis(Axis& axis, std::int64_t d0, std::int64_t D, std::int64_t s0,
                             std::int64_t S, std::int64_t N, std::int64_t T, Filter filter) {
    axis.count = 0;
    const std::int64_t a = std::max<std::int64_t>(s0, 0);
    const std::int64_t b = std::min<std::int64_t>(s0 + S, N);
    if (a >= b)
        return false;
    // Destination pixel k is drawn when a <= s0 + (2k + 1) * S / (2D) < b.
    Wide kLo = CeilDiv<Wide>(Wide(2) * (a - s0) * D - S, Wide(2) * S);
    Wide kHi = CeilDiv<Wide>(Wide(2) * (b - s0) * D - S, Wide(2) * S);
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

    // From here on every product fits 64 bits: k < D < 2^31, S < 2^31, and a valid source
    // pixel lies less than S from s0.
    const std::int64_t aRel = a - s0; // the valid source pixels, relative to the rectangle
    const std::int64_t bRel = b - s0;
    for (int i = 0; i < count; ++i) {
        const std::int64_t k = std::int64_t(kLo) + i;
        std::int32_t* w = &axis.weights[std::size_t(i) * std::size_t(maxTaps)];
        if (filter == Filter::Nearest || S == D) {
            axis.tapFirst[std::size_t(i)] =
                int(s0 + FloorDiv<std::int64_t>((2 * k + 1) * S, 2 * D));
            axis.tapCount[std::size_t(i)] = 1;
            w[0] = One;
        } else if (S < D) {
            // Bilinear: the centre in source pixel-centre coordinates is i0 + w1 / One.
            const std::int64_t num = (2 * k + 1) * S - D;
            std::int64_t t0 = FloorDiv<std::int64_t>(num, 2 * D);
            const std::int64_t rem = num - t0 * 2 * D;
            int w1 = int((rem * One + D) / (2 * D));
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
            const std::int64_t uLo = k * S;
            const std::int64_t uHi = (k + 1) * S;
            const std::int64_t iLo = std::max(FloorDiv<std::int64_t>(uLo, D), aRel);
            const std::int64_t iHi = std::min(CeilDiv<std::int64_t>(uHi, D) - 1, bRel - 1);
            const int taps = int(iHi - iLo + 1);
            int sum = 0;
            int largest = 0;
            for (int t = 0; t < taps; ++t) {
                const std::int64_t src = iLo + t;
                std::int64_t overlap = std::min((src + 1) * D, uHi) - std::max(src * D, uLo);
                if (t == 0)
                    overlap += std::max<std::int64_t>(0, std::min(uHi, aRel * D) - uLo);
                if (t == taps - 1)
                    overlap += std::max<std::int64_t>(0, uHi - std::max(uLo, bRel * D));
                w[t] = std::int32_t((2 * overlap * One + S) / (2 * S));
                sum += w[t];
                if (w[t] > w[largest])
                    largest = t;
            }
            w[largest] += One - sum;
            axis.tapFirst[std::size_t(i)] = int(s0 + iLo);
            axis.tapCount[std::size_t(i)] = taps;
        }
    }
    if (filter == Filter::Smooth && S > D)
        KeepUsedTaps(axis);
    return true;
}

// The bound S / D + 2 is what a destination pixel of a shrink may need; a slight shrink (210 to
// 209 pixels, say) usually needs no more than two taps anywhere, and with the weights packed to
// the taps actually used the two-tap loops draw it instead of the general one.
void DibStretcher::KeepUsedTaps(Axis& axis) {
    const int used = std::max(2, *std::max_element(axis.tapCount.begin(), axis.tapCount.end()));
    if (used >= axis.maxTaps)
        return;
    for (std::size_t i = 0; i < std::size_t(axis.count); ++i)
        for (std::size_t t = 0; t < std::size_t(used); ++t)
            axis.weights[i * std::size_t(used) + t] =
                axis.weights[i * std::size_t(axis.maxTaps) + t];
    axis.weights.resize(std::size_t(axis.count) * std::size_t(used));
    axis.maxTaps = used;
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
    // Columns taken one for one (the picture at its own width) need no column table.
    const bool oneToOne = columns[m_x.count - 1] - columns[0] == m_x.count - 1;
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
        if (oneToOne) {
            src += columns[0];
            for (int kx = 0; kx < m_x.count; ++kx)
                out[kx] = m_lut[src[kx]];
        } else {
            for (int kx = 0; kx < m_x.count; ++kx)
                out[kx] = m_lut[src[columns[kx]]];
        }
    }
}

void DibStretcher::PrepareColumns() {
    const int count = m_x.count;
    m_nPaddedCount = (count + 7) & ~7;
    m_nRgbFirst = m_x.tapFirst.front();
    m_nRgbCount = m_x.tapFirst.back() + m_x.tapCount.back() - m_nRgbFirst;
    // One spare pixel for the right neighbour of the last column, and room for a whole window.
    m_rgbRow.resize(std::size_t(m_nRgbCount) + 8);
    m_bTwoTapColumns = m_x.maxTaps <= 2;
    if (!m_bTwoTapColumns)
        return;
    // Columns past the last one repeat it, so whole groups can be filtered.
    m_pairs.resize(std::size_t(m_nRgbCount) * 8);
    m_pairIndex.resize(std::size_t(m_nPaddedCount));
    m_pairWeights.resize(std::size_t(m_nPaddedCount) * 4);
    for (int k = 0; k < m_nPaddedCount; ++k) {
        const std::size_t column = std::size_t(std::min(k, count - 1));
        const std::int32_t* w = &m_x.weights[column * std::size_t(m_x.maxTaps)];
        const std::int32_t w1 = m_x.maxTaps == 2 ? w[1] : 0;
        const std::int32_t packed = (w[0] & 0xFFFF) | (w1 << 16);
        m_pairIndex[std::size_t(k)] = m_x.tapFirst[column] - m_nRgbFirst;
        // Weights in the order the AVX2 loop reads them: per group, pixels 0 4 1 5 2 6 3 7,
        // four copies each (one per channel pair).
        static constexpr int ReadOrder[8] = {0, 2, 4, 6, 1, 3, 5, 7}; // pixel -> position
        const std::size_t at = std::size_t((k & ~7) + ReadOrder[k & 7]) * 4;
        for (int c = 0; c < 4; ++c)
            m_pairWeights[at + std::size_t(c)] = packed;
    }
    // Window offsets: per group, each column's pair relative to the group's first.
    const int groups = m_nPaddedCount / 8;
    m_groupBase.resize(std::size_t(groups));
    m_windowIndex.resize(std::size_t(m_nPaddedCount));
    m_bWindowed = true;
    for (int g = 0; g < groups; ++g) {
        const int base = m_pairIndex[std::size_t(8 * g)];
        m_groupBase[std::size_t(g)] = base;
        for (int j = 0; j < 8; ++j) {
            const int offset = m_pairIndex[std::size_t(8 * g + j)] - base;
            m_windowIndex[std::size_t(8 * g + j)] = offset;
            if (offset > 6)
                m_bWindowed = false;
        }
    }
}

void DibStretcher::FilterRow(const BYTE* sourceRow, std::int16_t* out) {
    // The source pixels this row's taps use, in colours, with the last one repeated so that a
    // two-tap column at the right edge can read its (zero-weighted) right neighbour.
    const BYTE* src = sourceRow + m_nRgbFirst;
    std::uint32_t* rgb = m_rgbRow.data();
    const int rgbCount = m_nRgbCount;
    for (int j = 0; j < rgbCount; ++j)
        rgb[j] = m_lut[src[j]];
    std::fill(rgb + rgbCount, rgb + rgbCount + 8, rgb[rgbCount - 1]);

    if (m_bTwoTapColumns) {
#if defined(RADOZU_X86_SIMD)
        if (HasAvx2() && m_bWindowed) {
            FilterWindowsAvx2(rgb, m_groupBase.data(), m_windowIndex.data(), m_pairWeights.data(),
                              out, m_nPaddedCount / 8);
            return;
        }
        if (HasAvx2()) {
            // Each source pixel with its right neighbour, channel by channel, so that one
            // multiply-add by (w0, w1) gives all four channels of a destination pixel.
            std::int16_t* pairs = m_pairs.data();
            const __m128i zero = _mm_setzero_si128();
            for (int j = 0; j < rgbCount; ++j) {
                const __m128i x = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(rgb + j));
                const __m128i y = _mm_unpacklo_epi8(x, _mm_srli_si128(x, 4));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(pairs + 8 * j),
                                 _mm_unpacklo_epi8(y, zero));
            }
            FilterPairsAvx2(pairs, m_pairIndex.data(), m_pairWeights.data(), out,
                            m_nPaddedCount / 8);
            return;
        }
#endif
        static constexpr int ReadOrder[8] = {0, 2, 4, 6, 1, 3, 5, 7};
        for (int k = 0; k < m_nPaddedCount; ++k)
            FilterPairScalar(rgb + m_pairIndex[std::size_t(k)],
                             m_pairWeights[std::size_t((k & ~7) + ReadOrder[k & 7]) * 4],
                             out + 4 * Slot(k));
        return;
    }

    const int taps = m_x.maxTaps;
    for (int k = 0; k < m_nPaddedCount; ++k) {
        const std::size_t column = std::size_t(std::min(k, m_x.count - 1));
        const std::uint32_t* p = rgb + (m_x.tapFirst[column] - m_nRgbFirst);
        const std::int32_t* w = &m_x.weights[column * std::size_t(taps)];
        int sum[4] = {0, 0, 0, 0};
        for (int t = 0; t < m_x.tapCount[column]; ++t)
            for (int c = 0; c < 4; ++c)
                sum[c] += Channel(p[t], c) * w[t];
        std::int16_t* o = out + 4 * Slot(k);
        for (int c = 0; c < 4; ++c)
            o[c] = std::int16_t((sum[c] + FirstPassRounding) >> 7);
    }
}

const std::int16_t* DibStretcher::GetFilteredRow(int row, const BYTE* bits, std::size_t stride,
                                                 int height) {
    const std::size_t ring = m_rowTags.size();
    const std::size_t slot = std::size_t(row) % ring;
    std::int16_t* data = m_rows.data() + slot * std::size_t(m_nPaddedCount) * 4;
    if (m_rowTags[slot] != row) {
        FilterRow(bits + std::size_t(height - 1 - row) * stride, data);
        m_rowTags[slot] = row;
    }
    return data;
}

void DibStretcher::DrawSmooth(Surface& target, const BYTE* bits, std::size_t stride, int height) {
    PrepareColumns();
    const int count = m_x.count;
    const int groups = m_nPaddedCount / 8;
    const std::size_t rowLength = std::size_t(m_nPaddedCount) * 4;
    const int ring = m_y.maxTaps;
    m_rows.resize(std::size_t(ring) * rowLength);
    m_rowTags.assign(std::size_t(ring), -1);
    m_rowList.resize(std::size_t(ring));
    m_diff.resize(rowLength);
    m_nDiffRow = -1;
#if defined(RADOZU_X86_SIMD)
    const bool avx2 = HasAvx2();
#endif
    const int fullGroups = count / 8;
    const int tail = count % 8;
    // Pictures larger than the caches are built row by row in a buffer and streamed out.
    bool stream = false;
#if defined(RADOZU_X86_SIMD)
    stream = avx2 && std::size_t(count) * std::size_t(m_y.count) * 4 >= StreamingBytes;
#endif
    m_line.resize(std::size_t(m_nPaddedCount));

    for (int ky = 0; ky < m_y.count; ++ky) {
        std::uint32_t* const destination = target.Row(m_y.first + ky) + m_x.first;
        std::uint32_t* out = stream ? m_line.data() : destination;
        const int first = m_y.tapFirst[std::size_t(ky)];
        const int taps = m_y.tapCount[std::size_t(ky)];
        const std::int32_t* w = &m_y.weights[std::size_t(ky) * std::size_t(ring)];
        if (taps == 1) {
            const std::int16_t* row = GetFilteredRow(first, bits, stride, height);
            int g = 0;
#if defined(RADOZU_X86_SIMD)
            if (avx2) {
                PackRowAvx2(row, out, fullGroups);
                g = fullGroups;
            }
#endif
            for (; g < groups; ++g)
                PackGroupScalar(row + 32 * g, out + 8 * g, g < fullGroups ? 8 : tail);
        } else if (taps == 2) {
            const std::int16_t* row0 = GetFilteredRow(first, bits, stride, height);
            if (m_nDiffRow != first) {
                const std::int16_t* row1 = GetFilteredRow(first + 1, bits, stride, height);
                std::size_t i = 0;
#if defined(RADOZU_X86_SIMD)
                if (avx2) {
                    SubtractRowsAvx2(row1, row0, m_diff.data(), groups);
                    i = rowLength;
                }
#endif
                for (; i < rowLength; ++i)
                    m_diff[i] = std::int16_t(row1[i] - row0[i]);
                m_nDiffRow = first;
            }
            const int factor = 2 * w[1];
            int g = 0;
#if defined(RADOZU_X86_SIMD)
            if (avx2) {
                BlendRowsAvx2(row0, m_diff.data(), factor, out, fullGroups);
                g = fullGroups;
            }
#endif
            for (; g < groups; ++g)
                BlendGroupScalar(row0 + 32 * g, m_diff.data() + 32 * g, factor, out + 8 * g,
                                 g < fullGroups ? 8 : tail);
        } else {
            const std::int16_t** list = m_rowList.data();
            for (int t = 0; t < taps; ++t)
                list[t] = GetFilteredRow(first + t, bits, stride, height);
            for (int k = 0; k < count; ++k) {
                const std::size_t at = 4 * Slot(k);
                int sum[3] = {0, 0, 0};
                for (int t = 0; t < taps; ++t)
                    for (int c = 0; c < 3; ++c)
                        sum[c] += list[t][at + std::size_t(c)] * w[t];
                // The rows carry the rounding already: 64 * One is half of 2^21.
                out[k] = PackChannels(sum[0] >> 21, sum[1] >> 21, sum[2] >> 21);
            }
        }
#if defined(RADOZU_X86_SIMD)
        if (stream)
            StreamRowAvx2(destination, out, count);
#endif
    }
#if defined(RADOZU_X86_SIMD)
    if (stream)
        _mm_sfence();
#endif
}
