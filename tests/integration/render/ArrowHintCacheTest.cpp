// The paint drawn from what it keeps between paints (the arrow hint's pens, fills, patch and
// what the last hint left; the texts' character stamps) against the paint drawn from scratch
// every time: the same game of paints, at several client sizes, must leave the same pixels
// after every single paint.

#include "game/ArrowHintCache.h"
#include "app/ResourceIds.h"
#include "framework/CPaintDC.h"
#include "game/TextStamps.h"
#include "tests/integration/render/RenderFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// One paint of the script: a full repaint (with erasing) or a new command's partial paint, in
// a pose, or the hint alone drawn straight onto the view's surface by a paint context of its
// own.
struct Step {
    enum class Kind { Full, Partial, HintOnly } kind;
    LONG nCommand;
    LONG nPose;
};

std::vector<Step> MakeScript() {
    std::vector<Step> steps;
    for (LONG pose : {4, 1, 4}) {
        for (LONG c = 1; c <= 8; ++c)
            steps.push_back({Step::Kind::Full, c, pose});
        for (LONG c = 1; c <= 8; ++c)
            steps.push_back({Step::Kind::Partial, c, pose});
        for (LONG c = 8; c >= 1; --c)
            steps.push_back({Step::Kind::Partial, c, pose});
        steps.push_back({Step::Kind::Partial, 3, pose});
        steps.push_back({Step::Kind::Partial, 3, pose});
        steps.push_back({Step::Kind::HintOnly, 6, pose});
        steps.push_back({Step::Kind::Partial, 2, pose});
    }
    // A flag change mid-run: new pose, full paint, then partial paints in it.
    for (LONG pose : {2, 3, 5, 4}) {
        steps.push_back({Step::Kind::Full, 5, pose});
        steps.push_back({Step::Kind::Partial, 7, pose});
        steps.push_back({Step::Kind::Partial, 1, pose});
    }
    return steps;
}

// The view's surface after each step of the script, with or without what the hint keeps.
std::vector<Surface> PlayScript(int w, int h, bool bKeep) {
    std::vector<Surface> shots;
    auto harness = StartWithNoiseSheet(w, h);
    if (!harness->IsStarted())
        return shots;
    CTobrell01View* view = harness->View();
    view->m_paintPieces =
        bKeep ? CTobrell01View::PaintPieces::Kept : CTobrell01View::PaintPieces::Fresh;
    if (!harness->StartGame())
        return shots;
    harness->Backend().Command(ID_ARROW_SHOW);
    harness->Backend().RunFor(0);
    for (const Step& step : MakeScript()) {
        view->m_nCommand = step.nCommand;
        view->m_nPose = step.nPose;
        if (step.kind == Step::Kind::HintOnly) {
            CPaintDC dc(view);
            dc.SetStretchBltMode(HALFTONE);
            view->m_bPartialPaint = 1;
            view->DrawArrowOverlay(&dc, CRect(0, 0, w, h));
            view->m_bPartialPaint = 0;
        } else {
            view->m_bPartialPaint = step.kind == Step::Kind::Partial;
            if (!Repaint(*harness, step.kind == Step::Kind::Full))
                break;
        }
        shots.push_back(ViewSurface(*harness));
    }
    return shots;
}

} // namespace

TEST(ArrowHintCache, KeptAndFreshHintsLeaveTheSamePixelsAfterEveryPaint) {
    struct Size {
        int w, h;
        const char* what;
    };
    const Size sizes[] = {
        {250, 333, "the default size"},
        {170, 226, "smaller"},
        {521, 700, "larger, odd"},
        {120, 90, "so low that the corner and the texts reach into the patch"},
        {37, 41, "tiny: the pens reach beyond the patch"},
        {900, 160, "wide and low"},
    };
    const std::size_t steps = MakeScript().size();
    for (const Size& size : sizes) {
        SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h) + ", " + size.what);
        const std::vector<Surface> fresh = PlayScript(size.w, size.h, false);
        const std::vector<Surface> kept = PlayScript(size.w, size.h, true);
        ASSERT_EQ(fresh.size(), steps);
        ASSERT_EQ(kept.size(), steps);
        const std::vector<Step> script = MakeScript();
        for (std::size_t i = 0; i < steps; ++i)
            ASSERT_EQ(FirstDifference(kept[i], fresh[i]), "")
                << "step " << i << ": command " << script[i].nCommand << ", pose "
                << script[i].nPose << ", kind " << int(script[i].kind);
    }
}

namespace {

// Two programs playing the same paints, one from its kept pieces and one drawing everything
// afresh, resized together through many client sizes.
class KeptAgainstFresh {
public:
    KeptAgainstFresh() : m_kept(StartWithNoiseSheet()), m_fresh(StartWithNoiseSheet()) {
        m_fresh->View()->m_paintPieces = CTobrell01View::PaintPieces::Fresh;
        for (GameHarness* h : {m_kept.get(), m_fresh.get()}) {
            m_bStarted = m_bStarted && h->IsStarted() && h->StartGame();
            h->Backend().Command(ID_ARROW_SHOW);
            h->Backend().RunFor(0);
        }
    }
    bool IsStarted() const { return m_bStarted; }

    // One paint of both at this size: a full one, or a new command's partial one.
    void Paint(int w, int h, LONG nCommand, LONG nPose, bool bPartial) {
        for (GameHarness* harness : {m_kept.get(), m_fresh.get()}) {
            CTobrell01View* view = harness->View();
            const CSize size = harness->Backend().GetClientSize(view->m_hWnd);
            if (size.cx != w || size.cy != h) {
                harness->Backend().ResizeClient(view->m_hWnd, w, h);
                ASSERT_TRUE(harness->RunUntilPainted());
            }
            view->m_nCommand = nCommand;
            view->m_nPose = nPose;
            view->m_bPartialPaint = bPartial;
            ASSERT_TRUE(Repaint(*harness, !bPartial));
        }
    }

    // Changes the sheet in both programs, through its own writer as every change of its bytes
    // goes: a band of pixels across every frame's middle takes colour `index`, and that colour
    // gets `red`. Every paint from now on must show them.
    void ChangeSheet(int index, BYTE red) {
        for (GameHarness* harness : {m_kept.get(), m_fresh.get()}) {
            CTobrell01View* view = harness->View();
            const std::size_t table = BITMAPFILEHEADER_SIZE + ReadUInt32LE(view->m_pSpriteInfo);
            BYTE* bytes = view->m_pSpriteFile.Write();
            bytes[table + 4 * std::size_t(index) + 2] = red;
            const std::size_t stride = GetDibStride8(GetDibInfo(view->m_pSpriteInfo));
            BYTE* pixels = bytes + ReadUInt32LE(bytes + 10);
            for (std::size_t row = 140 + std::size_t(red % 7); row < 180; ++row)
                std::fill(pixels + row * stride, pixels + row * stride + 1250, BYTE(index));
        }
    }

    std::string Difference() {
        return FirstDifference(ViewSurface(*m_kept), ViewSurface(*m_fresh));
    }

private:
    std::unique_ptr<GameHarness> m_kept;
    std::unique_ptr<GameHarness> m_fresh;
    bool m_bStarted = true;
};

} // namespace

// Sizes from one pixel to larger than the frame, odd and even, tall, wide and low: at each, a
// full paint and then partial paints of every command in two poses, compared after every paint.
// The sheet changes twice on the way, between partial paints at one size, which the kept patch
// and the stretcher's kept rows must follow.
TEST(ArrowHintCache, KeptAndFreshPaintsAgreeAtManyClientSizes) {
    KeptAgainstFresh programs;
    ASSERT_TRUE(programs.IsStarted());
    std::vector<CSize> sizes = {{1, 1},     {2, 3},     {7, 5},     {16, 9},    {33, 40},
                                {80, 60},   {120, 90},  {150, 80},  {151, 81},  {199, 292},
                                {200, 293}, {249, 332}, {250, 333}, {251, 334}, {300, 100},
                                {100, 300}, {333, 250}, {417, 555}, {500, 666}, {640, 120}};
    for (int i = 0; i < 20; ++i) // and a spread of others
        sizes.push_back(CSize(3 + (i * 89) % 520, 2 + (i * 131) % 610));
    int nPaint = 0;
    for (std::size_t s = 0; s < sizes.size(); ++s) {
        const int w = int(sizes[s].cx);
        const int h = int(sizes[s].cy);
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        for (LONG pose : {4, 2}) {
            programs.Paint(w, h, 1 + (nPaint % 8), pose, false);
            ASSERT_EQ(programs.Difference(), "") << "full paint, pose " << pose;
            for (LONG c = 1; c <= 8; ++c) {
                if (c == 5 && pose == 2 && (s == sizes.size() / 3 || s == 2 * sizes.size() / 3))
                    programs.ChangeSheet(int(7 + s), BYTE(s * 40));
                const LONG command = 1 + (c * 5 + nPaint++) % 8;
                programs.Paint(w, h, command, pose, true);
                ASSERT_EQ(programs.Difference(), "")
                    << "partial paint of command " << command << ", pose " << pose;
            }
        }
    }
}
