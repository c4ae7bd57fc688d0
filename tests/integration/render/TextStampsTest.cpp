// The play view's texts painted from kept character stamps against TextOut: the same pixels for
// the commands, scores and other code page 932 text, at the positions the paint uses, on
// surfaces large and small enough to cut the text off at every edge.

#include "game/TextStamps.h"
#include "framework/gdi/CDC.h"
#include "tests/integration/render/RenderFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(TextStamps, PaintTheSamePixelsAsTextOutAtEveryPosition) {
    const std::vector<std::string> texts = {
        "\x83\x41\x83\x4a\x20\x82\xa0\x82\xb0\x82\xc4\x81\x40", // アカ あげて　
        "\x83\x56\x83\x8d\x20\x82\xb3\x82\xb0\x82\xc8\x82\xa2", // シロ さげない
        "0",
        "7",
        "123",
        "4096",
        "-12",
        "A\xb1\xb2z", // half-width kana among Latin
        "\x81",       // a lead byte alone at the end
        // DEL's box has ink in its cell's first column: at x 5 the fifth cell begins at 37,
        // just past a 37-pixel surface, where only the copies further left still show.
        "\x7f\x7f\x7f\x7f\x7f",
    };
    const std::vector<std::vector<CPoint>> positionSets = {
        {{5, 4}, {5, 6}, {4, 5}, {6, 5}},
        {{5, 5}},
        {{5, 35}, {4, 35}, {6, 35}, {5, 34}, {5, 36}},
        {{-7, -9}, {-6, -9}},
        {{30, 2}, {29, 3}},
    };
    struct Size {
        int w, h;
    };
    const Size sizes[] = {{160, 80}, {37, 41}, {9, 6}, {1, 1}};
    TextStamps stamps;
    constexpr COLORREF kPaper = RGB(90, 90, 50);
    constexpr COLORREF kInk = RGB(0, 0, 255);
    for (const Size size : sizes)
        for (const std::string& text : texts)
            for (const auto& positions : positionSets) {
                SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h) + " '" + text +
                             "' at " + std::to_string(positions.size()) + " positions from " +
                             std::to_string(positions[0].x) + "," + std::to_string(positions[0].y));
                Surface expected(size.w, size.h, kPaper);
                {
                    CDC dc(expected);
                    dc.SetBkMode(TRANSPARENT);
                    dc.SetTextColor(kInk);
                    for (const CPoint p : positions)
                        dc.TextOut(p.x, p.y, text.data(), int(text.size()));
                }
                // Twice, so that the second paint comes from the kept stamps.
                for (int round = 0; round < 2; ++round) {
                    Surface actual(size.w, size.h, kPaper);
                    stamps.Paint(actual, text.data(), int(text.size()), positions.data(),
                                 int(positions.size()), kInk);
                    ASSERT_EQ(FirstDifference(actual, expected), "") << "round " << round;
                }
            }
}
