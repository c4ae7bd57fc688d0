#include "framework/gdi/SystemFont.h"

#include "framework/Cp932.h"

#include <cstdio>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

namespace {

// The file of a family that fontconfig knows by exactly that name; empty when it knows none.
// fontconfig always offers some substitute, so the matched family is checked. A configuration
// of our own, released after the look-up, leaves no fontconfig state behind for the program's
// life (the library's global one is never freed).
std::string FindFontFile(const char* family) {
    std::string path;
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config)
        return path;
    FcPattern* pattern = FcPatternCreate();
    if (!pattern) {
        FcConfigDestroy(config);
        return path;
    }
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    if (match) {
        FcChar8* matchedFamily = nullptr;
        FcChar8* file = nullptr;
        for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &matchedFamily) == FcResultMatch;
             ++i) {
            if (FcStrCmpIgnoreCase(matchedFamily, reinterpret_cast<const FcChar8*>(family)) == 0) {
                if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch)
                    path = reinterpret_cast<const char*>(file);
                break;
            }
        }
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    FcConfigDestroy(config);
    return path;
}

} // namespace

SystemFont::SystemFont(const char* family) {
    m_strPath = FindFontFile(family);
    if (m_strPath.empty()) {
        m_strError = std::string("font family \"") + family + "\" not found by fontconfig";
        return;
    }
    if (FT_Init_FreeType(&m_library) != 0) {
        m_library = nullptr;
        m_strError = "FreeType could not be initialised";
        return;
    }
    FT_Face face = nullptr;
    if (FT_New_Face(m_library, m_strPath.c_str(), 0, &face) != 0) {
        m_strError = "FreeType could not open " + m_strPath;
        return;
    }
    if (FT_Set_Pixel_Sizes(face, 0, CellHeight) != 0) {
        FT_Done_Face(face);
        m_strError = "FreeType could not size " + m_strPath + " to 16 pixels";
        return;
    }
    m_face = face;
    // The baseline sits at the font's ascent below the top of the 16-pixel cell.
    const long ascent = (face->size->metrics.ascender + 32) >> 6;
    if (ascent > 0 && ascent <= CellHeight)
        m_nAscent = int(ascent);
}

SystemFont::~SystemFont() {
    if (m_face)
        FT_Done_Face(m_face);
    if (m_library)
        FT_Done_FreeType(m_library);
}

SystemFont& SystemFont::GetDefault() {
    static SystemFont font("Unifont");
    static const bool reported = [] {
        if (!font.IsAvailable())
            std::fprintf(stderr, "radozu: no text can be drawn: %s (install fonts-unifont)\n",
                         font.GetError().c_str());
        return true;
    }();
    (void)reported;
    return font;
}

const SystemFont::Glyph& SystemFont::GetCharGlyph(std::string_view character) {
    std::uint32_t key = 0;
    for (const char c : character.substr(0, 2))
        key = (key << 8) | std::uint8_t(c);
    key |= std::uint32_t(character.size() >= 2 ? 2 : 1) << 16;
    const auto found = m_glyphs.find(key);
    if (found != m_glyphs.end())
        return found->second;
    const int cellWidth = ByteWidth * (character.size() >= 2 ? 2 : 1);
    return m_glyphs.emplace(key, RenderGlyph(DecodeCp932Char(character), cellWidth)).first->second;
}

SystemFont::Glyph SystemFont::RenderGlyph(char32_t codePoint, int cellWidth) {
    Glyph glyph;
    glyph.cellWidth = cellWidth;
    if (!m_face)
        return glyph;
    // Unifont's outlines lie on the pixel grid at 16 pixels, so they render exactly without
    // hinting; the monochrome target keeps every pixel fully on or off.
    if (FT_Load_Char(m_face, codePoint,
                     FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_NO_HINTING) != 0)
        return glyph;
    const FT_GlyphSlot slot = m_face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    glyph.width = int(bitmap.width);
    glyph.rows = int(bitmap.rows);
    const int advance = int((slot->advance.x + 32) >> 6);
    const int centring = advance < cellWidth ? (cellWidth - advance) / 2 : 0;
    glyph.left = slot->bitmap_left + centring;
    glyph.top = m_nAscent - slot->bitmap_top;
    glyph.mask.assign(std::size_t(glyph.width) * std::size_t(glyph.rows), 0);
    for (int y = 0; y < glyph.rows; ++y) {
        const unsigned char* row = bitmap.buffer + std::ptrdiff_t(y) * bitmap.pitch;
        for (int x = 0; x < glyph.width; ++x) {
            const bool ink = bitmap.pixel_mode == FT_PIXEL_MODE_MONO
                                 ? ((row[x >> 3] >> (7 - (x & 7))) & 1) != 0
                                 : row[x] >= 128;
            glyph.mask[std::size_t(y) * std::size_t(glyph.width) + std::size_t(x)] = ink ? 1 : 0;
        }
    }
    return glyph;
}
