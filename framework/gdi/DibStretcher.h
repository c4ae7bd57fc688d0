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
// once (its colours looked up once), kept in a small ring, and every destination row that lies
// between the same two source rows is blended from them in one sweep. The inner loops use AVX2
// where the processor has it; a scalar twin computes the same integers everywhere else.
//
// What depends only on the rectangles (the per-axis taps and weights, the column tables) is
// kept for the last few distinct calls, so a paint that repeats its stretches rebuilds none.
// The colour-converted source rows of a bitmap whose owner names its content (DibContent, in
// Dib.h) are kept too, under that name: a later stretch of the same rows of the same content
// copies them instead of looking every pixel up, without reading the bitmap's bytes, and a copy
// at the bitmap's own size is then a plain copy of 32-bit pixels. Rows of unnamed content are
// converted afresh every time.

#include "framework/Types.h"
#include "framework/gdi/Dib.h"
#include "framework/gdi/Surface.h"

#include <array>
#include <cstdint>
#include <vector>

class DibStretcher {
public:
    enum class Filter { Nearest, Smooth };
    // Which loops draw: the fastest the processor has, or the scalar ones everywhere (the same
    // integers, the twin every vector loop is compared with).
    enum class Loops { Fastest, Scalar };

    explicit DibStretcher(Loops loops = Loops::Fastest);

    struct Rectangles {
        int xDest = 0;
        int yDest = 0;
        int nDestWidth = 0;
        int nDestHeight = 0;
        int xSrc = 0;
        int ySrc = 0; // counted from the bottom row of the bitmap
        int nSrcWidth = 0;
        int nSrcHeight = 0;
        bool operator==(const Rectangles&) const = default;
    };

    // The part of the surface a stretch writes: every pixel of it, and nothing else.
    struct Drawn {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
    };

    // Draws; returns the number of destination rows written (0 when nothing was drawn, also for
    // a header this class does not draw, see IsDrawableDib). `content` names the bytes of bits
    // and info as they are now, or is unnamed.
    int Stretch(Surface& target, const Rectangles& rects, const BYTE* bits, const BITMAPINFO* info,
                Filter filter, DibContent content = kUnnamedDibContent);

    // The pixels Stretch with the same arguments would write, without drawing (all zero when
    // it would draw nothing).
    Drawn Measure(const Surface& target, const Rectangles& rects, const BYTE* bits,
                  const BITMAPINFO* info, Filter filter);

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

    // Everything a stretch derives from its rectangles and sizes alone.
    struct Plan {
        // What the plan was built for.
        Rectangles rects;
        int nDibWidth = 0;
        int nDibHeight = 0;
        int nSurfaceWidth = 0;
        int nSurfaceHeight = 0;
        Filter filter = Filter::Nearest;
        bool bDrawable = false; // false: the stretch draws nothing

        Axis x;
        Axis y;
        // The smooth filter's column tables.
        bool bTwoTapColumns = false;
        int nPaddedCount = 0;       // x.count rounded up to whole groups of 8
        std::vector<int> pairIndex; // per padded column: its pair in m_pairs
        bool bWindowed = false; // every group's pairs lie in 8 source pixels, weights add up to One
        std::vector<int> groupBase;              // per group: its first column's pair
        std::vector<int> windowIndex;            // per padded column: pair minus its group's base
        std::vector<std::int32_t> pairWeights;   // per padded column, in group order: w0 | w1 << 16
        std::vector<std::int16_t> columnFactors; // per padded column and channel, slot order: 2 w1
        std::vector<std::int32_t> tapPairWeights; // more taps: per column, w[2i] | w[2i+1] << 16
        int nRgbFirst = 0;                        // source column of m_rgbRow[0]
        int nRgbCount = 0;
    };

    // Colour-converted source rows, and what they were converted from: the bytes at `bits`
    // with the content `content`, through the colours `lut`.
    struct ConvertedRows {
        const BYTE* bits = nullptr;
        DibContent content;
        std::size_t stride = 0;
        int column = 0; // first source column
        int width = 0;
        int row = 0; // first source row, counted from the top
        int height = 0;
        std::array<std::uint32_t, 256> lut{};
        std::vector<std::uint32_t> pixels;
    };

    static bool BuildAxis(Axis& axis, std::int64_t destOrigin, std::int64_t destLength,
                          std::int64_t srcOrigin, std::int64_t srcLength, std::int64_t extent,
                          std::int64_t surfaceExtent, Filter filter);
    static void KeepUsedTaps(Axis& axis);
    static void PrepareColumns(Plan& plan);

    // The plan of a call, from the kept ones or built (null when the header is not drawable).
    const Plan* GetPlan(const Surface& target, const Rectangles& rects, const BITMAPINFO* info,
                        Filter filter);
    void DrawNearest(const Plan& plan, Surface& target, const BYTE* bits, DibContent content,
                     std::size_t stride, int height);
    // The kept converted rows of this content holding these columns and rows, made if need be
    // (null for unnamed content, and when there would be too many pixels to keep).
    ConvertedRows* KeepConverted(const BYTE* bits, DibContent content, std::size_t stride,
                                 int height, int column, int width, int rowFirst, int rowCount);
    // One source row's pixels, from `column` on, in kept rows.
    static const std::uint32_t* GetConverted(const ConvertedRows& kept, int row, int column);
    // Copies source rows at their own width, through kept converted rows when there are some.
    void CopyOneToOne(const Plan& plan, Surface& target, const BYTE* bits, DibContent content,
                      std::size_t stride, int height);
    void DrawSmooth(const Plan& plan, Surface& target, const BYTE* bits, DibContent content,
                    std::size_t stride, int height);
    // Filters one source row across into a row of the intermediate format.
    void FilterRow(const Plan& plan, int row, const BYTE* sourceRow, std::int16_t* out);
    const std::int16_t* GetFilteredRow(const Plan& plan, int row, const BYTE* bits,
                                       std::size_t stride, int height);

    [[maybe_unused]] bool m_bAvx2 = false; // whether the vector loops draw (x86 only)
    std::array<std::uint32_t, 256> m_lut{};
    std::vector<Plan> m_plans;                  // most recently used first
    std::vector<ConvertedRows> m_converted;     // most recently used first
    const ConvertedRows* m_pKept = nullptr;     // the smooth stretch's source rows, if kept
    std::vector<std::uint32_t> m_rgbRow;        // one source row in colours, plus spare pixels
    std::vector<std::int16_t> m_pairs;          // per source pixel: channels of it and its right
    std::vector<std::int16_t> m_rows;           // ring of filtered rows
    std::vector<int> m_rowTags;                 // source row held by each ring slot, -1 for none
    std::vector<const std::int16_t*> m_rowList; // the rows of one multi-tap destination row
    std::vector<std::uint32_t> m_lines;         // finished rows on their way to the surface
    std::vector<std::uint32_t*> m_outRows;      // the rows one blending sweep writes
    std::vector<std::int16_t> m_factors;        // and their blend factors
};
