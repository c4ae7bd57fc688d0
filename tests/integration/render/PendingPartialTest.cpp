// A full repaint asked for while a partial one is pending: the paint that follows erased the
// window, so it draws the whole picture and the pending partial paint is dropped, whether the
// request came from a flag change, a new size or the window being shown again.

#include "tests/integration/render/RenderFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Rows 80 and below are outside the corner of a partial paint: a paint that drew only the
// corner on an erased surface would leave them in the window colour.
std::string CompareBelowCorner(const Surface& s, int pose) {
    const Surface full = DrawFullFrame(pose, s.Width(), s.Height());
    return FirstDifference(s, full, 0, 80, s.Width(), s.Height());
}

} // namespace

// The player changes a flag between the tick that drew a new command and its paint.
TEST(PendingPartialPaint, FlagChangeBeforeThePaintGivesAFullPaint) {
    auto h = StartWithNoiseSheet();
    ASSERT_TRUE(h->StartGame());
    CTobrell01View* view = h->View();
    const std::size_t beeps = h->Backend().Beeps().size();
    bool pending = false;
    ASSERT_TRUE(h->ObeyCommands(1, [&] {
        pending = view->m_bPartialPaint == 1 && h->Backend().IsInvalid(view->m_hWnd);
        if (view->m_bRedUp)
            h->Backend().MouseUp(HeadlessBackend::Button::Left);
        else
            h->Backend().MouseDown(HeadlessBackend::Button::Left);
    }));
    EXPECT_TRUE(pending);
    EXPECT_EQ(h->Backend().PaintCount(view->m_hWnd) > 0, true);
    EXPECT_EQ(view->m_bPartialPaint, 0);
    EXPECT_EQ(CompareBelowCorner(ViewSurface(*h), view->m_nPose), "");
    // The new command still beeps, once.
    EXPECT_EQ(h->Backend().Beeps().size(), beeps + 1);
}

// The window gets a new size while a partial paint is pending.
TEST(PendingPartialPaint, ResizeBeforeThePaintGivesAFullPaint) {
    auto h = StartWithNoiseSheet();
    ASSERT_TRUE(h->StartGame());
    CTobrell01View* view = h->View();
    view->m_bPartialPaint = 1;
    view->Invalidate(FALSE);
    h->Backend().ResizeClient(view->m_hWnd, 300, 400);
    ASSERT_TRUE(h->RunUntilPainted());
    EXPECT_EQ(view->m_bPartialPaint, 0);
    EXPECT_EQ(CompareBelowCorner(ViewSurface(*h), view->m_nPose), "");
}

// The game ends while the window is minimised, right after a command it never painted: the
// window shown again must show the picture, not an erased window (outside a game nothing
// else would clear the pending partial paint).
TEST(PendingPartialPaint, GameEndedWhileMinimisedShowsThePictureWhenRestored) {
    auto h = StartWithNoiseSheet();
    ASSERT_TRUE(h->StartGame());
    ASSERT_TRUE(h->ObeyCommands(2));
    CTobrell01View* view = h->View();
    ASSERT_TRUE(h->SetFlags(view->m_bRedTarget, view->m_bWhiteTarget));
    ASSERT_TRUE(h->RunUntilPainted());
    h->Backend().Minimize(h->Frame()->m_hWnd);
    const LONG score = view->m_nScore;
    ASSERT_TRUE(h->Backend().RunUntil([&] { return view->m_nScore == score + 1; }, 5000));
    ASSERT_EQ(view->m_bPartialPaint, 1); // the new command was not painted
    ASSERT_TRUE(h->MissDeadline());
    ASSERT_TRUE(h->Backend().RunUntil([&] { return h->Backend().OpenModalCount() == 0; }, 60000));
    EXPECT_EQ(view->m_nGameState, GAME_OVER);
    h->Backend().Restore(h->Frame()->m_hWnd);
    ASSERT_TRUE(h->RunUntilPainted());
    EXPECT_EQ(view->m_bPartialPaint, 0);
    const Surface full = DrawFullFrame(view->m_nPose, 250, 333);
    EXPECT_EQ(FirstDifference(ViewSurface(*h), full), "");
}

// A partial paint without any request for a full one stays partial: the rest of the window
// keeps what it showed.
TEST(PendingPartialPaint, PartialPaintAloneKeepsTheRestOfTheWindow) {
    auto h = StartWithNoiseSheet();
    ASSERT_TRUE(h->StartGame());
    CTobrell01View* view = h->View();
    const LONG pose = view->m_nPose;
    view->m_nPose = pose == 2 ? 3 : 2;
    view->m_bPartialPaint = 1;
    ASSERT_TRUE(Repaint(*h, FALSE));
    EXPECT_EQ(CompareBelowCorner(ViewSurface(*h), pose), "");
}
