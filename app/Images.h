#pragma once
// The program's small pictures, drawn as pixel art (one character per pixel): the frame's icon
// IDR_MAINFRAME, a red flag on a pole drawn in 32 x 32 and 16 x 16 and enlarged from them to 48,
// 64, 128 and 256 pixels (for the window system; the icon files outside the program are drawn
// at their size by tools/make-icons); the document icon 129, a page the
// program never shows; and the play view's cursor IDC_GAME_CURSOR, a small arrow whose tip is the
// hot spot (0, 0). Icons use the 16 colours of the classic system palette; the cursor is
// monochrome.

#include "framework/Resources.h"

#include <cstdint>
#include <span>

// One character of the icon art and the colour it stands for (0xAARRGGBB). '.' is transparent.
struct IconColour {
    char symbol;
    std::uint32_t argb;
};

// The pixel art of one icon image: height rows of width characters from the legend.
struct IconArt {
    UINT id;
    int width;
    int height;
    std::span<const char* const> rows;
};

// The legend: '.' and the 16 colours.
std::span<const IconColour> GetIconLegend();

// The art behind every icon image, in the order of GetIconResources().
std::span<const IconArt> GetIconArt();

// Icons 128 (32, 16, 48, 64, 128 and 256 pixels square) and 129 (32 x 32), as the resource
// table takes them.
std::span<const IconResource> GetIconResources();

// The image of icon id at size x size pixels, or null when there is none.
const IconImage* FindIconImage(UINT id, int size);

// The cursor IDC_GAME_CURSOR alone, as the resource table takes it.
std::span<const CursorResource> GetCursorResources();
const CursorResource& GetGameCursor();
