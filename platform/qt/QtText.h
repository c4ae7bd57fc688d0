#pragma once
// The crossing of text between the program (code page 932 bytes in a CString) and Qt (Unicode
// in a QString). Every text the backend hands to a widget goes through DecodeText, every text
// it reads back from one through EncodeText.

#include "framework/CString.h"

#include <QString>

#include <cstddef>
#include <optional>

// cp932 bytes to Unicode; bytes that are no character of the code page become U+FFFD.
QString DecodeText(const CString& text);
// Unicode to cp932 bytes; a character the code page cannot show becomes '?'.
CString EncodeText(const QString& text);
// The cp932 byte count of text, or nothing when a character of it has no cp932 form (a name
// field would lose such a character, so it refuses it instead).
std::optional<std::size_t> MeasureEncodedText(const QString& text);
