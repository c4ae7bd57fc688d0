#pragma once
// Test helpers: conversions between UTF-8 (how the tests write their expected texts) and code
// page 932, done by glibc iconv so that the expected bytes do not come from our own tables.

#include <cerrno>
#include <iconv.h>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

// The whole of text converted, or nothing if text is not valid in the source encoding (for
// example ends inside a double-byte character).
inline std::optional<std::string> ConvertText(const char* from, const char* to,
                                              std::string_view text) {
    iconv_t cd = iconv_open(to, from);
    if (cd == iconv_t(-1))
        throw std::runtime_error("iconv cannot convert between these encodings");
    std::string out(text.size() * 4 + 4, '\0');
    char* in = const_cast<char*>(text.data());
    std::size_t inLeft = text.size();
    char* dst = out.data();
    std::size_t outLeft = out.size();
    std::size_t rc = iconv(cd, &in, &inLeft, &dst, &outLeft);
    iconv_close(cd);
    if (rc == std::size_t(-1) || inLeft != 0)
        return std::nullopt;
    out.resize(out.size() - outLeft);
    return out;
}

// UTF-8 to cp932; throws if the text has no cp932 form, so a typo in a test shows at once.
inline std::string ToCp932(std::string_view utf8) {
    std::optional<std::string> out = ConvertText("UTF-8", "CP932", utf8);
    if (!out)
        throw std::runtime_error("text has no cp932 form");
    return *out;
}

// True when the cp932 bytes are whole characters (no double-byte character cut at the end).
inline bool IsWholeCp932(std::string_view cp932) {
    return ConvertText("CP932", "UTF-8", cp932).has_value();
}
