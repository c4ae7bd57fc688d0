// The play view's paint in the headless program: the whole frame, the corner of a partial paint
// at several client sizes, the command text and the score with their colours, and what a paint
// outside a game leaves out.

#include "game/CTobrell01Doc.h"
#include "app/ResourceIds.h"
#include "framework/gdi/CDC.h"
#include "game/CommandTable.h"
#include "tests/integration/render/RenderFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kOlive = RGB(128, 128, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// The exact frame, one pixel of the sheet per pixel of the client, where a 250 x 333 client
// shows it; "" when every pixel in the rectangle matches.
std::string CompareWithFrame(const Surface& s, int pose, int left, int top, int right, int bottom) {
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            if (s.GetPixel(x, y) != GetFrameColour(pose, x, y))
                return "pixel (" + std::to_string(x) + ", " + std::to_string(y) +
                       ") is not frame " + std::to_string(pose) + "'s";
    return "";
}

// A game in progress whose corner shows nothing but the picture: the blank text of "no
// command" and no score digits. The arrows are off.
std::unique_ptr<GameHarness> StartQuietGame(int width, int height) {
    auto h = StartWithNoiseSheet(width, height);
    EXPECT_TRUE(h->StartGame());
    CTobrell01View* view = h->View();
    view->m_nCommand = kNoCommand;
    view->m_nScoreLen = 0;
    return h;
}

// The commands' texts with the outline: four black copies around the face.
void DrawCommandText(CDC& dc, const char* text, COLORREF face) {
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(kBlack);
    for (CPoint p : {CPoint(5, 4), CPoint(5, 6), CPoint(4, 5), CPoint(6, 5)})
        dc.TextOut(p.x, p.y, text, kCommandTextLength);
    dc.SetTextColor(face);
    dc.TextOut(5, 5, text, kCommandTextLength);
}

void DrawScore(CDC& dc, const char* digits, COLORREF colour) {
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(colour);
    for (CPoint p : {CPoint(5, 35), CPoint(4, 35), CPoint(6, 35), CPoint(5, 34), CPoint(5, 36)})
        dc.TextOut(p.x, p.y, digits, int(std::strlen(digits)));
}

} // namespace

TEST(Paint, FullPaintAt250x333IsEveryFrameOneToOne) {
    auto h = StartWithNoiseSheet();
    ASSERT_TRUE(h->IsStarted());
    CTobrell01View* view = h->View();
    ASSERT_EQ(view->m_nPose, 1); // the idle picture after the start
    EXPECT_EQ(CompareWithFrame(ViewSurface(*h), 1, 0, 0, kFrameWidth, kFrameHeight), "");
    for (int pose = 2; pose <= 5; ++pose) {
        view->m_nPose = pose;
        ASSERT_TRUE(Repaint(*h, TRUE));
        EXPECT_EQ(CompareWithFrame(ViewSurface(*h), pose, 0, 0, kFrameWidth, kFrameHeight), "");
    }
}

// A partial paint renews the top-left 150 x 80 pixels from the frame's top-left piece of
// floor(37500 / w) x floor(26640 / h) sheet pixels and leaves the rest as it was. The previous
// picture is another pose's, so what was renewed shows.
TEST(Paint, PartialPaintRenewsOnlyTheCornerFromTheFramesTopLeftPiece) {
    struct Case {
        int w, h;
        int ySrc, wSrc, hSrc; // ySrc from the bottom row
    };
    for (const Case c : {Case{250, 333, 253, 150, 80}, Case{300, 400, 267, 125, 66}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        auto h = StartQuietGame(c.w, c.h);
        CTobrell01View* view = h->View();
        ASSERT_EQ(view->m_nPose, 4);
        ASSERT_TRUE(Repaint(*h, TRUE));
        view->m_nPose = 2;
        view->m_bPartialPaint = 1;
        ASSERT_TRUE(Repaint(*h, FALSE));
        EXPECT_EQ(view->m_bPartialPaint, 0);

        Surface expected = DrawFullFrame(4, c.w, c.h);
        CDC dc(expected);
        DrawSheet(dc, 0, 0, 150, 80, 250, c.ySrc, c.wSrc, c.hSrc);
        EXPECT_EQ(FirstDifference(ViewSurface(*h), expected), "");
        // The noise tells a piece one row or column off from the right one.
        Surface shifted = DrawFullFrame(4, c.w, c.h);
        CDC shiftedDc(shifted);
        DrawSheet(shiftedDc, 0, 0, 150, 80, 250, c.ySrc - 1, c.wSrc, c.hSrc);
        EXPECT_NE(FirstDifference(ViewSurface(*h), shifted), "");
    }
    // At 250 x 333 the corner is the frame itself, pixel for pixel.
    auto h = StartQuietGame(250, 333);
    h->View()->m_nPose = 2;
    h->View()->m_bPartialPaint = 1;
    ASSERT_TRUE(Repaint(*h, FALSE));
    EXPECT_EQ(CompareWithFrame(ViewSurface(*h), 2, 0, 0, 150, 80), "");
    EXPECT_EQ(CompareWithFrame(ViewSurface(*h), 4, 150, 0, 250, 333), "");
    EXPECT_EQ(CompareWithFrame(ViewSurface(*h), 4, 0, 80, 150, 333), "");
}

// In a client narrower than 150 or lower than 80 pixels the corner's source reaches beyond
// the frame (into the next one, or below the bottom row); the part of it that is visible is
// the frame as the full paint shows it. The sizes divide 37500 and 26640 evenly, so both paints
// sample the same sheet positions.
TEST(Paint, CornerOfASmallClientMatchesTheFullPaint) {
    struct Size {
        int w, h;
    };
    for (const Size size : {Size{100, 333}, Size{250, 60}, Size{125, 72}, Size{100, 40}}) {
        SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
        auto h = StartQuietGame(size.w, size.h);
        CTobrell01View* view = h->View();
        view->m_nPose = 2;
        ASSERT_TRUE(Repaint(*h, TRUE));
        view->m_nPose = 4;
        view->m_bPartialPaint = 1;
        ASSERT_TRUE(Repaint(*h, FALSE));
        const int right = std::min(size.w, 150);
        const int bottom = std::min(size.h, 80);
        const Surface full4 = DrawFullFrame(4, size.w, size.h);
        const Surface full2 = DrawFullFrame(2, size.w, size.h);
        EXPECT_EQ(FirstDifference(ViewSurface(*h), full4, 0, 0, right, bottom), "");
        EXPECT_EQ(FirstDifference(ViewSurface(*h), full2, 0, bottom, size.w, size.h), "");
        EXPECT_EQ(FirstDifference(ViewSurface(*h), full2, right, 0, size.w, size.h), "");
    }
}

// A client of no width or no height shows nothing and must not fault (the corner's source
// size divides by the client size); the game goes on, command texts and beeps included.
TEST(Paint, EmptyClientAreaDrawsNothingAndTheGameGoesOn) {
    struct Size {
        int w, h;
    };
    for (const Size size : {Size{0, 333}, Size{250, 0}, Size{0, 0}}) {
        SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
        auto h = StartWithNoiseSheet(size.w, size.h);
        ASSERT_TRUE(h->IsStarted());
        h->Backend().Command(ID_ARROW_SHOW);
        ASSERT_TRUE(h->StartGame());
        ASSERT_TRUE(h->ObeyCommands(3));
        EXPECT_EQ(h->View()->m_bPartialPaint, 0);
        EXPECT_EQ(h->Backend().Beeps().size(), 4u);
        EXPECT_EQ(h->Document()->m_strCommandText.Str(),
                  GetCommandInfo(h->View()->m_nCommand).pszText);
        EXPECT_EQ(ViewSurface(*h).Width() * ViewSurface(*h).Height(), 0);
    }
    // A window that shrinks to nothing during a game, and grows again.
    auto h = StartWithNoiseSheet();
    ASSERT_TRUE(h->StartGame());
    h->Backend().ResizeClient(h->View()->m_hWnd, 0, 0);
    ASSERT_TRUE(h->ObeyCommands(2));
    h->Backend().ResizeClient(h->View()->m_hWnd, 250, 333);
    ASSERT_TRUE(h->RunUntilPainted());
    EXPECT_EQ(CompareWithFrame(ViewSurface(*h), h->View()->m_nPose, 0, 80, 250, 333), "");
}

// The command text in the corner: all 13 bytes, red for commands 1 to 4 and white above,
// with a one-pixel black outline drawn by four black copies around the face.
TEST(Paint, CommandTextHasItsColourAndABlackOutline) {
    auto h = StartWithNoiseSheet();
    ASSERT_TRUE(h->StartGame());
    CTobrell01View* view = h->View();
    view->m_nScoreLen = 0;
    for (LONG command = 1; command <= 8; ++command) {
        SCOPED_TRACE("command " + std::to_string(command));
        view->m_nCommand = command;
        ASSERT_TRUE(Repaint(*h, TRUE));
        const COLORREF face = command <= 4 ? kRed : kWhite;
        Surface expected = DrawFullFrame(view->m_nPose, 250, 333);
        CDC dc(expected);
        DrawCommandText(dc, GetCommandInfo(command).pszText, face);
        EXPECT_EQ(FirstDifference(ViewSurface(*h), expected), "");

        // The face shows, and every face pixel's four neighbours are face or outline.
        const Surface& s = ViewSurface(*h);
        int facePixels = 0;
        for (int y = 4; y < 24; ++y)
            for (int x = 4; x < 120; ++x) {
                if (s.GetPixel(x, y) != face)
                    continue;
                ++facePixels;
                for (CPoint n :
                     {CPoint(x - 1, y), CPoint(x + 1, y), CPoint(x, y - 1), CPoint(x, y + 1)}) {
                    const COLORREF c = s.GetPixel(n.x, n.y);
                    EXPECT_TRUE(c == face || c == kBlack) << n.x << "," << n.y;
                }
            }
        EXPECT_GT(facePixels, 50);
    }
}

// Olive; blue when the score is not above the fifth-best; red when above the best, and red
// wins over blue when the table is out of order.
TEST(Paint, ScoreColourAtItsBorders) {
    struct Case {
        LONG best, fifth, score;
        COLORREF colour;
    };
    const Case cases[] = {
        {0, 0, 0, kBlue},    {0, 0, 1, kRed},   {10, 5, 5, kBlue}, {10, 5, 6, kOlive},
        {10, 5, 10, kOlive}, {10, 5, 11, kRed}, {3, 5, 4, kRed},   {3, 5, 2, kBlue},
    };
    auto h = StartWithNoiseSheet();
    ASSERT_TRUE(h->StartGame());
    CTobrell01View* view = h->View();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.best) + "/" + std::to_string(c.fifth) + ", score " +
                     std::to_string(c.score));
        view->m_aHighScores[0].lScore = c.best;
        view->m_aHighScores[4].lScore = c.fifth;
        view->m_nScore = c.score;
        view->m_nScoreLen = c.score >= 10 ? 2 : 1;
        ASSERT_TRUE(Repaint(*h, TRUE));
        EXPECT_EQ(std::string(view->m_szScore), std::to_string(c.score));
        Surface expected = DrawFullFrame(view->m_nPose, 250, 333);
        CDC dc(expected);
        DrawScore(dc, view->m_szScore, c.colour);
        EXPECT_EQ(FirstDifference(ViewSurface(*h), expected, 0, 30, 150, 80), "");
    }
}

// Only the first m_nScoreLen characters of the score are drawn: the paint does not recount.
TEST(Paint, ScoreShowsTheDigitCountTheGameKeeps) {
    auto h = StartWithNoiseSheet();
    ASSERT_TRUE(h->StartGame());
    CTobrell01View* view = h->View();
    view->m_nScore = 1234;
    view->m_nScoreLen = 2;
    ASSERT_TRUE(Repaint(*h, TRUE));
    EXPECT_EQ(std::string(view->m_szScore), "1234");
    Surface expected = DrawFullFrame(view->m_nPose, 250, 333);
    CDC dc(expected);
    DrawScore(dc, "12", kRed);
    EXPECT_EQ(FirstDifference(ViewSurface(*h), expected, 0, 30, 150, 80), "");
}

// Outside a game the paint shows the picture alone, whatever the flags hold: no text, no
// score, no arrow and no beep, and the pending beep waits.
TEST(Paint, OutsideAGameOnlyThePictureIsDrawn) {
    auto h = StartWithNoiseSheet();
    CTobrell01View* view = h->View();
    view->m_nCommand = 1;
    view->m_bShowArrows = 1;
    view->m_bBeep = 1;
    ASSERT_TRUE(Repaint(*h, TRUE));
    EXPECT_EQ(CompareWithFrame(ViewSurface(*h), 1, 0, 0, 250, 333), "");
    EXPECT_TRUE(h->Backend().Beeps().empty());
    EXPECT_EQ(view->m_bBeep, 1);

    // After a game with the arrows on, the paint of its end shows the last pose alone.
    view->m_bBeep = 0;
    h->Backend().Command(ID_ARROW_SHOW);
    ASSERT_TRUE(h->StartGame());
    ASSERT_TRUE(h->ObeyCommands(2));
    ASSERT_TRUE(h->MissDeadline());
    ASSERT_TRUE(h->RunUntilPainted());
    EXPECT_EQ(view->m_nGameState, GAME_OVER);
    EXPECT_EQ(CompareWithFrame(ViewSurface(*h), view->m_nPose, 0, 0, 250, 333), "");
}

// The generated sprite sheet, through the real loader: every pose is its frame one to one.
TEST(Paint, GeneratedSheetFullPaintIsItsFrame) {
    GameHarness h(GameHarness::Options{1000, GameHarness::Sprites::Generated, true});
    ASSERT_TRUE(h.IsStarted());
    ASSERT_TRUE(h.RunUntilPainted());
    const std::vector<BYTE> file = h.ReadFile("KELDOVAR.DIB");
    const BYTE* info = file.data() + 14;
    const BYTE* pixels = file.data() + ReadUInt32LE(file.data() + 10);
    const std::size_t stride = 1252;
    CTobrell01View* view = h.View();
    for (int pose = 1; pose <= 5; ++pose) {
        view->m_nPose = pose;
        ASSERT_TRUE(Repaint(h, TRUE));
        const Surface& s = ViewSurface(h);
        int wrong = 0;
        for (int y = 0; y < kFrameHeight; ++y)
            for (int x = 0; x < kFrameWidth; ++x) {
                const BYTE index = pixels[std::size_t(kFrameHeight - 1 - y) * stride +
                                          std::size_t((pose - 1) * 250 + x)];
                const BYTE* entry = info + 40 + 4 * index;
                wrong += s.GetPixel(x, y) != RGB(entry[2], entry[1], entry[0]);
            }
        EXPECT_EQ(wrong, 0) << "pose " << pose;
    }
}
