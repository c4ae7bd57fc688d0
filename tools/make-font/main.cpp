// make-font: writes framework/gdi/SystemFontGlyphs.cpp, the system font's glyphs compiled into
// the program, from GNU Unifont's .hex sources.
//
//   make-font <unifont.hex> <unifont_jp.hex> <output.cpp>
//
// Every character of code page 932 (each single byte, each lead byte with each byte that can
// trail it) is decoded with the framework's own conversion, so the font covers exactly the code
// points the program can ever ask it for. Each code point takes its glyph from unifont.hex, except
// the CJK ideographs, which take unifont_jp.hex's Japanese forms. Code points Unifont has no glyph
// for (the user-defined area of the code page, mapped to private use) are left out: the font draws
// U+FFFD's glyph for them. The output depends only on the two input files, so a second run writes
// the same bytes.

#include "framework/CString.h"
#include "framework/Cp932.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr char32_t ReplacementChar = 0xFFFD;

// One glyph of a .hex file: 16 rows of 1 or 2 bytes, top row first, leftmost pixel in the high
// bit of its byte.
struct HexGlyph {
    int width = 8;
    std::vector<std::uint8_t> bytes;
};

struct HexFont {
    std::map<char32_t, HexGlyph> glyphs;
    std::uint64_t checksum = 0; // FNV-1a of the file, to name the exact source in the output
    std::size_t size = 0;
};

std::uint64_t Fnv1a(const std::string& data) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (const char c : data) {
        hash ^= std::uint8_t(c);
        hash *= 0x100000001b3ull;
    }
    return hash;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Reads "XXXX:<32 or 64 hex digits>" lines; returns false with a message naming the line when
// one is malformed.
bool ReadHexFont(const std::string& path, HexFont& font, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open " + path;
        return false;
    }
    std::ostringstream whole;
    whole << in.rdbuf();
    const std::string text = whole.str();
    font.checksum = Fnv1a(text);
    font.size = text.size();
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        const std::size_t colon = line.find(':');
        const std::string digits = colon == std::string::npos ? "" : line.substr(colon + 1);
        char32_t codePoint = 0;
        bool ok = colon != std::string::npos && colon >= 4 && colon <= 6 &&
                  (digits.size() == 32 || digits.size() == 64);
        for (std::size_t i = 0; ok && i < colon; ++i) {
            const int d = HexDigit(line[i]);
            ok = d >= 0;
            codePoint = codePoint * 16 + char32_t(d);
        }
        HexGlyph glyph;
        glyph.width = digits.size() == 64 ? 16 : 8;
        for (std::size_t i = 0; ok && i < digits.size(); i += 2) {
            const int high = HexDigit(digits[i]);
            const int low = HexDigit(digits[i + 1]);
            ok = high >= 0 && low >= 0;
            glyph.bytes.push_back(std::uint8_t(high * 16 + low));
        }
        if (!ok) {
            error = path + ":" + std::to_string(number) + ": not a glyph line";
            return false;
        }
        font.glyphs[codePoint] = std::move(glyph);
    }
    return true;
}

// The CJK ideographs (Extension A, the unified block, the compatibility block), whose Japanese
// forms come from unifont_jp.hex. Kana, punctuation and the full-width forms keep unifont.hex's
// shapes.
bool IsIdeograph(char32_t cp) {
    return (cp >= 0x3400 && cp <= 0x4DBF) || (cp >= 0x4E00 && cp <= 0x9FFF) ||
           (cp >= 0xF900 && cp <= 0xFAFF);
}

// Every code point a character of code page 932 decodes to.
std::set<char32_t> CollectCodePoints() {
    std::set<char32_t> codePoints{ReplacementChar};
    for (int b = 0; b < 256; ++b)
        codePoints.insert(DecodeCp932Char(std::string(1, char(b))));
    for (int lead = 0; lead < 256; ++lead) {
        if (!IsDBCSLeadByte(BYTE(lead)))
            continue;
        for (int trail = 0; trail < 256; ++trail) {
            const std::string pair{char(lead), char(trail)};
            if (GetCp932CharLength(pair) == 2)
                codePoints.insert(DecodeCp932Char(pair));
        }
    }
    return codePoints;
}

// A byte string as a C++ string literal's contents: printable characters as they are, the rest
// as octal escapes, three digits only where a digit follows.
void AppendEscaped(std::string& out, const std::vector<std::uint8_t>& bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const std::uint8_t b = bytes[i];
        if (b >= 0x20 && b < 0x7F && b != '\\' && b != '"' && b != '?') {
            out.push_back(char(b));
            continue;
        }
        const bool digitFollows =
            i + 1 < bytes.size() && bytes[i + 1] >= '0' && bytes[i + 1] <= '9';
        char buffer[8];
        std::snprintf(buffer, sizeof buffer, digitFollows ? "\\%03o" : "\\%o", unsigned(b));
        out += buffer;
    }
}

struct Table {
    const char* name; // "Narrow" or "Wide"
    int width;
    std::vector<char32_t> codePoints;
    std::vector<const HexGlyph*> glyphs;
};

void WriteTable(std::string& out, const Table& table) {
    const std::size_t bytesPerGlyph = std::size_t(table.width / 8 * 16);
    out += "const std::uint16_t k" + std::string(table.name) + "CodePoints[] = {\n";
    for (std::size_t i = 0; i < table.codePoints.size(); ++i) {
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "0x%04X,", unsigned(table.codePoints[i]));
        out += (i % 12 == 0 ? "    " : " ") + std::string(buffer);
        if (i % 12 == 11 || i + 1 == table.codePoints.size())
            out += "\n";
    }
    out += "};\n\n";
    out += "const unsigned char k" + std::string(table.name) + "Bitmaps[] =\n";
    for (std::size_t i = 0; i < table.glyphs.size(); ++i) {
        char label[16];
        std::snprintf(label, sizeof label, "%04X", unsigned(table.codePoints[i]));
        out += "    \"";
        AppendEscaped(out, table.glyphs[i]->bytes);
        out += "\" // " + std::string(label) + (i + 1 == table.glyphs.size() ? "\n    ;\n" : "\n");
    }
    out += "static_assert(sizeof k" + std::string(table.name) +
           "Bitmaps == " + std::to_string(table.glyphs.size() * bytesPerGlyph) + " + 1);\n\n";
}

std::string BaseName(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: make-font <unifont.hex> <unifont_jp.hex> <output.cpp>\n";
        return 2;
    }
    HexFont base;
    HexFont japanese;
    std::string error;
    if (!ReadHexFont(argv[1], base, error) || !ReadHexFont(argv[2], japanese, error)) {
        std::cerr << "make-font: " << error << "\n";
        return 1;
    }

    Table narrow{"Narrow", 8, {}, {}};
    Table wide{"Wide", 16, {}, {}};
    std::size_t japaneseForms = 0;
    std::vector<char32_t> missing;
    for (const char32_t cp : CollectCodePoints()) {
        const HexFont& source = IsIdeograph(cp) ? japanese : base;
        const auto found = source.glyphs.find(cp);
        if (found == source.glyphs.end() || cp > 0xFFFF) {
            missing.push_back(cp);
            continue;
        }
        if (&source == &japanese)
            ++japaneseForms;
        Table& table = found->second.width == 8 ? narrow : wide;
        table.codePoints.push_back(cp);
        table.glyphs.push_back(&found->second);
    }
    if (!base.glyphs.count(ReplacementChar)) {
        std::cerr << "make-font: " << argv[1] << " has no glyph for U+FFFD\n";
        return 1;
    }

    char missingRange[64] = "none";
    if (!missing.empty())
        std::snprintf(missingRange, sizeof missingRange, "%zu, U+%04X to U+%04X", missing.size(),
                      unsigned(missing.front()), unsigned(missing.back()));
    char sources[256];
    std::snprintf(sources, sizeof sources,
                  "//   %s (%zu bytes, FNV-1a %016llx)\n//   %s (%zu bytes, FNV-1a %016llx)\n",
                  BaseName(argv[1]).c_str(), base.size,
                  static_cast<unsigned long long>(base.checksum), BaseName(argv[2]).c_str(),
                  japanese.size, static_cast<unsigned long long>(japanese.checksum));
    std::string out;
    out += "// The system font's glyphs, generated by tools/make-font from GNU Unifont's .hex "
           "sources:\n";
    out += sources;
    out += "// Do not edit: regenerate with\n"
           "//   make-font /usr/share/unifont/unifont.hex /usr/share/unifont/unifont_jp.hex "
           "framework/gdi/SystemFontGlyphs.cpp\n"
           "// (the test font_glyphs_regenerate checks that this file is what the tool writes).\n"
           "// Every code point a code page 932 character decodes to, with unifont_jp.hex's forms "
           "for the\n// CJK ideographs (" +
           std::to_string(japaneseForms) + " glyphs). Code points without a Unifont glyph (" +
           missingRange + ")\n// are drawn with U+FFFD's.\n";
    out += "// Each table lists its code points in ascending order and their bitmaps in the same "
           "order:\n// 16 rows, top first, of 1 byte (narrow) or 2 bytes (wide), leftmost pixel "
           "in the high bit.\n";
    out += "// clang-format off\n\n#include \"framework/gdi/SystemFontGlyphs.h\"\n\n#include "
           "<iterator>\n\n";
    out += "// One literal per table, longer than the 65536 bytes every compiler must accept; the "
           "compilers\n// the program is built with (g++, clang, mingw-w64, Emscripten) take any "
           "length.\n#pragma GCC diagnostic ignored \"-Woverlength-strings\"\n\nnamespace "
           "{\n\n";
    WriteTable(out, narrow);
    WriteTable(out, wide);
    out += "} // namespace\n\n";
    out += "const SystemFontGlyphTable kSystemFontNarrowGlyphs{kNarrowCodePoints, "
           "kNarrowBitmaps, std::size(kNarrowCodePoints), 8};\n";
    out += "const SystemFontGlyphTable kSystemFontWideGlyphs{kWideCodePoints, kWideBitmaps, "
           "std::size(kWideCodePoints), 16};\n";

    std::ofstream file(argv[3], std::ios::binary | std::ios::trunc);
    file << out;
    file.close();
    if (!file) {
        std::cerr << "make-font: cannot write " << argv[3] << "\n";
        return 1;
    }
    std::cout << "make-font: " << narrow.codePoints.size() << " narrow and "
              << wide.codePoints.size() << " wide glyphs (" << japaneseForms
              << " Japanese ideograph forms), " << missing.size()
              << " code points drawn with U+FFFD's glyph, " << out.size() << " bytes written to "
              << argv[3] << "\n";
    return 0;
}
