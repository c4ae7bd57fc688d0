#pragma once
// IconvCp932: code page 932 as glibc iconv's "CP932" converts it, one character at a time. The
// program's own tables are generated from it (gen-cp932) and checked against it (a Linux test),
// so it answers exactly the questions the program asks of its tables:
//   - what one character's bytes (one byte, or a lead and a trail byte) decode to, where any
//     failure, or more or fewer than one character out, means "not a character";
//   - what bytes one code point encodes to, where a failure or no bytes at all (glibc skips
//     language tags silently) means "cannot be written".
// Linux only: it needs glibc's conversion modules.

#include <iconv.h>
#include <optional>
#include <string>
#include <string_view>

class IconvCp932 {
public:
    // Throws std::runtime_error when iconv does not know "CP932".
    IconvCp932();
    ~IconvCp932();
    IconvCp932(const IconvCp932&) = delete;
    IconvCp932& operator=(const IconvCp932&) = delete;

    std::optional<char32_t> Decode(std::string_view character);
    std::optional<std::string> Encode(char32_t codePoint);

private:
    // The whole input converted and the state flushed, or nothing; the state is reset either way.
    static std::optional<std::string> Convert(iconv_t cd, std::string_view in);

    iconv_t m_decoder;
    iconv_t m_encoder;
};
