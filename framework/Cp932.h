#pragma once
// Conversions between code page 932 bytes (the program's own text) and Unicode, for the places
// where text leaves the program: the font of the software GDI and the window system of a backend.
// They use the program's own tables (framework/Cp932Tables.inc), generated from glibc iconv's
// "CP932" mapping: the Windows one, with the NEC and IBM rows ("SHIFT_JIS" maps several
// characters differently). No system library is involved, so every build converts alike. Nothing
// here fails: a byte sequence that is not code page 932 decodes to U+FFFD, and a character code
// page 932 cannot show encodes to '?'.

#include <cstddef>
#include <string>
#include <string_view>

// Byte length of the character that starts at bytes[0]: 2 for a lead byte followed by a byte
// that can trail it, else 1 (0 for an empty view). A lead byte at the very end, or before a
// byte that cannot trail it, counts as one byte.
std::size_t GetCp932CharLength(std::string_view bytes);

// The code point of one code page 932 character (one or two bytes, as GetCp932CharLength cuts
// them); U+FFFD when the bytes are not a character of the code page.
char32_t DecodeCp932Char(std::string_view character);

std::u32string Cp932ToCodePoints(std::string_view bytes);
std::string CodePointsToCp932(std::u32string_view codePoints);

std::string Cp932ToUtf8(std::string_view bytes);
// Invalid UTF-8 sequences become '?' like unmappable characters.
std::string Utf8ToCp932(std::string_view utf8);

// UTF-8 helpers the conversions above are built on, shared with the backends.
void AppendUtf8(std::string& out, char32_t codePoint);
std::u32string Utf8ToCodePoints(std::string_view utf8);
