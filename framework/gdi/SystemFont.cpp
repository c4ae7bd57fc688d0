#include "framework/gdi/SystemFont.h"

#include "framework/Cp932.h"
#include "framework/gdi/SystemFontGlyphs.h"

#include <algorithm>

namespace {

constexpr char32_t ReplacementChar = 0xFFFD;

// The bitmap of a code point in one table, or nullptr when the table has none.
const std::uint8_t* FindBitmap(const SystemFontGlyphTable& table, char32_t codePoint) {
    if (codePoint > 0xFFFF)
        return nullptr;
    const std::uint16_t* end = table.codePoints + table.count;
    const std::uint16_t* found = std::lower_bound(table.codePoints, end, codePoint);
    if (found == end || *found != codePoint)
        return nullptr;
    const std::size_t bytesPerGlyph = std::size_t(table.width / 8 * SystemFont::CellHeight);
    return table.bitmaps + std::size_t(found - table.codePoints) * bytesPerGlyph;
}

// The glyph with its place in the cell: centred when narrower than the cell, from the cell's
// left edge otherwise.
SystemFont::Glyph Place(const std::uint8_t* bitmap, int width, int cellWidth) {
    SystemFont::Glyph glyph;
    glyph.bitmap = bitmap;
    glyph.width = width;
    glyph.cellWidth = cellWidth;
    glyph.left = width < cellWidth ? (cellWidth - width) / 2 : 0;
    return glyph;
}

} // namespace

bool SystemFont::HasGlyph(char32_t codePoint) {
    return FindBitmap(kSystemFontNarrowGlyphs, codePoint) ||
           FindBitmap(kSystemFontWideGlyphs, codePoint);
}

SystemFont::Glyph SystemFont::GetCodePointGlyph(char32_t codePoint, int cellWidth) {
    // make-font refuses Unifont sources without U+FFFD, so the second round always finds one.
    for (const char32_t cp : {codePoint, ReplacementChar}) {
        if (const std::uint8_t* narrow = FindBitmap(kSystemFontNarrowGlyphs, cp))
            return Place(narrow, kSystemFontNarrowGlyphs.width, cellWidth);
        if (const std::uint8_t* wide = FindBitmap(kSystemFontWideGlyphs, cp))
            return Place(wide, kSystemFontWideGlyphs.width, cellWidth);
    }
    return Place(FindBitmap(kSystemFontNarrowGlyphs, ' '), ByteWidth, cellWidth);
}

SystemFont::Glyph SystemFont::GetCharGlyph(std::string_view character) {
    const int cellWidth = ByteWidth * (character.size() >= 2 ? 2 : 1);
    return GetCodePointGlyph(DecodeCp932Char(character), cellWidth);
}
