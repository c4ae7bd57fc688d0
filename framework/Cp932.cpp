#include "framework/Cp932.h"

#include "framework/CString.h"

#include <iconv.h>

namespace {

constexpr char32_t ReplacementChar = 0xFFFD;

// One iconv descriptor per direction, opened on first use and kept for the thread's life:
// opening loads the conversion module, which is far slower than converting a character.
class IconvHandle {
public:
    IconvHandle(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
    ~IconvHandle() {
        if (Valid())
            iconv_close(m_cd);
    }
    IconvHandle(const IconvHandle&) = delete;
    IconvHandle& operator=(const IconvHandle&) = delete;

    bool Valid() const { return m_cd != reinterpret_cast<iconv_t>(-1); }

    // Converts the whole input, or returns false (and resets the state) when any part of it
    // cannot be converted.
    bool Convert(const char* in, std::size_t inLength, char* out, std::size_t& outLength) {
        if (!Valid())
            return false;
        char* inPtr = const_cast<char*>(in);
        std::size_t inLeft = inLength;
        char* outPtr = out;
        std::size_t outLeft = outLength;
        const std::size_t result = iconv(m_cd, &inPtr, &inLeft, &outPtr, &outLeft);
        const bool ok = result != std::size_t(-1) && inLeft == 0 &&
                        iconv(m_cd, nullptr, nullptr, &outPtr, &outLeft) != std::size_t(-1);
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        outLength -= outLeft;
        return ok;
    }

private:
    iconv_t m_cd;
};

IconvHandle& DecoderHandle() {
    thread_local IconvHandle handle("UTF-32LE", "CP932");
    return handle;
}

IconvHandle& EncoderHandle() {
    thread_local IconvHandle handle("CP932", "UTF-32LE");
    return handle;
}

} // namespace

std::size_t GetCp932CharLength(std::string_view bytes) {
    if (bytes.empty())
        return 0;
    if (!IsDBCSLeadByte(BYTE(bytes[0])) || bytes.size() < 2)
        return 1;
    // A lead byte pairs only with a byte that can trail it; otherwise it stands alone (and
    // decodes as invalid) and the next byte starts a character of its own.
    const BYTE trail = BYTE(bytes[1]);
    return ((trail >= 0x40 && trail <= 0x7E) || (trail >= 0x80 && trail <= 0xFC)) ? 2 : 1;
}

char32_t DecodeCp932Char(std::string_view character) {
    if (character.empty() || character.size() > 2)
        return ReplacementChar;
    // ASCII needs no table, and most of the program's text is digits and spaces.
    if (character.size() == 1 && BYTE(character[0]) < 0x80)
        return char32_t(BYTE(character[0]));
    unsigned char out[8];
    std::size_t outLength = sizeof out;
    if (!DecoderHandle().Convert(character.data(), character.size(), reinterpret_cast<char*>(out),
                                 outLength) ||
        outLength != 4)
        return ReplacementChar;
    return char32_t(out[0]) | (char32_t(out[1]) << 8) | (char32_t(out[2]) << 16) |
           (char32_t(out[3]) << 24);
}

std::u32string Cp932ToCodePoints(std::string_view bytes) {
    std::u32string result;
    result.reserve(bytes.size());
    while (!bytes.empty()) {
        const std::size_t length = GetCp932CharLength(bytes);
        result.push_back(DecodeCp932Char(bytes.substr(0, length)));
        bytes.remove_prefix(length);
    }
    return result;
}

std::string CodePointsToCp932(std::u32string_view codePoints) {
    std::string result;
    result.reserve(codePoints.size() * 2);
    for (const char32_t cp : codePoints) {
        if (cp < 0x80) {
            result.push_back(char(cp));
            continue;
        }
        const unsigned char in[4] = {BYTE(cp), BYTE(cp >> 8), BYTE(cp >> 16), BYTE(cp >> 24)};
        char out[8];
        std::size_t outLength = sizeof out;
        if (EncoderHandle().Convert(reinterpret_cast<const char*>(in), sizeof in, out, outLength) &&
            outLength > 0)
            result.append(out, outLength);
        else
            result.push_back('?');
    }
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
