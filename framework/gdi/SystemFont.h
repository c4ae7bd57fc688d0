#pragma once
// SystemFont: the device contexts' default font, the system font of the classic desktop: 16
// pixels high, every single-byte character of code page 932 8 pixels wide and every double-byte
// character 16, drawn crisp (one bit per pixel). The shapes are GNU Unifont's 16-pixel glyphs
// (version 15.0.01; the CJK ideographs in its Japanese forms), compiled into the program
// (SystemFontGlyphs.cpp), so every build has every character of the code page and never needs a
// font from the system.

#include <cstdint>
#include <string_view>

class SystemFont {
public:
    static constexpr int CellHeight = 16;
    static constexpr int ByteWidth = 8; // cell width per byte of a code page 932 character

    // One character's shape in its cell. The bitmap covers all 16 rows of the cell; a bitmap
    // narrower than its cell (a Greek letter in a double-byte cell) is centred in it, and one
    // wider than its cell (Unifont's boxes for the control characters) overhangs to the right.
    struct Glyph {
        int left = 0;                 // the bitmap's first column within the cell
        int width = ByteWidth;        // the bitmap's width: 8 or 16 pixels
        int cellWidth = ByteWidth;    // 8 pixels per byte of the character
        const std::uint8_t* bitmap{}; // CellHeight rows of width / 8 bytes, high bit leftmost

        // Row y's pixels as the low `width` bits of a word, the leftmost pixel in the highest.
        std::uint32_t GetRowBits(int y) const {
            return width == 16 ? std::uint32_t(bitmap[2 * y] << 8 | bitmap[2 * y + 1])
                               : std::uint32_t(bitmap[y]);
        }
        bool IsInk(int x, int y) const { return ((GetRowBits(y) >> (width - 1 - x)) & 1) != 0; }
    };

    // The glyph of one code page 932 character (one or two bytes, as GetCp932CharLength cuts
    // them). Its cell is 8 pixels wide per byte. Bytes that are no character of the code page,
    // and characters Unifont has no shape for (the code page's user-defined area), show U+FFFD's
    // glyph, a box with a question mark.
    static Glyph GetCharGlyph(std::string_view character);

    // The glyph of one code point in a cell of cellWidth pixels; U+FFFD's when the font has none.
    static Glyph GetCodePointGlyph(char32_t codePoint, int cellWidth);

    // Whether the font has a glyph of its own for the code point (not the U+FFFD stand-in).
    static bool HasGlyph(char32_t codePoint);
};
