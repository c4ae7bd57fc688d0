#pragma once
// The program's code page 932 text as the UTF-16 the system's wide functions take, and back,
// through the program's own code page 932 tables. Shared by the backend, the file system and
// the program's main.

#include "framework/CString.h"

#include <optional>
#include <string>
#include <string_view>

std::wstring WidenText(std::string_view cp932);
inline std::wstring WidenText(const CString& text) {
    return WidenText(text.View());
}
// Characters code page 932 cannot hold become '?'.
CString NarrowText(std::wstring_view utf16);
// The byte length of the text in code page 932, or nothing when a character has no place in it.
std::optional<std::size_t> MeasureNarrowText(std::wstring_view utf16);
// The UTF-8 of a code page 932 text (for the timestamp log).
std::string Utf8OfText(const CString& text);
