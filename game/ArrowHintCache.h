#pragma once
// ArrowHintCache: what the play view's arrow hint draws, kept between paints so that a new
// command's hint costs a few copies instead of a stretch, three lines and a flood fill.
//
//  - The pens' pixels (the outline's and the cross's) depend only on the command and the client
//    size: recorded once on a scratch surface, then painted as runs of black.
//  - The fill depends on the command, the size and which pixels around the arrow are black.
//    A recorded fill keeps the region it painted and the black border that stopped it; it is
//    reused only when the region holds no black pixel and its border is all black again, which
//    is exactly when a flood fill from the same seed paints the same region.
//  - The patch of a partial paint (the piece of the frame behind the arrow) depends on the pose
//    and the size: kept as 32-bit pixels. When the surface is still the one the last partial
//    hint was drawn on and nothing has touched its patch since, only that hint's pixels need
//    the patch back.
//
// The cache never decides what is drawn; the view asks it for these pieces in the order it
// draws them, so a paint gives the same pixels with or without it.

#include "framework/Types.h"
#include "framework/gdi/FloodFiller.h"
#include "framework/gdi/Surface.h"

#include <cstdint>
#include <memory>
#include <vector>

class ArrowHintCache {
public:
    using Span = FloodFiller::Span;

    // A straight line of a pen, from the first point to the second.
    struct Segment {
        CPoint from;
        CPoint to;
    };

    // The pixels one pen paints along its segments, as runs.
    struct PenPixels {
        std::vector<Span> runs;
    };

    // A flood fill as it happened: the region painted and the black border around it inside
    // the surface (the seed alone when the seed itself was black).
    struct FillArea {
        std::vector<Span> region;
        std::vector<Span> border;
        CRect bounds; // of region and border
    };

    // Test seam: false makes the view draw every hint from scratch, to compare the two.
    static bool IsEnabled();
    static void SetEnabledForTesting(bool enabled);

    // ---- pens ----
    // The pixels of the command's pen at this size, recorded from `segments` the first time.
    const PenPixels& GetPen(LONG nCommand, int nPen, int w, int h,
                            const std::vector<Segment>& segments, int nPenWidth);
    // Paints runs in one pixel value.
    static void PaintRuns(Surface& target, const std::vector<Span>& runs, std::uint32_t pixel);

    // ---- fills ----
    // The recorded fill of the command at this size whose region and border the surface shows
    // as they were, or null. bOverPatch: the surface shows the kept patch, with only this
    // command's outline drawn over it, so a fill already found over this very patch needs no
    // second look.
    const FillArea* FindFill(LONG nCommand, int w, int h, const Surface& target, bool bOverPatch);
    // Fills from the seed (FloodFiller's fill against black), records the result and returns it;
    // null when nothing could be recorded (a border pixel that is not black, which no fill
    // leaves behind).
    const FillArea* FillAndRecord(LONG nCommand, int w, int h, Surface& target, CPoint seed,
                                  COLORREF crFill, bool bOverPatch);

    // ---- the patch ----
    // Whether the patch of (pose, size, sheet) is kept; if so it becomes the current patch,
    // which the calls below use.
    bool HasPatch(LONG nPose, int w, int h, const BYTE* pSheet);
    // Copies the current patch onto its rectangle.
    void CopyPatch(Surface& target) const;
    // Keeps what the surface shows in `rect` as the patch of (pose, size, sheet).
    void KeepPatch(LONG nPose, int w, int h, const BYTE* pSheet, const CRect& rect,
                   const Surface& target);

    // ---- what the last partial hint left ----
    // Remembers that `target` now shows the kept patch with this hint over it, as the paint
    // with serial nPaintSerial left it.
    void RememberHint(const Surface& target, int nPaintSerial, LONG nCommand);
    void ForgetHint();
    // True, with the last hint's pixels inside the patch put back from it, when `target` is the
    // surface that hint was drawn on, untouched since, and the kept patch is the one it needs.
    bool RestorePatchUnderHint(Surface& target, bool bUntouchedSince);

    // The paint serial the last hint was remembered with (-1 for none).
    int GetHintPaintSerial() const { return m_left.bValid ? m_left.nPaintSerial : -1; }

private:
    struct Shape {
        LONG nCommand = 0;
        PenPixels pens[2]; // outline, cross
        bool bRecorded[2] = {false, false};
        std::vector<std::shared_ptr<const FillArea>> fills; // most recently used first
        // The fill found over the kept patch with serial nPatchSerial (0: none).
        std::shared_ptr<const FillArea> fillOverPatch;
        std::uint64_t nPatchSerial = 0;
    };
    struct Patch {
        LONG nPose = 0;
        int w = 0;
        int h = 0;
        const BYTE* pSheet = nullptr;
        CRect rect;
        std::vector<std::uint32_t> pixels;
        std::uint64_t nSerial = 0; // new for every patch kept
    };
    struct LeftHint {
        bool bValid = false;
        const Surface* surface = nullptr;
        std::uint64_t nGeneration = 0;
        int nPaintSerial = 0;
        std::uint64_t nPatchSerial = 0;
        LONG nCommand = 0;
        std::shared_ptr<const FillArea> fill;
    };

    Shape& GetShape(LONG nCommand, int w, int h);
    static bool ShowsFill(const FillArea& fill, const Surface& target);
    // Notes that `fill` is what a fill paints over the kept patch, when it lies inside it.
    void NoteFillOverPatch(Shape& shape, const std::shared_ptr<const FillArea>& fill);

    int m_nWidth = 0; // the size the shapes belong to
    int m_nHeight = 0;
    std::vector<Shape> m_shapes;
    std::shared_ptr<const FillArea> m_lastFill; // the fill found or recorded last
    // The kept patches, the current one first, within a budget of memory: one per pose at
    // the sizes a window usually has, the last one alone at the largest.
    std::vector<Patch> m_patches;
    bool m_bPatch = false; // whether m_patches.front() is the current patch
    Patch& CurrentPatch() { return m_patches.front(); }
    const Patch& CurrentPatch() const { return m_patches.front(); }
    LeftHint m_left;
    FloodFiller m_filler;
};
