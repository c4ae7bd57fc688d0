#pragma once
// DibStretcher: draws a rectangle of an 8-bit bottom-up bitmap into a rectangle of a Surface,
// either with the nearest source pixel or smoothly (area averages when shrinking, bilinear
// interpolation when enlarging). It keeps its scratch buffers between calls, so a paint that
// repeats the same stretch allocates nothing.
//
// Geometry, per axis: destination pixel k of a destination rectangle of D pixels has its centre
// at source position (k + 0.5) * S / D within a source rectangle of S pixels. A destination pixel
// is drawn when that centre lies on the bitmap and the pixel lies on the surface; everything
// else is left untouched. A source rectangle that reaches past the bitmap therefore draws
// exactly the part of the full stretch that shows bitmap pixels. Smooth sampling never reaches
// outside the source rectangle, so a frame of a sprite sheet never bleeds into its neighbour.
//
// The smooth filter is separable: each source row the destination needs is filtered across
// once (its colours looked up once), kept in a small ring, and destination rows blend the rows
// of the ring. The inner loops use AVX2 where the processor has it; a scalar twin computes the
// same integers everywhere else.

#include "framework/Types.h"
#include "framework/gdi/Dib.h"
#include "framework/gdi/Surface.h"

#include <cstdint>
#include <vector>

class DibStretcher {
public:
    enum class Filter { Nearest, Smooth };

    struct Rectangles {
        int xDest = 0;
        int yDest = 0;
        int nDestWidth = 0;
        int nDestHeight = 0;
        int xSrc = 0;
        int ySrc = 0; // counted from the bottom row of the bitmap
        int nSrcWidth = 0;
        int nSrcHeight = 0;
    };

    // Draws; returns the number of destination rows written (0 when nothing was drawn, also for
    // a header this class does not draw, see IsDrawableDib).
    int Stretch(Surface& target, const Rectangles& rects, const BYTE* bits, const BITMAPINFO* info,
                Filter filter);

    // Test seam: false makes every stretch take the scalar loops, to compare them with the
    // SIMD ones.
    static void SetSimdEnabledForTesting(bool enabled);

    // Fixed-point scale of the filter weights: each destination pixel's weights sum to this.
    static constexpr int WeightOne = 1 << 14;

private:
    // The mapping of the drawn destination pixels of one axis onto source pixels.
    struct Axis {
        int first = 0; // surface coordinate of the first drawn pixel
        int count = 0; // drawn pixels
        int maxTaps = 0;
        std::vector<int> tapFirst;         // per drawn pixel: first source pixel (absolute)
        std::vector<int> tapCount;         // per drawn pixel: consecutive source pixels used
        std::vector<std::int32_t> weights; // per drawn pixel: maxTaps weights
    };

    static bool BuildAxis(Axis& axis, std::int64_t destOrigin, std::int64_t destLength,
                          std::int64_t srcOrigin, std::int64_t srcLength, std::int64_t extent,
                          std::int64_t surfaceExtent, Filter filter);
    static void KeepUsedTaps(Axis& axis);

    void DrawNearest(Surface& target, const BYTE* bits, std::size_t stride, int height);
    void DrawSmooth(Surface& target, const BYTE* bits, std::size_t stride, int height);
    void PrepareColumns();
    // Filters one source row across into a row of the intermediate format.
    void FilterRow(const BYTE* sourceRow, std::int16_t* out);
    const std::int16_t* GetFilteredRow(int row, const BYTE* bits, std::size_t stride, int height);

    std::uint32_t m_lut[256] = {};
    Axis m_x;
    Axis m_y;
    bool m_bTwoTapColumns = false;
    int m_nPaddedCount = 0;                     // m_x.count rounded up to whole groups of 8
    std::vector<int> m_pairIndex;               // per padded column: its pair in m_pairs
    bool m_bWindowed = false;                   // every group's pairs lie in 8 source pixels
    std::vector<int> m_groupBase;               // per group: its first column's pair
    std::vector<int> m_windowIndex;             // per padded column: pair minus its group's base
    std::vector<std::int32_t> m_pairWeights;    // per padded column, in group order: w0 | w1 << 16
    std::vector<std::uint32_t> m_rgbRow;        // one source row in colours, plus one spare pixel
    std::vector<std::int16_t> m_pairs;          // per source pixel: channels of it and its right
    std::vector<std::int16_t> m_rows;           // ring of filtered rows
    std::vector<int> m_rowTags;                 // source row held by each ring slot, -1 for none
    std::vector<std::int16_t> m_diff;           // second row minus first of the current pair
    int m_nDiffRow = -1;                        // first row of the pair m_diff holds
    std::vector<const std::int16_t*> m_rowList; // the rows of one multi-tap destination row
    std::vector<std::uint32_t> m_line;          // a finished row on its way to the surface
    int m_nRgbFirst = 0;                        // source column of m_rgbRow[0]
    int m_nRgbCount = 0;
};
