#include "framework/Cp932.h"

#include "framework/CString.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <vector>

namespace {

#include "framework/Cp932Tables.inc"

constexpr char32_t ReplacementChar = 0xFFFD;

// The code of each character of the basic plane that code page 932 can write (a single byte, or
// lead * 256 + trail), as pairs sorted by code point and searched by halves within their block of 256. It is built once,
// on first use, as the reverse of the decoding tables with the encoder's exceptions applied, so
// the generated file needs to hold each character only once. About 9,300 characters can be
// written: the pairs, with the room reserved for every candidate, take 44 KB, a third of a
// table of every code point of the plane (128 KiB, mostly zeros).
class Cp932Encoder {
public:
    Cp932Encoder() {
        // Every candidate, the exceptions first: of several codes for one character the first
        // one stays, and an exception (whose code 0 means not written) overrides them all.
        m_codes.reserve(std::size(kCp932EncoderExceptions) + 128 +
                        std::size(kCp932DoubleBytes) * std::size(kCp932DoubleBytes[0]));
        m_codes.assign(std::begin(kCp932EncoderExceptions), std::end(kCp932EncoderExceptions));
        for (unsigned byte = 0x80; byte < 0x100; ++byte)
            Add(kCp932SingleBytes[byte], std::uint16_t(byte));
        for (unsigned lead = 0x80; lead < 0x100; ++lead) {
            if (kCp932LeadRows[lead] == kCp932NoRow)
                continue;
            const char16_t* row = kCp932DoubleBytes[kCp932LeadRows[lead]];
            for (unsigned trail = kCp932FirstTrailByte; trail <= kCp932LastTrailByte; ++trail)
                Add(row[trail - kCp932FirstTrailByte], std::uint16_t(lead * 256 + trail));
        }
        std::stable_sort(m_codes.begin(), m_codes.end(),
                         [](const Cp932Encoding& a, const Cp932Encoding& b) {
                             return a.codePoint < b.codePoint;
                         });
        m_codes.erase(std::unique(m_codes.begin(), m_codes.end(),
                                  [](const Cp932Encoding& a, const Cp932Encoding& b) {
                                      return a.codePoint == b.codePoint;
                                  }),
                      m_codes.end());
        std::erase_if(m_codes, [](const Cp932Encoding& e) { return e.code == 0; });
        // Where the characters of each block of 256 code points begin, so that a search looks
        // only among a block's few hundred.
        std::size_t at = 0;
        for (unsigned block = 0; block <= 256; ++block) {
            while (at < m_codes.size() && m_codes[at].codePoint >> 8 < block)
                ++at;
            m_blockStart[block] = std::uint16_t(at);
        }
    }

    // 0 when code page 932 cannot write the character.
    std::uint16_t GetCode(char32_t codePoint) const {
        if (codePoint >= 0x10000)
            return 0;
        const auto end = m_codes.begin() + m_blockStart[(codePoint >> 8) + 1];
        const auto at = std::lower_bound(
            m_codes.begin() + m_blockStart[codePoint >> 8], end, codePoint,
            [](const Cp932Encoding& e, char32_t cp) { return char32_t(e.codePoint) < cp; });
        return at != end && at->codePoint == codePoint ? at->code : 0;
    }

private:
    void Add(char16_t codePoint, std::uint16_t code) {
        if (codePoint != ReplacementChar)
            m_codes.push_back({codePoint, code});
    }

    std::vector<Cp932Encoding> m_codes;
    std::uint16_t m_blockStart[257] = {};
};

const Cp932Encoder& GetEncoder() {
    static const Cp932Encoder encoder;
    return encoder;
}

constexpr bool IsCp932TrailByte(BYTE b) {
    return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC);
}

char32_t DecodeDoubleByte(BYTE lead, BYTE trail) {
    const std::uint8_t row = kCp932LeadRows[lead];
    if (row == kCp932NoRow || trail < kCp932FirstTrailByte || trail > kCp932LastTrailByte)
        return ReplacementChar;
    return kCp932DoubleBytes[row][trail - kCp932FirstTrailByte];
}

} // namespace

std::size_t GetCp932CharLength(std::string_view bytes) {
    if (bytes.empty())
        return 0;
    // A lead byte pairs only with a byte that can trail it; otherwise it stands alone (and
    // decodes as invalid) and the next byte starts a character of its own.
    return IsDBCSLeadByte(BYTE(bytes[0])) && bytes.size() >= 2 && IsCp932TrailByte(BYTE(bytes[1]))
               ? 2
               : 1;
}

char32_t DecodeCp932Char(std::string_view character) {
    if (character.size() == 1)
        return kCp932SingleBytes[BYTE(character[0])];
    if (character.size() == 2)
        return DecodeDoubleByte(BYTE(character[0]), BYTE(character[1]));
    return ReplacementChar;
}

std::u32string Cp932ToCodePoints(std::string_view bytes) {
    // Every text the window system shows passes through here, so the loop reads the tables
    // directly instead of cutting a view per character.
    std::u32string result(bytes.size(), U'\0');
    std::size_t count = 0;
    const std::size_t size = bytes.size();
    for (std::size_t i = 0; i < size;) {
        const BYTE first = BYTE(bytes[i]);
        if (IsDBCSLeadByte(first) && i + 1 < size && IsCp932TrailByte(BYTE(bytes[i + 1]))) {
            result[count++] = DecodeDoubleByte(first, BYTE(bytes[i + 1]));
            i += 2;
        } else {
            result[count++] = kCp932SingleBytes[first];
            i += 1;
        }
    }
    result.resize(count);
    return result;
}

std::string CodePointsToCp932(std::u32string_view codePoints) {
    // At most two bytes a character: written in place, then cut to the length used.
    std::string result(codePoints.size() * 2, '\0');
    std::size_t count = 0;
    const Cp932Encoder& encoder = GetEncoder();
    for (const char32_t cp : codePoints) {
        const std::uint16_t code = cp < 0x80 ? std::uint16_t(cp) : encoder.GetCode(cp);
        if (cp >= 0x80 && code == 0) {
            result[count++] = '?';
        } else if (code < 0x100) {
            result[count++] = char(code);
        } else {
            result[count++] = char(code >> 8);
            result[count++] = char(code & 0xFF);
        }
    }
    result.resize(count);
    return result;
}

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        cp = ReplacementChar;
    if (cp < 0x80) {
        out.push_back(char(cp));
    } else if (cp < 0x800) {
        out.push_back(char(0xC0 | (cp >> 6)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(char(0xE0 | (cp >> 12)));
        out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(char(0xF0 | (cp >> 18)));
        out.push_back(char(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    }
}

std::u32string Utf8ToCodePoints(std::string_view utf8) {
    std::u32string result;
    result.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        const BYTE lead = BYTE(utf8[i]);
        int length = 0;
        char32_t cp = 0;
        char32_t minimum = 0;
        if (lead < 0x80) {
            length = 1;
            cp = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2;
            cp = lead & 0x1F;
            minimum = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            cp = lead & 0x0F;
            minimum = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            cp = lead & 0x07;
            minimum = 0x10000;
        }
        bool valid = length > 0 && i + std::size_t(length) <= utf8.size();
        for (int k = 1; valid && k < length; ++k) {
            const BYTE trail = BYTE(utf8[i + std::size_t(k)]);
            if ((trail & 0xC0) != 0x80)
                valid = false;
            else
                cp = (cp << 6) | (trail & 0x3F);
        }
        if (valid && (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)))
            valid = false;
        if (valid) {
            result.push_back(cp);
            i += std::size_t(length);
        } else {
            // One bad byte is one replacement; resynchronise at the next byte.
            result.push_back(ReplacementChar);
            ++i;
        }
    }
    return result;
}

std::string Cp932ToUtf8(std::string_view bytes) {
    std::string result;
    result.reserve(bytes.size() * 3 / 2);
    for (const char32_t cp : Cp932ToCodePoints(bytes))
        AppendUtf8(result, cp);
    return result;
}

std::string Utf8ToCp932(std::string_view utf8) {
    std::u32string codePoints = Utf8ToCodePoints(utf8);
    // An invalid sequence decodes to U+FFFD, which code page 932 lacks, so it becomes '?'.
    return CodePointsToCp932(codePoints);
}
