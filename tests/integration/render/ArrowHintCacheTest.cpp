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
    ArrowHintCache::SetEnabledForTesting(bKeep);
    TextStamps::SetEnabledForTesting(bKeep);
    std::vector<Surface> shots;
    auto harness = StartWithNoiseSheet(w, h);
    if (!harness->IsStarted() || !harness->StartGame())
        return shots;
    CTobrell01View* view = harness->View();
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
    ArrowHintCache::SetEnabledForTesting(true);
    TextStamps::SetEnabledForTesting(true);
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
