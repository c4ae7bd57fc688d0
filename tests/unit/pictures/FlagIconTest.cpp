#include "tools/make-sprites/FlagIcon.h"
#include "tools/make-sprites/SpriteCanvas.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

std::uint32_t At(const std::vector<std::uint32_t>& pixels, int size, double fx, double fy) {
    return pixels[std::size_t(int(fy * size)) * std::size_t(size) + std::size_t(int(fx * size))];
}
int Alpha(std::uint32_t argb) {
    return int(argb >> 24);
}
int Red(std::uint32_t argb) {
    return int((argb >> 16) & 0xFF);
}
int Green(std::uint32_t argb) {
    return int((argb >> 8) & 0xFF);
}

// At every size the platforms ask for, the icon is drawn at that size (not enlarged): a red
// cloth to the right of an upright stick, on a transparent ground, with edges that are smooth
// (partly opaque pixels along them) rather than stair steps.
TEST(FlagIcon, IsTheFlagDrawnAtEverySize) {
    for (int size : {24, 48, 64, 128, 192, 256, 512}) {
        SCOPED_TRACE(testing::Message() << "size " << size);
        const std::vector<std::uint32_t> icon = DrawFlagIcon(size);
        ASSERT_EQ(icon.size(), std::size_t(size * size));
        // Transparent corners: nothing of the flag reaches them.
        for (auto [fx, fy] : {std::pair{0.0, 0.0}, {0.97, 0.0}, {0.97, 0.97}, {0.0, 0.97}})
            EXPECT_EQ(Alpha(At(icon, size, fx, fy)), 0) << fx << "," << fy;
        // The cloth in the middle of its upper half, opaque red; the stick low down, opaque and
        // not red; the ground right of the stick below the cloth, empty.
        const std::uint32_t cloth = At(icon, size, 0.55, 0.25);
        EXPECT_EQ(Alpha(cloth), 255);
        EXPECT_GE(Red(cloth), 180);
        EXPECT_LE(Green(cloth), 60);
        const std::uint32_t stick = At(icon, size, 0.20, 0.85);
        EXPECT_EQ(Alpha(stick), 255);
        EXPECT_GE(Green(stick), 100);
        EXPECT_EQ(Alpha(At(icon, size, 0.6, 0.85)), 0);
        int opaque = 0, partial = 0;
        for (std::uint32_t pixel : icon) {
            opaque += Alpha(pixel) == 255;
            partial += Alpha(pixel) > 0 && Alpha(pixel) < 255;
        }
        EXPECT_GT(opaque, size * size / 4);
        EXPECT_LT(opaque, size * size * 3 / 4);
        EXPECT_GE(partial, size); // anti-aliased all round
        // Every fully transparent pixel is 0: no colour left behind where nothing was drawn.
        for (std::uint32_t pixel : icon) {
            if (Alpha(pixel) == 0) {
                ASSERT_EQ(pixel, 0u);
            }
        }
    }
}

TEST(FlagIcon, IsTheSameOnEveryRun) {
    EXPECT_EQ(DrawFlagIcon(48), DrawFlagIcon(48));
    EXPECT_THROW(DrawFlagIcon(0), std::invalid_argument);
}

// A transparent canvas keeps what was drawn and how opaque: an opaque shape is its colour, a
// translucent one over nothing keeps its colour at its own opacity, over an opaque one it mixes.
TEST(SpriteCanvas, TransparentCanvasKeepsOpacity) {
    struct Case {
        int firstAlpha; // 0: nothing drawn first
        int secondAlpha;
        std::uint32_t expected;
    };
    const Rgb blue{0, 0, 200};
    const Rgb red{200, 0, 0};
    const Case cases[] = {
        {0, 0, 0x00000000},
        {255, 0, 0xFF0000C8},
        {0, 255, 0xFFC80000},
        {0, 102, 0x66C80000},   // 40 % red over nothing: still pure red, 40 % opaque
        {255, 102, 0xFF500078}, // 40 % red over blue: 80 red, 120 blue
        {102, 102, 0xA37D004B}, // 40 % over 40 %: 64 % opaque, 125 red and 75 blue
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.firstAlpha << " then " << c.secondAlpha);
        SpriteCanvas canvas(2, 2, 2);
        canvas.FillCircle({1, 1}, 5, blue, c.firstAlpha);
        canvas.FillCircle({1, 1}, 5, red, c.secondAlpha);
        for (std::uint32_t pixel : canvas.ReduceArgb())
            EXPECT_EQ(pixel, c.expected) << std::hex << pixel;
    }
    // Half the samples of a pixel covered: half opaque, the covered samples' colour.
    SpriteCanvas half(1, 1, 2);
    half.FillPolygon(std::vector<Point>{{0, 0}, {0.5, 0}, {0.5, 1}, {0, 1}}, red);
    EXPECT_EQ(half.ReduceArgb(), std::vector<std::uint32_t>{0x80C80000});
}

} // namespace
