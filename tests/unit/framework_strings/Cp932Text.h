#pragma once
// Test helpers: the tests write their expected texts in UTF-8 and compare code page 932 bytes.
// The conversion is the program's own, which cp932_reference_test checks against glibc iconv's
// "CP932" for every code in both directions; here it only has to refuse what has no code page
// 932 form, so that a typo in a test shows at once instead of turning into '?'.

#include "framework/Cp932.h"

#include <stdexcept>
#include <string>
#include <string_view>

// UTF-8 to cp932; throws if any character has no cp932 form (or the UTF-8 is broken).
inline std::string ToCp932(std::string_view utf8) {
    std::string out;
    for (const char32_t codePoint : Utf8ToCodePoints(utf8)) {
        const std::string bytes = CodePointsToCp932(std::u32string_view(&codePoint, 1));
        if (bytes == "?" && codePoint != U'?')
            throw std::runtime_error("text has no cp932 form");
        out += bytes;
    }
    return out;
}

// True when the cp932 bytes are whole characters (no double-byte character cut at the end, no
// byte that is no character).
inline bool IsWholeCp932(std::string_view cp932) {
    return Cp932ToCodePoints(cp932).find(U'\uFFFD') == std::u32string::npos;
}
