#pragma once
// ArrowHintCache: what the play view's arrow hint draws, kept between paints so that a new
// command's hint costs a few copies instead of a stretch, three lines and a flood fill. The view
// asks it for the pieces in the order it draws them, so a paint gives the same pixels with or
// without it.
//
// What the kept pixels depend on, all of it, and how each is found again:
//  - the pens (the outline's and the cross's): the command and the client size (Key), which fix
//    their segments and widths. Recorded once on a scratch surface, then painted as runs of black.
//  - the fill: the command, the size, and which pixels around the arrow are black. A recorded
//    fill keeps the region it painted and the black border that stopped it; it is used again
//    only when the region holds no black pixel and its border is all black again, which is
//    exactly when a flood fill from the same seed paints the same region. Over a kept patch with
//    only the command's outline drawn on it, the fill found there once is found there always.
//  - the patch of a partial paint (the piece of the frame behind the arrow): the pose, the size
//    and the sheet's content (Key: its DibContent name, which changes with every change of the
//    sheet's bytes). Kept as 32-bit pixels.
//  - what the last partial hint left: when the surface is the one that hint was drawn on (the
//    same object, neither resized nor filled since: its generation) and no row of the patch has
//    been written since the hint (Surface::WrittenSince), it still shows the patch with that
//    hint over it, and only the hint's own pixels need the patch back.
// Nothing else is read: the cache is valid for any sequence of paints, whoever draws between.

#include "framework/Types.h"
#include "framework/gdi/Dib.h"
#include "framework/gdi/FloodFiller.h"
#include "framework/gdi/Surface.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class ArrowHintCache {
public:
    using Span = FloodFiller::Span;

    // The inputs the kept pieces are found by (see above).
    struct Key {
        LONG nCommand = 0; // the pens and the fill
        int w = 0;         // the client size: every piece
        int h = 0;
        LONG nPose = 0;   // the patch: the frame it comes from
        DibContent sheet; // the patch: the sheet's bytes
    };

    enum class Pen { Outline, Cross };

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

    // ---- pens ----
    // The pixels of the key's pen, recorded from `segments` with a pen nPenWidth wide the first
    // time (the same key always brings the same segments).
    const PenPixels& GetPen(const Key& key, Pen pen, std::span<const Segment> segments,
                            int nPenWidth);
    // Paints runs in one pixel value.
    static void PaintRuns(Surface& target, const std::vector<Span>& runs, std::uint32_t pixel);

    // ---- fills ----
    // The recorded fill of the key's command at its size whose region and border the surface
    // shows as they were, or null. bOverPatch: the surface shows the patch PutBackPatch or
    // KeepPatch has just put there, with only this command's outline drawn over it.
    const FillArea* FindFill(const Key& key, const Surface& target, bool bOverPatch);
    // Fills from the seed (FloodFiller's fill against black), records the result and returns it;
    // null when nothing could be recorded (a border pixel that is not black, which no fill
    // leaves behind).
    const FillArea* FillAndRecord(const Key& key, Surface& target, CPoint seed, COLORREF crFill,
                                  bool bOverPatch);

    // ---- the patch ----
    // Puts the kept patch of the key back on its rectangle (only the last hint's pixels, when
    // the surface still shows that hint over it) and returns true; false when none is kept.
    bool PutBackPatch(Surface& target, const Key& key);
    // Keeps what the surface shows in `rect` as the patch of the key.
    void KeepPatch(const Key& key, const CRect& rect, const Surface& target);

    // ---- what the last partial hint left ----
    // At the end of a hint: bOverPatch (it lies over the patch put back or kept for it) makes
    // the next hint need to put back only this one's pixels; otherwise nothing is remembered.
    void FinishHint(Surface& target, const Key& key, bool bOverPatch);
    void ForgetHint();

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
        DibContent sheet;
        CRect rect;
        std::vector<std::uint32_t> pixels;
        std::uint64_t nSerial = 0; // new for every patch kept
    };
    struct LeftHint {
        bool bValid = false;
        const Surface* surface = nullptr;
        std::uint64_t nGeneration = 0;
        std::uint64_t nWrittenMoment = 0; // rows written from this moment on were not the hint's
        std::uint64_t nPatchSerial = 0;
        LONG nCommand = 0;
        std::shared_ptr<const FillArea> fill;
    };

    Shape& GetShape(const Key& key);
    static bool ShowsFill(const FillArea& fill, const Surface& target);
    // Notes that `fill` is what a fill paints over the kept patch, when it lies inside it.
    void NoteFillOverPatch(Shape& shape, const std::shared_ptr<const FillArea>& fill);
    // Makes the kept patch of the key the current one, if there is one.
    bool FindPatch(const Key& key);
    // Copies the current patch onto its rectangle.
    void CopyPatch(Surface& target) const;
    // True, with the left hint's pixels inside the patch put back from it, when the surface
    // still shows the current patch with that hint over it.
    bool RestorePatchUnderHint(Surface& target, const LeftHint& left);

    int m_nWidth = 0; // the size the shapes belong to
    int m_nHeight = 0;
    std::vector<Shape> m_shapes;
    std::shared_ptr<const FillArea> m_lastFill; // the fill found or recorded last
    // The kept patches, the current one first, within a budget of memory: one per pose at
    // the sizes a window usually has, the last one alone at the largest.
    std::vector<Patch> m_patches;
    bool m_bPatch = false; // whether m_patches.front() is the current patch
    std::uint64_t m_nLastPatchSerial = 0;
    Patch& CurrentPatch() { return m_patches.front(); }
    const Patch& CurrentPatch() const { return m_patches.front(); }
    LeftHint m_left;
    FloodFiller m_filler;
};
