#include "app/Images.h"

#include "app/ResourceIds.h"

#include <array>
#include <cstddef>

namespace {

// Legend of the icon art: the classic 16-colour system palette, plus '.' for transparent.
constexpr std::array<IconColour, 17> kLegend{{
    {'.', 0x00000000},
    {'K', 0xFF000000}, // black
    {'r', 0xFF800000}, // dark red
    {'g', 0xFF008000}, // dark green
    {'y', 0xFF808000}, // olive
    {'b', 0xFF000080}, // navy
    {'m', 0xFF800080}, // purple
    {'c', 0xFF008080}, // teal
    {'w', 0xFFC0C0C0}, // silver
    {'d', 0xFF808080}, // grey
    {'R', 0xFFFF0000}, // red
    {'G', 0xFF00FF00}, // green
    {'Y', 0xFFFFFF00}, // yellow
    {'B', 0xFF0000FF}, // blue
    {'M', 0xFFFF00FF}, // magenta
    {'C', 0xFF00FFFF}, // cyan
    {'W', 0xFFFFFFFF}, // white
}};

// The red flag on its pole: gold knob, a waving cloth with a shaded fold.
// clang-format off
constexpr std::array<const char*, 32> kFlag32{
    "....KYYK........................",
    "...KWYYYK.......................",
    "...KYYYYK.............KKK.......",
    "...KYYYYK...........KKRRRKK.....",
    "....KYYKKK.......KKKRRRRRRRKK...",
    "....KYyKRRKK...KKRRRRRRRRRRRRK..",
    "....KYyKRRrrKKKrrRRRRRRRRRRRRK..",
    "....KYyKRRrrrrrrrRRRRRRRRRRRRK..",
    "....KYyKRRrrrrrrrRRRRRRRRRRRRK..",
    "....KYyKRRrrrrrrrRRRRRRRRRRRRK..",
    "....KYyKRRrrrrrrrRRRRRRRRRRRRK..",
    "....KYyKRRrrrrrrrRRRRRRRRRRRRK..",
    "....KYyKRRrrrrrrrRRRRRRRRRRRRK..",
    "....KYyKRRrrrrrrrRRRRRRRRRRRRK..",
    "....KYyKRRrrrrrrrRRRRRRRRRRRRK..",
    "....KYyKRRrrrrrrrRRRRRRRRRRRRK..",
    "....KYyKRRrrrrrrrRRRRRKKKRRRRK..",
    "....KYyKRRrrrrrrrRRRKK...KKRRK..",
    "....KYyKKKrrrrrrrKKK.......KK...",
    "....KYyK..KKrrrKK...............",
    "....KYyK....KKK.................",
    "....KYyK........................",
    "....KYyK........................",
    "....KYyK........................",
    "....KYyK........................",
    "....KYyK........................",
    "....KYyK........................",
    "....KYyK........................",
    "....KYyK........................",
    "....KYyK........................",
    "....KYyK........................",
    ".....KK.........................",
};
// clang-format on

// clang-format off
constexpr std::array<const char*, 16> kFlag16{
    "..KK............",
    ".KWYK...........",
    ".KYYKKKKK...KKK.",
    ".KYyKRRRRKKKRRRK",
    ".KYyKRRRRrrrRRRK",
    ".KYyKRRRRrrrRRRK",
    ".KYyKRRRRrrrRRRK",
    ".KYyKRRRRrrrRRRK",
    ".KYyKRRRRrrrRRRK",
    ".KYyKKKKKrrrKKKK",
    ".KYyK....KKK....",
    ".KYyK...........",
    ".KYyK...........",
    ".KYyK...........",
    ".KYyK...........",
    "..KK............",
};
// clang-format on

// A written page with its top right corner folded over.
// clang-format off
constexpr std::array<const char*, 32> kDocument32{
    ".....KKKKKKKKKKKKKKK............",
    "....KWWWWWWWWWWWWWWWK...........",
    "....KWWWWWWWWWWWWWWWKK..........",
    "....KWWWWWWWWWWWWWWWKwK.........",
    "....KWWWWWWWWWWWWWWWKwwK........",
    "....KWWWWWWWWWWWWWWWKwwwK.......",
    "....KWWWWWWWWWWWWWWWKwwwwK......",
    "....KWWWWWWWWWWWWWWWKKKKKKK.....",
    "....KWWWWWWWWWWWWWWWWWWWWWWK....",
    "....KWWWWddddddddddddddWWWWK....",
    "....KWWWWWWWWWWWWWWWWWWWWWWK....",
    "....KWWWWWWWWWWWWWWWWWWWWWWK....",
    "....KWWWWddddddddddddddWWWWK....",
    "....KWWWWWWWWWWWWWWWWWWWWWWK....",
    "....KWWWWWWWWWWWWWWWWWWWWWWK....",
    "....KWWWWddddddddddddddWWWWK....",
    "....KWWWWWWWWWWWWWWWWWWWWWWK....",
    "....KWWWWWWWWWWWWWWWWWWWWWWK....",
    "....KWWWWddddddddddddddWWWWK....",
    "....KWWWWWWWWWWWWWWWWWWWWWWK....",
    "....KWWWWWWWWWWWWWWWWWWWWWWK....",
    "....KWWWWddddddddddddddWWWWK....",
    "....KWWWWWWWWWWWWWWWWWWWWWWK....",
    "....KWWWWWWWWWWWWWWWWWWWWWWK....",
    "....KWWWWddddddddWWWWWWWWWWK....",
    "....KWWWWWWWWWWWWWWWWWWWWWWK....",
    "....KWWWWWWWWWWWWWWWWWWWWWWK....",
    "....KWWWWWWWWWWWWWWWWWWWWWWK....",
    "....KWWWWWWWWWWWWWWWWWWWWWWK....",
    "....KWWWWWWWWWWWWWWWWWWWWWWK....",
    "....KWWWWWWWWWWWWWWWWWWWWWWK....",
    ".....KKKKKKKKKKKKKKKKKKKKKK.....",
};
// clang-format on

// The arrow pointer: white outline, inverting inside, black shadow below and to the right.
// clang-format off
constexpr std::array<const char*, 32> kGameCursor{
    "WB..............................",
    "WWB.............................",
    "WIWB............................",
    "WIIWB...........................",
    "WIIIWB..........................",
    "WIIIIWB.........................",
    "WIIIIIWB........................",
    "WIIIIIIWB.......................",
    "WIIIWWWWWB......................",
    "WIIWBBBBBB......................",
    "WIWBB...........................",
    "WWBB............................",
    ".BB.............................",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
};
// clang-format on

// Converts art to pixels at compile time; a character outside the legend or a row of the wrong
// length stops the build.
template <std::size_t Width, std::size_t Height>
constexpr std::array<std::uint32_t, Width * Height>
ConvertArt(const std::array<const char*, Height>& rows) {
    std::array<std::uint32_t, Width * Height> pixels{};
    for (std::size_t y = 0; y < Height; ++y) {
        std::size_t x = 0;
        for (; rows[y][x] != '\0'; ++x) {
            if (x >= Width) {
                throw "icon art row too long";
            }
            bool found = false;
            for (const IconColour& entry : kLegend) {
                if (entry.symbol == rows[y][x]) {
                    pixels[y * Width + x] = entry.argb;
                    found = true;
                }
            }
            if (!found) {
                throw "icon art uses a character outside the legend";
            }
        }
        if (x != Width) {
            throw "icon art row too short";
        }
    }
    return pixels;
}

// The larger sizes of the frame icon, for the window system's task switchers and the desktop's
// icon theme, are the same art enlarged by the Scale2x and Scale3x rules: each pixel becomes a
// 2 x 2 (3 x 3) block that takes a neighbour's colour where two neighbours agree across the
// corner, so that diagonal edges stay diagonal and no colour outside the art appears.
template <std::size_t Size>
constexpr std::uint32_t PixelAt(const std::array<std::uint32_t, Size * Size>& pixels, int x,
                                int y) {
    // Outside the picture the nearest edge pixel stands in.
    x = x < 0 ? 0 : x >= int(Size) ? int(Size) - 1 : x;
    y = y < 0 ? 0 : y >= int(Size) ? int(Size) - 1 : y;
    return pixels[std::size_t(y) * Size + std::size_t(x)];
}

template <std::size_t Size>
constexpr std::array<std::uint32_t, 4 * Size * Size>
Scale2x(const std::array<std::uint32_t, Size * Size>& in) {
    std::array<std::uint32_t, 4 * Size * Size> out{};
    for (int y = 0; y < int(Size); ++y) {
        for (int x = 0; x < int(Size); ++x) {
            const std::uint32_t p = PixelAt<Size>(in, x, y);
            const std::uint32_t up = PixelAt<Size>(in, x, y - 1);
            const std::uint32_t right = PixelAt<Size>(in, x + 1, y);
            const std::uint32_t left = PixelAt<Size>(in, x - 1, y);
            const std::uint32_t down = PixelAt<Size>(in, x, y + 1);
            const std::size_t row = std::size_t(2 * y) * 2 * Size;
            const std::size_t column = std::size_t(2 * x);
            out[row + column] = left == up && left != down && up != right ? up : p;
            out[row + column + 1] = up == right && up != left && right != down ? right : p;
            out[row + 2 * Size + column] = down == left && down != right && left != up ? left : p;
            out[row + 2 * Size + column + 1] =
                right == down && right != up && down != left ? down : p;
        }
    }
    return out;
}

template <std::size_t Size>
constexpr std::array<std::uint32_t, 9 * Size * Size>
Scale3x(const std::array<std::uint32_t, Size * Size>& in) {
    std::array<std::uint32_t, 9 * Size * Size> out{};
    for (int y = 0; y < int(Size); ++y) {
        for (int x = 0; x < int(Size); ++x) {
            // a b c / d e f / g h i around the pixel e.
            const std::uint32_t a = PixelAt<Size>(in, x - 1, y - 1),
                                b = PixelAt<Size>(in, x, y - 1),
                                c = PixelAt<Size>(in, x + 1, y - 1),
                                d = PixelAt<Size>(in, x - 1, y), e = PixelAt<Size>(in, x, y),
                                f = PixelAt<Size>(in, x + 1, y),
                                g = PixelAt<Size>(in, x - 1, y + 1),
                                h = PixelAt<Size>(in, x, y + 1),
                                i = PixelAt<Size>(in, x + 1, y + 1);
            std::uint32_t block[9] = {e, e, e, e, e, e, e, e, e};
            if (b != h && d != f) {
                block[0] = d == b ? d : e;
                block[1] = (d == b && e != c) || (b == f && e != a) ? b : e;
                block[2] = b == f ? f : e;
                block[3] = (d == b && e != g) || (d == h && e != a) ? d : e;
                block[5] = (b == f && e != i) || (h == f && e != c) ? f : e;
                block[6] = d == h ? d : e;
                block[7] = (d == h && e != i) || (h == f && e != g) ? h : e;
                block[8] = h == f ? f : e;
            }
            for (std::size_t k = 0; k < 9; ++k)
                out[(std::size_t(3 * y) + k / 3) * 3 * Size + std::size_t(3 * x) + k % 3] =
                    block[k];
        }
    }
    return out;
}

constexpr auto kFlag32Pixels = ConvertArt<32, 32>(kFlag32);
constexpr auto kFlag16Pixels = ConvertArt<16, 16>(kFlag16);
// The enlargements are made when the program loads (well under a millisecond): evaluated at
// compile time, the 256-pixel one runs past clang's limit on constant-expression steps. The art
// they come from is still checked at compile time.
const auto kFlag48Pixels = Scale3x<16>(kFlag16Pixels);
const auto kFlag64Pixels = Scale2x<32>(kFlag32Pixels);
const auto kFlag128Pixels = Scale2x<64>(kFlag64Pixels);
const auto kFlag256Pixels = Scale2x<128>(kFlag128Pixels);
constexpr auto kDocument32Pixels = ConvertArt<32, 32>(kDocument32);

constexpr std::array<IconArt, 3> kIconArt{{
    {IDR_MAINFRAME, 32, 32, kFlag32},
    {IDR_MAINFRAME, 16, 16, kFlag16},
    {IDI_DOCUMENT, 32, 32, kDocument32},
}};

constexpr std::array<IconImage, 6> kMainFrameImages{{
    {32, 32, kFlag32Pixels},
    {16, 16, kFlag16Pixels},
    {48, 48, kFlag48Pixels},
    {64, 64, kFlag64Pixels},
    {128, 128, kFlag128Pixels},
    {256, 256, kFlag256Pixels},
}};
constexpr std::array<IconImage, 1> kDocumentImages{{
    {32, 32, kDocument32Pixels},
}};

constexpr std::array<IconResource, 2> kIcons{{
    {IDR_MAINFRAME, kMainFrameImages},
    {IDI_DOCUMENT, kDocumentImages},
}};

constexpr std::array<CursorResource, 1> kCursors{{
    {IDC_GAME_CURSOR, 32, 32, 0, 0, kGameCursor},
}};

} // namespace

std::span<const IconColour> GetIconLegend() {
    return kLegend;
}

std::span<const IconArt> GetIconArt() {
    return kIconArt;
}

std::span<const IconResource> GetIconResources() {
    return kIcons;
}

const IconImage* FindIconImage(UINT id, int size) {
    for (const IconResource& icon : kIcons) {
        if (icon.id != id) {
            continue;
        }
        for (const IconImage& image : icon.images) {
            if (image.width == size && image.height == size) {
                return &image;
            }
        }
    }
    return nullptr;
}

std::span<const CursorResource> GetCursorResources() {
    return kCursors;
}

const CursorResource& GetGameCursor() {
    return kCursors[0];
}
