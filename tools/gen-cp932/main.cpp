// gen-cp932 <output.inc>
// Writes the code page 932 tables of framework/Cp932.cpp from glibc iconv's "CP932" mapping: the
// character of every single byte and of every lead and trail byte pair, and what the encoder must
// know beyond the reverse of those. The program converts with the tables alone, so it needs no
// iconv (which Windows lacks, and which Emscripten's C library has without code page 932), and
// the tables are checked in so that a cross build needs no host tool. Run it again when the
// mapping should follow a new glibc; a test compares its output with the checked-in file.

#include "tools/gen-cp932/IconvCp932.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Every trail byte of code page 932 lies in this range; the tables keep one entry per byte of it
// (0x7F included, which trails nothing, so that a trail byte indexes its row directly).
constexpr unsigned FirstTrailByte = 0x40;
constexpr unsigned LastTrailByte = 0xFC;
constexpr unsigned TrailCount = LastTrailByte - FirstTrailByte + 1;
constexpr std::uint8_t NoRow = 0xFF;
constexpr char16_t NoCharacter = 0xFFFD;
constexpr unsigned ValuesPerLine = 8;

// A code of code page 932 as a number: a single byte, or lead * 256 + trail.
using Code = unsigned;

struct Cp932Mapping {
    std::array<char16_t, 256> singleBytes{};
    std::array<std::uint8_t, 256> leadRows{};
    std::vector<std::array<char16_t, TrailCount>> rows;
    // Code point -> the code the encoder writes, for every code point where that is not the
    // first code (single bytes, then pairs by lead and trail) that decodes to it; 0: none.
    std::map<char32_t, Code> encoderExceptions;
};

[[noreturn]] void Fail(const std::string& what) {
    throw std::runtime_error("the CP932 mapping does not fit the tables: " + what);
}

std::string Hex(unsigned value, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "%0*X", digits, value);
    return text;
}

// A decoded character the tables can hold: in the basic plane and not the replacement
// character, which stands for "no character" in them.
char16_t TableCharacter(char32_t codePoint, Code code) {
    if (codePoint > 0xFFFF || codePoint == NoCharacter)
        Fail("code " + Hex(code, 2) + " decodes to U+" + Hex(unsigned(codePoint), 4));
    return char16_t(codePoint);
}

Cp932Mapping ReadMapping(IconvCp932& iconv) {
    Cp932Mapping mapping;
    std::map<char32_t, Code> firstCode; // the code the reverse of the tables gives each character

    for (unsigned byte = 0; byte < 256; ++byte) {
        const std::optional<char32_t> decoded = iconv.Decode(std::string(1, char(byte)));
        // The converter passes ASCII through without looking it up (most of the program's text
        // is digits and spaces), which is right only while the mapping agrees.
        if (byte < 0x80 && decoded != char32_t(byte))
            Fail("byte " + Hex(byte, 2) + " is not ASCII");
        if (byte >= 0x80 && decoded && *decoded < 0x80)
            Fail("byte " + Hex(byte, 2) + " decodes to ASCII");
        mapping.singleBytes[byte] = decoded ? TableCharacter(*decoded, byte) : NoCharacter;
        if (decoded)
            firstCode.emplace(*decoded, byte);
    }

    mapping.leadRows.fill(NoRow);
    for (unsigned lead = 0; lead < 256; ++lead) {
        std::array<char16_t, TrailCount> row;
        row.fill(NoCharacter);
        bool any = false;
        for (unsigned trail = 0; trail < 256; ++trail) {
            const Code code = lead * 256 + trail;
            const std::optional<char32_t> decoded =
                iconv.Decode(std::string{char(lead), char(trail)});
            if (!decoded)
                continue;
            if (trail < FirstTrailByte || trail > LastTrailByte)
                Fail("code " + Hex(code, 4) + " has a trail byte outside the range");
            row[trail - FirstTrailByte] = TableCharacter(*decoded, code);
            firstCode.emplace(*decoded, code);
            any = true;
        }
        if (!any)
            continue;
        if (mapping.rows.size() >= NoRow)
            Fail("too many lead bytes");
        mapping.leadRows[lead] = std::uint8_t(mapping.rows.size());
        mapping.rows.push_back(row);
    }

    for (char32_t codePoint = 0; codePoint <= 0x10FFFF; ++codePoint) {
        const std::optional<std::string> encoded = iconv.Encode(codePoint);
        Code code = 0;
        if (encoded) {
            if (encoded->size() > 2)
                Fail("U+" + Hex(unsigned(codePoint), 4) + " encodes to more than two bytes");
            for (const char byte : *encoded)
                code = code * 256 + static_cast<unsigned char>(byte);
        }
        if (codePoint < 0x80) {
            if (!encoded || encoded->size() != 1 || code != codePoint)
                Fail("U+" + Hex(unsigned(codePoint), 4) + " is not written as ASCII");
            continue;
        }
        const auto first = firstCode.find(codePoint);
        const Code expected = first == firstCode.end() ? 0 : first->second;
        if (code == expected)
            continue;
        if (codePoint > 0xFFFF)
            Fail("U+" + Hex(unsigned(codePoint), 4) + " is written, outside the basic plane");
        mapping.encoderExceptions.emplace(codePoint, code);
    }
    return mapping;
}

std::string FormatMapping(const Cp932Mapping& mapping) {
    std::string out;
    const auto line = [&](const std::string& text) { out += text + "\n"; };

    line("// Code page 932 as glibc iconv's \"CP932\" converts it: the Windows mapping, with the "
         "NEC");
    line("// and IBM rows. Generated by tools/gen-cp932 for framework/Cp932.cpp; do not edit.");
    line("// Regenerate with   cmake --build build/ci --target cp932-tables");
    line(
        "// (which runs   gen-cp932 framework/Cp932Tables.inc); the test cp932_tables_are_current");
    line("// fails when the generator would write anything else.");
    line("");
    line("// clang-format off");
    line("");
    line("constexpr unsigned kCp932FirstTrailByte = 0x" + Hex(FirstTrailByte, 2) + ";");
    line("constexpr unsigned kCp932LastTrailByte = 0x" + Hex(LastTrailByte, 2) + ";");
    line("constexpr std::uint8_t kCp932NoRow = " + std::to_string(NoRow) + ";");
    line("");

    line("// The character of each single byte; U+FFFD where the byte is no character on its own.");
    line("constexpr char16_t kCp932SingleBytes[256] = {");
    for (unsigned byte = 0; byte < 256; byte += ValuesPerLine) {
        std::string text = "    /* " + Hex(byte, 2) + " */";
        for (unsigned k = byte; k < byte + ValuesPerLine; ++k)
            text += " 0x" + Hex(mapping.singleBytes[k], 4) + ",";
        line(text);
    }
    line("};");
    line("");

    line("// The row of kCp932DoubleBytes for each lead byte; kCp932NoRow where no pair starting "
         "with");
    line("// the byte is a character.");
    line("constexpr std::uint8_t kCp932LeadRows[256] = {");
    for (unsigned byte = 0; byte < 256; byte += 16) {
        std::string text = "    /* " + Hex(byte, 2) + " */";
        for (unsigned k = byte; k < byte + 16; ++k) {
            const std::string row = std::to_string(mapping.leadRows[k]);
            text += std::string(4 - row.size(), ' ') + row + ",";
        }
        line(text);
    }
    line("};");
    line("");

    line(
        "// The character of each lead and trail byte pair, one row per lead byte, indexed by the");
    line("// trail byte minus kCp932FirstTrailByte; U+FFFD where the pair is no character.");
    line("constexpr char16_t kCp932DoubleBytes[" + std::to_string(mapping.rows.size()) + "][" +
         std::to_string(TrailCount) + "] = {");
    for (unsigned lead = 0; lead < 256; ++lead) {
        if (mapping.leadRows[lead] == NoRow)
            continue;
        const auto& row = mapping.rows[mapping.leadRows[lead]];
        line("    { // lead byte 0x" + Hex(lead, 2));
        for (unsigned index = 0; index < TrailCount; index += ValuesPerLine) {
            std::string text = "        /* " + Hex(lead * 256 + FirstTrailByte + index, 4) + " */";
            for (unsigned k = index; k < index + ValuesPerLine && k < TrailCount; ++k)
                text += " 0x" + Hex(row[k], 4) + ",";
            line(text);
        }
        line("    },");
    }
    line("};");
    line("");

    line("struct Cp932Encoding {");
    line("    char16_t codePoint;");
    line("    std::uint16_t code; // a single byte, lead * 256 + trail, or 0: not written");
    line("};");
    line("");
    line("// Where the encoder does not write the first code above that decodes to a character "
         "(the");
    line("// single bytes first, then the pairs in order of lead and trail byte): of several codes "
         "it");
    line("// may write a later one (the IBM rows 0xFA-0xFC, not the NEC-selected copies in rows");
    line(
        "// 0xED-0xEE), and it writes some characters that no code decodes to (U+00A5 YEN SIGN as");
    line("// 0x5C, U+301C WAVE DASH as 0x8160). Sorted by code point.");
    line("constexpr Cp932Encoding kCp932EncoderExceptions[" +
         std::to_string(mapping.encoderExceptions.size()) + "] = {");
    std::string text;
    unsigned count = 0;
    for (const auto& [codePoint, code] : mapping.encoderExceptions) {
        text += (count % 5 == 0 ? "    " : " ");
        text +=
            "{0x" + Hex(unsigned(codePoint), 4) + ", 0x" + Hex(code, code < 0x100 ? 2 : 4) + "},";
        if (++count % 5 == 0) {
            line(text);
            text.clear();
        }
    }
    if (!text.empty())
        line(text);
    line("};");
    line("");
    line("// clang-format on");
    return out;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: gen-cp932 <output.inc>\n");
        return 2;
    }
    try {
        IconvCp932 iconv;
        const std::string text = FormatMapping(ReadMapping(iconv));
        std::ofstream file(argv[1], std::ios::binary | std::ios::trunc);
        file << text;
        file.close();
        if (!file)
            throw std::runtime_error(std::string("cannot write ") + argv[1]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "gen-cp932: %s\n", e.what());
        return 1;
    }
    return 0;
}
