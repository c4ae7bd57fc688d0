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

constexpr std::uint32_t OpaqueAlpha = 0xFF000000u;
constexpr int One = DibStretcher::WeightOne;
constexpr int FirstPassRounding = 64 + 64 * 128; // rounds to 8.7 and adds the second's 64
// A blending sweep writes at most this many destination rows at once.
constexpr int MaxSweepRows = 16;
// Plans and converted rows kept for repeated calls: a paint's few distinct stretches.
constexpr std::size_t MaxPlans = 16;
constexpr std::size_t MaxConverted = 8;
constexpr std::size_t MaxConvertedPixels = std::size_t(1) << 18;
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
bool HasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

#define RADOZU_AVX2 __attribute__((target("avx2")))

constexpr std::size_t StreamingBytes = std::size_t(16) << 20;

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
// source pixels (any enlargement by more than 8/7) and each column's weights add up to One:
// one load and two permutes replace eight gathers, and the multiply-add's integers
//   (a * (One - w1) + b * w1 + FirstPassRounding) >> 7 = a * 128 + 64 + ((b - a) * w1 + 64) >> 7,
// because a * One and the 64 * 128 inside the rounding are whole multiples of 128; and the last
// term is a rounding high multiply of (b - a) * 128 by 2 * w1, exact in 16-bit lanes for every
// 0 <= w1 < One and |b - a| <= 255. So 16 channels take one multiply instead of the eight a
// 32-bit multiply-add needs. Unpacking a channel under the byte 0x80 gives c * 256 + 128, which
// halved is c * 128 + 64; the unpacks also put the pixels in group order.
RADOZU_AVX2 void FilterDifferencesAvx2(const std::uint32_t* rgb, const int* base, const int* index,
                                       const std::int16_t* factors, std::int16_t* out, int groups) {
    const __m256i one = _mm256_set1_epi32(1);
    const __m256i half = _mm256_set1_epi8(char(0x80));
    for (int g = 0; g < groups; ++g, index += 8, factors += 32, out += 32) {
        const __m256i window = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(rgb + base[g]));
        const __m256i left = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(index));
        const __m256i p0 = _mm256_permutevar8x32_epi32(window, left);
        const __m256i p1 = _mm256_permutevar8x32_epi32(window, _mm256_add_epi32(left, one));
        const __m256i a0 = _mm256_srli_epi16(_mm256_unpacklo_epi8(half, p0), 1); // pixels 0 1 | 4 5
        const __m256i a1 = _mm256_srli_epi16(_mm256_unpackhi_epi8(half, p0), 1); // pixels 2 3 | 6 7
        const __m256i b0 = _mm256_srli_epi16(_mm256_unpacklo_epi8(half, p1), 1);
        const __m256i b1 = _mm256_srli_epi16(_mm256_unpackhi_epi8(half, p1), 1);
        const __m256i f0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(factors));
        const __m256i f1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(factors + 16));
        _mm256_storeu_si256(
            reinterpret_cast<__m256i*>(out),
            _mm256_add_epi16(a0, _mm256_mulhrs_epi16(_mm256_sub_epi16(b0, a0), f0)));
        _mm256_storeu_si256(
            reinterpret_cast<__m256i*>(out + 16),
            _mm256_add_epi16(a1, _mm256_mulhrs_epi16(_mm256_sub_epi16(b1, a1), f1)));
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

RADOZU_AVX2 inline __m256i Load(const std::int16_t* at) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
}

RADOZU_AVX2 inline __m256i BlendRow(__m256i a, __m256i da, __m256i b, __m256i db, __m256i f) {
    return _mm256_packus_epi16(
        _mm256_srai_epi16(_mm256_add_epi16(a, _mm256_mulhrs_epi16(da, f)), 7),
        _mm256_srai_epi16(_mm256_add_epi16(b, _mm256_mulhrs_epi16(db, f)), 7));
}

// Every destination row between the same two filtered source rows, in one sweep across: each
// group of both rows is read once and their difference taken once, however many destination
// rows lie between them. Row r is row0 + (row1 - row0) * factors[r] / 2^15, a rounding high
// multiply, written to out[r]. Two groups are blended per step, so that each row receives 64
// bytes at a time: a whole cache line where the row starts on one, which the processor can
// write without first reading it.
RADOZU_AVX2 void BlendPairAvx2(const std::int16_t* row0, const std::int16_t* row1,
                               const std::int16_t* factors, std::uint32_t* const* out, int rows,
                               int groups) {
    __m256i f[MaxSweepRows];
    for (int r = 0; r < rows; ++r)
        f[r] = _mm256_set1_epi16(factors[r]);
    int g = 0;
    for (; g + 2 <= groups; g += 2) {
        const std::int16_t* s0 = row0 + 32 * g;
        const std::int16_t* s1 = row1 + 32 * g;
        const __m256i a0 = Load(s0), b0 = Load(s0 + 16), c0 = Load(s0 + 32), e0 = Load(s0 + 48);
        const __m256i da = _mm256_sub_epi16(Load(s1), a0);
        const __m256i db = _mm256_sub_epi16(Load(s1 + 16), b0);
        const __m256i dc = _mm256_sub_epi16(Load(s1 + 32), c0);
        const __m256i de = _mm256_sub_epi16(Load(s1 + 48), e0);
        for (int r = 0; r < rows; ++r) {
            __m256i* o = reinterpret_cast<__m256i*>(out[r] + 8 * g);
            _mm256_storeu_si256(o, BlendRow(a0, da, b0, db, f[r]));
            _mm256_storeu_si256(o + 1, BlendRow(c0, dc, e0, de, f[r]));
        }
    }
    if (g < groups) {
        const std::int16_t* s0 = row0 + 32 * g;
        const std::int16_t* s1 = row1 + 32 * g;
        const __m256i a0 = Load(s0), b0 = Load(s0 + 16);
        const __m256i da = _mm256_sub_epi16(Load(s1), a0);
        const __m256i db = _mm256_sub_epi16(Load(s1 + 16), b0);
        for (int r = 0; r < rows; ++r)
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out[r] + 8 * g),
                                BlendRow(a0, da, b0, db, f[r]));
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

// The vertical pass of a destination row with more than two taps, the vector twin of the scalar
// loop: per pixel, the sum of the taps' filtered rows times their weights, two rows per
// multiply-add (the same exact 32-bit sums), shifted and clamped to 0..255 as PackChannels does
// (a signed then an unsigned saturating pack), with the alpha of an opaque pixel.
void BlendTapsSse(const std::int16_t* const* rows, const std::int32_t* w, int taps,
                  std::uint32_t* out, int count) {
    const __m128i opaque = _mm_set1_epi32(int(OpaqueAlpha));
    for (int g = 0; 8 * g < count; ++g) {
        __m128i sums[8]; // per slot of the group
        for (__m128i& v : sums)
            v = _mm_setzero_si128();
        for (int t = 0; t < taps; t += 2) {
            const bool pair = t + 1 < taps;
            const std::int16_t* a = rows[t] + 32 * g;
            const std::int16_t* b = pair ? rows[t + 1] + 32 * g : a;
            const __m128i weights = _mm_set1_epi32((w[t] & 0xFFFF) | ((pair ? w[t + 1] : 0) << 16));
            for (int j = 0; j < 4; ++j) {
                const __m128i va = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + 8 * j));
                const __m128i vb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + 8 * j));
                sums[2 * j] =
                    _mm_add_epi32(sums[2 * j], _mm_madd_epi16(_mm_unpacklo_epi16(va, vb), weights));
                sums[2 * j + 1] = _mm_add_epi32(
                    sums[2 * j + 1], _mm_madd_epi16(_mm_unpackhi_epi16(va, vb), weights));
            }
        }
        // Slots 2j and 2j + 1 are two neighbouring pixels, from pixel GroupOrder[2j] on.
        std::uint32_t pixels[8];
        for (int j = 0; j < 4; ++j) {
            const __m128i words = _mm_packs_epi32(_mm_srai_epi32(sums[2 * j], 21),
                                                  _mm_srai_epi32(sums[2 * j + 1], 21));
            const __m128i bytes = _mm_or_si128(_mm_packus_epi16(words, words), opaque);
            _mm_storel_epi64(reinterpret_cast<__m128i*>(pixels + GroupOrder[2 * j]), bytes);
        }
        std::copy(pixels, pixels + std::min(8, count - 8 * g), out + 8 * g);
    }
}

// Each source pixel with its right neighbour, channel by channel (b b' g g' r r' a a'), so that
// one multiply-add by (w0, w1) gives all four channels of a destination pixel's two taps.
void BuildPairs(const std::uint32_t* rgb, int count, std::int16_t* pairs) {
    const __m128i zero = _mm_setzero_si128();
    for (int j = 0; j < count; ++j) {
        const __m128i x = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(rgb + j));
        const __m128i y = _mm_unpacklo_epi8(x, _mm_srli_si128(x, 4));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(pairs + 8 * j), _mm_unpacklo_epi8(y, zero));
    }
}

// The general loop's vector twin: a destination pixel of any number of taps as one multiply-add
// per two taps, all four channels at once; the same 32-bit sums as the scalar loop, exact (a
// channel times a weight is below 2^22), then the same rounding and shift.
void FilterTapPairs(const std::int16_t* pairs, const int* tapFirst, const int* tapCount,
                    int firstPixel, const std::int32_t* pairWeights, int pairsPerColumn,
                    std::int16_t* out, int count) {
    for (int k = 0; k < count; ++k) {
        const std::int16_t* p = pairs + 8 * std::ptrdiff_t(tapFirst[k] - firstPixel);
        const std::int32_t* w = pairWeights + std::ptrdiff_t(k) * pairsPerColumn;
        __m128i sum = _mm_set1_epi32(FirstPassRounding);
        for (int i = 0; 2 * i < tapCount[k]; ++i)
            sum = _mm_add_epi32(
                sum, _mm_madd_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i)),
                                    _mm_set1_epi32(w[i])));
        sum = _mm_srai_epi32(sum, 7);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 4 * Slot(k)), _mm_packs_epi32(sum, sum));
    }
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

// r0 + (r1 - r0) * w1 / One with factor = 2 * w1, as a rounding high multiply: the scalar twin of
// one row of BlendPairAvx2.
void BlendGroupScalar(const std::int16_t* row0, const std::int16_t* row1, int factor,
                      std::uint32_t* out, int count) {
    for (int k = 0; k < count; ++k) {
        const std::size_t at = std::size_t(4 * GroupOrder[k]);
        int v[3];
        for (std::size_t c = 0; c < 3; ++c) {
            const int diff = std::int16_t(row1[at + c] - row0[at + c]);
            v[c] = (row0[at + c] + ((diff * factor + 0x4000) >> 15)) >> 7;
        }
        out[k] = PackChannels(v[0], v[1], v[2]);
    }
}

} // namespace

DibStretcher::DibStretcher(Loops loops) {
#if defined(RADOZU_X86_SIMD)
    m_bAvx2 = loops == Loops::Fastest && HasAvx2();
#else
    (void)loops;
#endif
}

bool DibStretcher::BuildAxis(Axis& axis, std::int64_t d0, std::int64_t D, std::int64_t s0,
                             std::int64_t S, std::int64_t N, std::int64_t T, Filter filter) {
    axis.count = 0;
    const std::int64_t a = std::max<std::int64_t>(s0, 0);
    const std::int64_t b = std::min<std::int64_t>(s0 + S, N);
    if (a >= b)
        return false;
    // Destination pixel k is drawn when a <= s0 + (2k + 1) * S / (2D) < b. The valid source
    // pixels lie within the rectangle, 0 <= a - s0 < b - s0 <= S, and S and D are below 2^31,
    // so 2 * (b - s0) * D stays below 2^63.
    std::int64_t kLo = CeilDiv<std::int64_t>(2 * (a - s0) * D - S, 2 * S);
    std::int64_t kHi = CeilDiv<std::int64_t>(2 * (b - s0) * D - S, 2 * S);
    kLo = std::max({kLo, std::int64_t(0), -d0});
    kHi = std::min({kHi, D, T - d0});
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

    // Every product below fits 64 bits for the same reason: k < D < 2^31, S < 2^31, and a valid
    // source pixel lies less than S from s0.
    const std::int64_t aRel = a - s0; // the valid source pixels, relative to the rectangle
    const std::int64_t bRel = b - s0;
    for (int i = 0; i < count; ++i) {
        const std::int64_t k = kLo + i;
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

const DibStretcher::Plan* DibStretcher::GetPlan(const Surface& target, const Rectangles& r,
                                                const BITMAPINFO* info, Filter filter) {
    const int width = GetDibWidth(info);
    const int height = GetDibHeight(info);
    for (std::size_t i = 0; i < m_plans.size(); ++i) {
        const Plan& p = m_plans[i];
        if (p.rects == r && p.nDibWidth == width && p.nDibHeight == height &&
            p.nSurfaceWidth == target.Width() && p.nSurfaceHeight == target.Height() &&
            p.filter == filter) {
            std::rotate(m_plans.begin(), m_plans.begin() + std::ptrdiff_t(i),
                        m_plans.begin() + std::ptrdiff_t(i) + 1);
            return m_plans.front().bDrawable ? &m_plans.front() : nullptr;
        }
    }
    // A new plan takes the place of the least recently used one, and its buffers.
    if (m_plans.size() < MaxPlans)
        m_plans.emplace_back();
    std::rotate(m_plans.begin(), m_plans.end() - 1, m_plans.end());
    Plan& p = m_plans.front();
    p.rects = r;
    p.nDibWidth = width;
    p.nDibHeight = height;
    p.nSurfaceWidth = target.Width();
    p.nSurfaceHeight = target.Height();
    p.filter = filter;
    // Source rows count from the bottom; the axis works top-down like the surface.
    const std::int64_t srcTop = std::int64_t(height) - r.ySrc - r.nSrcHeight;
    p.bDrawable =
        BuildAxis(p.x, r.xDest, r.nDestWidth, r.xSrc, r.nSrcWidth, width, target.Width(), filter) &&
        BuildAxis(p.y, r.yDest, r.nDestHeight, srcTop, r.nSrcHeight, height, target.Height(),
                  filter);
    if (p.bDrawable && (p.x.maxTaps > 1 || p.y.maxTaps > 1))
        PrepareColumns(p);
    return p.bDrawable ? &p : nullptr;
}

DibStretcher::Drawn DibStretcher::Measure(const Surface& target, const Rectangles& r,
                                          const BYTE* bits, const BITMAPINFO* info, Filter filter) {
    if (!bits || !IsDrawableDib(info) || r.nDestWidth <= 0 || r.nDestHeight <= 0 ||
        r.nSrcWidth <= 0 || r.nSrcHeight <= 0)
        return {};
    const Plan* plan = GetPlan(target, r, info, filter);
    if (plan == nullptr)
        return {};
    return {plan->x.first, plan->y.first, plan->x.count, plan->y.count};
}

int DibStretcher::Stretch(Surface& target, const Rectangles& r, const BYTE* bits,
                          const BITMAPINFO* info, Filter filter, DibContent content) {
    if (!bits || !IsDrawableDib(info) || r.nDestWidth <= 0 || r.nDestHeight <= 0 ||
        r.nSrcWidth <= 0 || r.nSrcHeight <= 0)
        return 0;
    const Plan* plan = GetPlan(target, r, info, filter);
    if (plan == nullptr)
        return 0;

    const BYTE* table = GetDibColorTable(info);
    const int colors = GetDibColorCount(info);
    for (int i = 0; i < 256; ++i) {
        const BYTE* e = table + 4 * i;
        m_lut[std::size_t(i)] = i < colors ? OpaqueAlpha | (std::uint32_t(e[2]) << 16) |
                                                 (std::uint32_t(e[1]) << 8) | std::uint32_t(e[0])
                                           : OpaqueAlpha;
    }

    const int height = GetDibHeight(info);
    const std::size_t stride = GetDibStride8(info);
    if (plan->x.maxTaps == 1 && plan->y.maxTaps == 1)
        DrawNearest(*plan, target, bits, content, stride, height);
    else
        DrawSmooth(*plan, target, bits, content, stride, height);
    return plan->y.count;
}

void DibStretcher::DrawNearest(const Plan& plan, Surface& target, const BYTE* bits,
                               DibContent content, std::size_t stride, int height) {
    const Axis& x = plan.x;
    const Axis& y = plan.y;
    const int* columns = x.tapFirst.data();
    // Columns taken one for one (the picture at its own width) need no column table.
    if (columns[x.count - 1] - columns[0] == x.count - 1) {
        CopyOneToOne(plan, target, bits, content, stride, height);
        return;
    }
    int previous = -1;
    for (int ky = 0; ky < y.count; ++ky) {
        std::uint32_t* out = target.Row(y.first + ky) + x.first;
        const int row = y.tapFirst[std::size_t(ky)];
        if (row == previous) {
            std::memcpy(out, out - target.Width(), std::size_t(x.count) * sizeof *out);
            continue;
        }
        previous = row;
        const BYTE* src = bits + std::size_t(height - 1 - row) * stride;
        for (int kx = 0; kx < x.count; ++kx)
            out[kx] = m_lut[src[columns[kx]]];
    }
}

DibStretcher::ConvertedRows* DibStretcher::KeepConverted(const BYTE* bits, DibContent content,
                                                         std::size_t stride, int height, int column,
                                                         int width, int rowFirst, int rowCount) {
    // Bytes nobody vouches for may have changed since any earlier call.
    if (!content.IsNamed())
        return nullptr;
    // Kept rows that hold these rows and columns of the same content in the same colours.
    for (std::size_t i = 0; i < m_converted.size(); ++i) {
        const ConvertedRows& c = m_converted[i];
        if (c.bits == bits && c.content == content && c.stride == stride && c.column <= column &&
            column + width <= c.column + c.width && c.row <= rowFirst &&
            rowFirst + rowCount <= c.row + c.height && c.lut == m_lut) {
            std::rotate(m_converted.begin(), m_converted.begin() + std::ptrdiff_t(i),
                        m_converted.begin() + std::ptrdiff_t(i) + 1);
            return &m_converted.front();
        }
    }
    if (std::size_t(width) * std::size_t(rowCount) > MaxConvertedPixels)
        return nullptr;
    if (m_converted.size() < MaxConverted)
        m_converted.emplace_back();
    std::rotate(m_converted.begin(), m_converted.end() - 1, m_converted.end());
    ConvertedRows* kept = &m_converted.front();
    kept->bits = bits;
    kept->content = content;
    kept->stride = stride;
    kept->column = column;
    kept->width = width;
    kept->row = rowFirst;
    kept->height = rowCount;
    kept->lut = m_lut;
    kept->pixels.resize(std::size_t(width) * std::size_t(rowCount));
    for (int j = 0; j < rowCount; ++j) {
        const BYTE* src =
            bits + std::size_t(height - 1 - (rowFirst + j)) * stride + std::size_t(column);
        std::uint32_t* pixels = &kept->pixels[std::size_t(j) * std::size_t(width)];
        for (int k = 0; k < width; ++k)
            pixels[k] = m_lut[src[k]];
    }
    return kept;
}

const std::uint32_t* DibStretcher::GetConverted(const ConvertedRows& kept, int row, int column) {
    return &kept.pixels[std::size_t(row - kept.row) * std::size_t(kept.width) +
                        std::size_t(column - kept.column)];
}

void DibStretcher::CopyOneToOne(const Plan& plan, Surface& target, const BYTE* bits,
                                DibContent content, std::size_t stride, int height) {
    const Axis& x = plan.x;
    const Axis& y = plan.y;
    const int column = x.tapFirst.front();
    const int width = x.count;
    const int rowFirst = y.tapFirst.front();
    const int rowCount = y.tapFirst.back() - rowFirst + 1;
    const ConvertedRows* kept =
        KeepConverted(bits, content, stride, height, column, width, rowFirst, rowCount);
    int previous = -1;
    for (int ky = 0; ky < y.count; ++ky) {
        std::uint32_t* out = target.Row(y.first + ky) + x.first;
        const int row = y.tapFirst[std::size_t(ky)];
        if (row == previous) {
            std::memcpy(out, out - target.Width(), std::size_t(width) * sizeof *out);
            continue;
        }
        previous = row;
        if (kept == nullptr) {
            const BYTE* src = bits + std::size_t(height - 1 - row) * stride + std::size_t(column);
            for (int k = 0; k < width; ++k)
                out[k] = m_lut[src[k]];
            continue;
        }
        std::memcpy(out, GetConverted(*kept, row, column), std::size_t(width) * sizeof *out);
    }
}

void DibStretcher::PrepareColumns(Plan& p) {
    const Axis& x = p.x;
    const int count = x.count;
    p.nPaddedCount = (count + 7) & ~7;
    p.nRgbFirst = x.tapFirst.front();
    p.nRgbCount = x.tapFirst.back() + x.tapCount.back() - p.nRgbFirst;
    p.bTwoTapColumns = x.maxTaps <= 2;
    if (!p.bTwoTapColumns) {
        // The general loop's weights two by two, for one multiply-add per two taps; a column's
        // odd last tap is paired with a zero.
        const int pairs = (x.maxTaps + 1) / 2;
        p.tapPairWeights.assign(std::size_t(count) * std::size_t(pairs), 0);
        for (int k = 0; k < count; ++k) {
            const std::int32_t* w = &x.weights[std::size_t(k) * std::size_t(x.maxTaps)];
            const int n = x.tapCount[std::size_t(k)];
            for (int t = 0; t < n; ++t)
                p.tapPairWeights[std::size_t(k) * std::size_t(pairs) + std::size_t(t / 2)] |=
                    t % 2 == 0 ? (w[t] & 0xFFFF) : (w[t] << 16);
        }
        return;
    }
    // Columns past the last one repeat it, so whole groups can be filtered.
    p.pairIndex.resize(std::size_t(p.nPaddedCount));
    p.pairWeights.resize(std::size_t(p.nPaddedCount) * 4);
    p.columnFactors.resize(std::size_t(p.nPaddedCount) * 4);
    bool bDifferences = true;
    for (int k = 0; k < p.nPaddedCount; ++k) {
        const std::size_t column = std::size_t(std::min(k, count - 1));
        const std::int32_t* w = &x.weights[column * std::size_t(x.maxTaps)];
        const std::int32_t w1 = x.maxTaps == 2 ? w[1] : 0;
        if (w[0] + w1 != One || w1 < 0 || w1 >= One)
            bDifferences = false;
        const std::int32_t packed = (w[0] & 0xFFFF) | (w1 << 16);
        p.pairIndex[std::size_t(k)] = x.tapFirst[column] - p.nRgbFirst;
        // Weights in the order the AVX2 loop reads them: per group, pixels 0 4 1 5 2 6 3 7,
        // four copies each (one per channel pair).
        static constexpr int ReadOrder[8] = {0, 2, 4, 6, 1, 3, 5, 7}; // pixel -> position
        const std::size_t at = std::size_t((k & ~7) + ReadOrder[k & 7]) * 4;
        for (std::size_t c = 0; c < 4; ++c) {
            p.pairWeights[at + c] = packed;
            p.columnFactors[4 * Slot(k) + c] = std::int16_t(2 * w1);
        }
    }
    // Window offsets: per group, each column's pair relative to the group's first.
    const int groups = p.nPaddedCount / 8;
    p.groupBase.resize(std::size_t(groups));
    p.windowIndex.resize(std::size_t(p.nPaddedCount));
    p.bWindowed = bDifferences;
    for (int g = 0; g < groups; ++g) {
        const int base = p.pairIndex[std::size_t(8 * g)];
        p.groupBase[std::size_t(g)] = base;
        for (int j = 0; j < 8; ++j) {
            const int offset = p.pairIndex[std::size_t(8 * g + j)] - base;
            p.windowIndex[std::size_t(8 * g + j)] = offset;
            if (offset > 6)
                p.bWindowed = false;
        }
    }
}

void DibStretcher::FilterRow(const Plan& p, int row, const BYTE* sourceRow, std::int16_t* out) {
    // The source pixels this row's taps use, in colours (from the kept converted rows when
    // there are some), with the last one repeated so that a two-tap column at the right edge can
    // read its (zero-weighted) right neighbour.
    const BYTE* src = sourceRow + p.nRgbFirst;
    std::uint32_t* rgb = m_rgbRow.data();
    const int rgbCount = p.nRgbCount;
    if (m_pKept != nullptr)
        std::memcpy(rgb, GetConverted(*m_pKept, row, p.nRgbFirst),
                    std::size_t(rgbCount) * sizeof *rgb);
    else
        for (int j = 0; j < rgbCount; ++j)
            rgb[j] = m_lut[src[j]];
    std::fill(rgb + rgbCount, rgb + rgbCount + 8, rgb[rgbCount - 1]);

    if (p.bTwoTapColumns) {
#if defined(RADOZU_X86_SIMD)
        if (m_bAvx2 && p.bWindowed) {
            FilterDifferencesAvx2(rgb, p.groupBase.data(), p.windowIndex.data(),
                                  p.columnFactors.data(), out, p.nPaddedCount / 8);
            return;
        }
        if (m_bAvx2) {
            BuildPairs(rgb, rgbCount, m_pairs.data());
            FilterPairsAvx2(m_pairs.data(), p.pairIndex.data(), p.pairWeights.data(), out,
                            p.nPaddedCount / 8);
            return;
        }
#endif
        static constexpr int ReadOrder[8] = {0, 2, 4, 6, 1, 3, 5, 7};
        for (int k = 0; k < p.nPaddedCount; ++k)
            FilterPairScalar(rgb + p.pairIndex[std::size_t(k)],
                             p.pairWeights[std::size_t((k & ~7) + ReadOrder[k & 7]) * 4],
                             out + 4 * Slot(k));
        return;
    }

    const Axis& x = p.x;
    const int taps = x.maxTaps;
    // The columns that fill the last group repeat the last column, as in the two-tap loops;
    // copied rather than summed again, since a shrink's column may sum hundreds of pixels.
    auto padLastGroup = [&] {
        const std::int16_t* last = out + 4 * Slot(x.count - 1);
        for (int k = x.count; k < p.nPaddedCount; ++k)
            std::copy(last, last + 4, out + 4 * Slot(k));
    };
#if defined(RADOZU_X86_SIMD)
    if (m_bAvx2) {
        BuildPairs(rgb, rgbCount, m_pairs.data());
        FilterTapPairs(m_pairs.data(), x.tapFirst.data(), x.tapCount.data(), p.nRgbFirst,
                       p.tapPairWeights.data(), (taps + 1) / 2, out, x.count);
        padLastGroup();
        return;
    }
#endif
    for (int k = 0; k < x.count; ++k) {
        const std::size_t column = std::size_t(k);
        const std::uint32_t* px = rgb + (x.tapFirst[column] - p.nRgbFirst);
        const std::int32_t* w = &x.weights[column * std::size_t(taps)];
        int sum[4] = {0, 0, 0, 0};
        for (int t = 0; t < x.tapCount[column]; ++t)
            for (int c = 0; c < 4; ++c)
                sum[c] += Channel(px[t], c) * w[t];
        std::int16_t* o = out + 4 * Slot(k);
        for (std::size_t c = 0; c < 4; ++c)
            o[c] = std::int16_t((sum[c] + FirstPassRounding) >> 7);
    }
    padLastGroup();
}

const std::int16_t* DibStretcher::GetFilteredRow(const Plan& p, int row, const BYTE* bits,
                                                 std::size_t stride, int height) {
    const std::size_t ring = m_rowTags.size();
    const std::size_t slot = std::size_t(row) % ring;
    std::int16_t* data = m_rows.data() + slot * std::size_t(p.nPaddedCount) * 4;
    if (m_rowTags[slot] != row) {
        FilterRow(p, row, bits + std::size_t(height - 1 - row) * stride, data);
        m_rowTags[slot] = row;
    }
    return data;
}

void DibStretcher::DrawSmooth(const Plan& p, Surface& target, const BYTE* bits, DibContent content,
                              std::size_t stride, int height) {
    const Axis& y = p.y;
    const int count = p.x.count;
    const int padded = p.nPaddedCount;
    const int groups = padded / 8;
    const std::size_t rowLength = std::size_t(padded) * 4;
    const int ring = y.maxTaps;
    // One spare pixel for the right neighbour of the last column, and room for a whole window.
    m_rgbRow.resize(std::size_t(p.nRgbCount) + 8);
    m_pairs.resize(std::size_t(p.nRgbCount) * 8);
    m_rows.resize(std::size_t(ring) * rowLength);
    m_rowTags.assign(std::size_t(ring), -1);
    m_rowList.resize(std::size_t(ring));
    m_outRows.resize(MaxSweepRows);
    m_factors.resize(MaxSweepRows);
#if defined(RADOZU_X86_SIMD)
    const bool avx2 = m_bAvx2;
    // Pictures larger than the caches are built a few rows at a time in a buffer and streamed
    // out.
    const bool stream = avx2 && std::size_t(count) * std::size_t(y.count) * 4 >= StreamingBytes;
#else
    const bool stream = false;
#endif
    if (stream)
        m_lines.resize(std::size_t(padded) * MaxSweepRows);
    // The source rows in colours, kept for the next paint of the same rows.
    const int rowFirst = y.tapFirst.front();
    m_pKept = KeepConverted(bits, content, stride, height, p.nRgbFirst, p.nRgbCount, rowFirst,
                            y.tapFirst.back() + y.tapCount.back() - rowFirst);
    const int fullGroups = count / 8;
    const int tail = count % 8;
    auto destination = [&](int ky) { return target.Row(y.first + ky) + p.x.first; };

    for (int ky = 0; ky < y.count;) {
        const int first = y.tapFirst[std::size_t(ky)];
        const int taps = y.tapCount[std::size_t(ky)];
        const std::int32_t* w = &y.weights[std::size_t(ky) * std::size_t(ring)];
        if (taps == 2) {
            // The run of destination rows between the same two source rows.
            int end = ky + 1;
            while (end < y.count && end - ky < MaxSweepRows && y.tapCount[std::size_t(end)] == 2 &&
                   y.tapFirst[std::size_t(end)] == first)
                ++end;
            const int rows = end - ky;
            const std::int16_t* row0 = GetFilteredRow(p, first, bits, stride, height);
            const std::int16_t* row1 = GetFilteredRow(p, first + 1, bits, stride, height);
            for (int r = 0; r < rows; ++r) {
                m_outRows[std::size_t(r)] =
                    stream ? m_lines.data() + std::size_t(r) * std::size_t(padded)
                           : destination(ky + r);
                m_factors[std::size_t(r)] =
                    std::int16_t(2 * y.weights[std::size_t(ky + r) * std::size_t(ring) + 1]);
            }
            int g = 0;
#if defined(RADOZU_X86_SIMD)
            if (avx2) {
                BlendPairAvx2(row0, row1, m_factors.data(), m_outRows.data(), rows, fullGroups);
                g = fullGroups;
            }
#endif
            for (int r = 0; r < rows; ++r)
                for (int gr = g; gr < groups; ++gr)
                    BlendGroupScalar(row0 + 32 * gr, row1 + 32 * gr, m_factors[std::size_t(r)],
                                     m_outRows[std::size_t(r)] + 8 * gr,
                                     gr < fullGroups ? 8 : tail);
#if defined(RADOZU_X86_SIMD)
            if (stream)
                for (int r = 0; r < rows; ++r)
                    StreamRowAvx2(destination(ky + r), m_outRows[std::size_t(r)], count);
#endif
            ky = end;
            continue;
        }

        std::uint32_t* out = stream ? m_lines.data() : destination(ky);
        if (taps == 1) {
            const std::int16_t* row = GetFilteredRow(p, first, bits, stride, height);
            int g = 0;
#if defined(RADOZU_X86_SIMD)
            if (avx2) {
                PackRowAvx2(row, out, fullGroups);
                g = fullGroups;
            }
#endif
            for (; g < groups; ++g)
                PackGroupScalar(row + 32 * g, out + 8 * g, g < fullGroups ? 8 : tail);
        } else {
            const std::int16_t** list = m_rowList.data();
            for (int t = 0; t < taps; ++t)
                list[t] = GetFilteredRow(p, first + t, bits, stride, height);
            int k = 0;
#if defined(RADOZU_X86_SIMD)
            if (avx2) {
                BlendTapsSse(list, w, taps, out, count);
                k = count;
            }
#endif
            for (; k < count; ++k) {
                const std::size_t at = 4 * Slot(k);
                int sum[3] = {0, 0, 0};
                for (int t = 0; t < taps; ++t)
                    for (std::size_t c = 0; c < 3; ++c)
                        sum[c] += list[t][at + c] * w[t];
                // The rows carry the rounding already: 64 * One is half of 2^21.
                out[k] = PackChannels(sum[0] >> 21, sum[1] >> 21, sum[2] >> 21);
            }
        }
#if defined(RADOZU_X86_SIMD)
        if (stream)
            StreamRowAvx2(destination(ky), out, count);
#endif
        ++ky;
    }
#if defined(RADOZU_X86_SIMD)
    if (stream)
        _mm_sfence();
#endif
    m_pKept = nullptr;
}
