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

constexpr auto kFlag32Pixels = ConvertArt<32, 32>(kFlag32);
constexpr auto kFlag16Pixels = ConvertArt<16, 16>(kFlag16);
constexpr auto kDocument32Pixels = ConvertArt<32, 32>(kDocument32);

constexpr std::array<IconArt, 3> kIconArt{{
    {IDR_MAINFRAME, 32, 32, kFlag32},
    {IDR_MAINFRAME, 16, 16, kFlag16},
    {IDI_DOCUMENT, 32, 32, kDocument32},
}};

constexpr std::array<IconImage, 2> kMainFrameImages{{
    {32, 32, kFlag32Pixels},
    {16, 16, kFlag16Pixels},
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
