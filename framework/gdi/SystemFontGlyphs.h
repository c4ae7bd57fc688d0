#pragma once
// The system font's glyphs as data compiled into the program (SystemFontGlyphs.cpp, written by
// tools/make-font from GNU Unifont's .hex sources). SystemFont looks characters up here.

#include <cstddef>
#include <cstdint>

// The glyphs of one width: codePoints ascending, and for each of them, in the same order, 16
// rows (top first) of width / 8 bytes, the leftmost pixel in the high bit of its byte.
struct SystemFontGlyphTable {
    const std::uint16_t* codePoints;
    const unsigned char* bitmaps;
    std::size_t count;
    int width; // 8 or 16 pixels
};

extern const SystemFontGlyphTable kSystemFontNarrowGlyphs;
extern const SystemFontGlyphTable kSystemFontWideGlyphs;
