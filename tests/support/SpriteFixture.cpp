/*
 * Builds the sheet in memory: a 256-entry palette, then one index byte per pixel, both handed to
 * BuildDib8, with the finished bytes kept in a function-local static. The colour getters ask the
 * same PaletteEntry that fills the palette, so the colours tests expect cannot drift from the
 * file.
 */
#include "tests/support/SpriteFixture.h"

#include "tools/dib/DibFile.h"

#include <array>

namespace {

constexpr std::array<Rgb, 5> kFrameColours = {{
    {200, 40, 40},
    {40, 200, 40},
    {40, 40, 200},
    {200, 200, 40},
    {200, 40, 200},
}};
constexpr std::array<Rgb, 5> kCornerColours = {{
    {120, 0, 0},
    {0, 120, 0},
    {0, 0, 120},
    {120, 120, 0},
    {120, 0, 120},
}};

Rgb PaletteEntry(int index) {
    if (index >= 1 && index <= 5)
        return kFrameColours[std::size_t(index - 1)];
    if (index >= 6 && index <= 10)
        return kCornerColours[std::size_t(index - 6)];
    // A grey has three equal channels, which none of the ten frame and corner colours has.
    return Rgb{BYTE(index), BYTE(index), BYTE(index)};
}

std::vector<BYTE> BuildFixture() {
    std::vector<Rgb> palette(256);
    for (int i = 0; i < 256; ++i)
        palette[std::size_t(i)] = PaletteEntry(i);
    std::vector<BYTE> indices(std::size_t(kSheetWidth) * kSheetHeight);
    for (int y = 0; y < kSheetHeight; ++y) { // top row first
        for (int x = 0; x < kSheetWidth; ++x) {
            const int frame = x / kFrameWidth + 1;
            const bool corner =
                x % kFrameWidth < kSpriteCornerWidth && y < kSpriteCornerHeight;
            // At x = 260, y = 10 the frame is 260 / 250 + 1 = 2 and the column within it 10, so
            // the index is 7; at y = 80 it is 2.
            indices[std::size_t(y) * kSheetWidth + std::size_t(x)] =
                BYTE(corner ? 5 + frame : frame);
        }
    }
    return BuildDib8(kSheetWidth, kSheetHeight, palette, indices);
}

COLORREF ToColour(Rgb c) {
    return RGB(c.r, c.g, c.b);
}

} // namespace

COLORREF GetSpriteFrameColour(int frame) {
    return ToColour(PaletteEntry(frame));
}
COLORREF GetSpriteCornerColour(int frame) {
    return ToColour(PaletteEntry(5 + frame));
}

const std::vector<BYTE>& GetSpriteFixtureBytes() {
    static const std::vector<BYTE> bytes = BuildFixture();
    return bytes;
}
