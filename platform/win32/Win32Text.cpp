/*
 * Converts between code page 932 and UTF-16 by way of whole code points: surrogate pairs are
 * joined and split here, while the Cp932 functions map the characters. Narrowing and measuring
 * share one decoder, so both see the same characters.
 */
#include "platform/win32/Win32Text.h"

#include "framework/Cp932.h"

namespace {
std::u32string CodePointsOf(std::wstring_view utf16) {
    std::u32string points;
    points.reserve(utf16.size());
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        char32_t unit = char32_t(std::uint16_t(utf16[i]));
        if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < utf16.size()) {
            char32_t low = char32_t(std::uint16_t(utf16[i + 1]));
            if (low >= 0xDC00 && low < 0xE000) {
                // Each half carries ten bits: 0xD83D 0xDE00 gives 0x10000 + 0xF400 + 0x200 =
                // 0x1F600.
                points.push_back(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
                // Steps past the low half, which would otherwise be read again as a lone
                // surrogate.
                ++i;
                continue;
            }
        }
        // A lone surrogate has no character; code page 932 shows it as '?'.
        points.push_back(unit >= 0xD800 && unit < 0xE000 ? char32_t(0xFFFD) : unit);
    }
    return points;
}
} // namespace

std::wstring WidenText(std::string_view cp932) {
    std::wstring out;
    out.reserve(cp932.size());
    for (char32_t point : Cp932ToCodePoints(cp932)) {
        if (point >= 0x10000) {
            point -= 0x10000;
            out.push_back(wchar_t(0xD800 + (point >> 10)));
            out.push_back(wchar_t(0xDC00 + (point & 0x3FF)));
        } else {
            out.push_back(wchar_t(point));
        }
    }
    return out;
}

CString NarrowText(std::wstring_view utf16) {
    return CString(CodePointsToCp932(CodePointsOf(utf16)));
}

// Encodes one character at a time so that a '?' can be traced to its source. Empty text measures
// 0, not nullopt.
std::optional<std::size_t> MeasureNarrowText(std::wstring_view utf16) {
    std::size_t bytes = 0;
    for (char32_t point : CodePointsOf(utf16)) {
        std::string encoded = CodePointsToCp932(std::u32string_view(&point, 1));
        // The converter writes '?' for what it cannot map; a real '?' maps to itself.
        if (encoded == "?" && point != U'?')
            return std::nullopt;
        bytes += encoded.size();
    }
    return bytes;
}

std::string Utf8OfText(const CString& text) {
    return Cp932ToUtf8(text.View());
}
