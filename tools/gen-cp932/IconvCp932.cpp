/*
 * Converts single characters between CP932 bytes and code points through iconv. Two descriptors,
 * one per direction, are opened once and reused by every call; Decode and Encode both go through
 * Convert, which leaves its descriptor in the initial state for the next call. What cannot be
 * converted gives nullopt, while a missing converter throws on construction.
 */
#include "tools/gen-cp932/IconvCp932.h"

#include <stdexcept>

namespace {

// What iconv_open returns when it fails.
const iconv_t NoDescriptor = reinterpret_cast<iconv_t>(-1);

} // namespace

IconvCp932::IconvCp932()
    : m_decoder(iconv_open("UTF-32LE", "CP932")), m_encoder(iconv_open("CP932", "UTF-32LE")) {
    // The destructor does not run when a constructor throws, so whichever descriptor did open is
    // closed here.
    if (m_decoder == NoDescriptor || m_encoder == NoDescriptor) {
        if (m_decoder != NoDescriptor)
            iconv_close(m_decoder);
        if (m_encoder != NoDescriptor)
            iconv_close(m_encoder);
        throw std::runtime_error("iconv cannot convert between CP932 and UTF-32LE");
    }
}

IconvCp932::~IconvCp932() {
    iconv_close(m_decoder);
    iconv_close(m_encoder);
}

std::optional<std::string> IconvCp932::Convert(iconv_t cd, std::string_view in) {
    // Room for far more than one character: a conversion that writes more than one is refused
    // by the callers, so it must not be cut short here.
    char out[32];
    char* inPtr = const_cast<char*>(in.data());
    std::size_t inLeft = in.size();
    char* outPtr = out;
    std::size_t outLeft = sizeof out;
    // The second iconv call, with no input, writes out anything the converter still holds back.
    // Input left over counts as failure.
    const bool ok = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != std::size_t(-1) &&
                    inLeft == 0 &&
                    iconv(cd, nullptr, nullptr, &outPtr, &outLeft) != std::size_t(-1);
    // Resets the descriptor after a failure as well, so that no state reaches the next character.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (!ok)
        return std::nullopt;
    return std::string(out, sizeof out - outLeft);
}

std::optional<char32_t> IconvCp932::Decode(std::string_view character) {
    const std::optional<std::string> out = Convert(m_decoder, character);
    // Four bytes are exactly one code point; empty input gives none and is refused here.
    if (!out || out->size() != 4)
        return std::nullopt;
    // Without the cast to unsigned char, a byte from 0x80 up could be sign-extended and spoil the
    // higher bits. The bytes 42 30 00 00 give U+3042.
    const auto byte = [&](int k) { return char32_t(static_cast<unsigned char>((*out)[k])); };
    return byte(0) | (byte(1) << 8) | (byte(2) << 16) | (byte(3) << 24);
}

std::optional<std::string> IconvCp932::Encode(char32_t codePoint) {
    const char in[4] = {char(codePoint & 0xFF), char((codePoint >> 8) & 0xFF),
                        char((codePoint >> 16) & 0xFF), char((codePoint >> 24) & 0xFF)};
    std::optional<std::string> out = Convert(m_encoder, std::string_view(in, sizeof in));
    if (!out || out->empty())
        return std::nullopt;
    return out;
}
