/*
 * Converts in both directions through UTF-32, so a character that QString holds as a surrogate
 * pair reaches the code page converter as one code point.
 */
#include "platform/qt/QtText.h"

#include "framework/Cp932.h"

#include <QList>

#include <string>

QString DecodeText(const CString& text) {
    std::u32string points = Cp932ToCodePoints(text.View());
    return QString::fromUcs4(points.data(), qsizetype(points.size()));
}

namespace {
std::u32string CodePointsOf(const QString& text) {
    QList<uint> ucs4 = text.toUcs4();
    return std::u32string(ucs4.begin(), ucs4.end());
}
} // namespace

CString EncodeText(const QString& text) {
    return CString(CodePointsToCp932(CodePointsOf(text)));
}

std::optional<std::size_t> MeasureEncodedText(const QString& text) {
    std::size_t bytes = 0;
    // Converting one character at a time ties each '?' to its source: "A?" measures 2, while an
    // unmappable character ends the count with no value.
    for (char32_t point : CodePointsOf(text)) {
        std::string encoded = CodePointsToCp932(std::u32string_view(&point, 1));
        // The converter writes '?' for what it cannot map; a real '?' maps to itself.
        if (encoded == "?" && point != U'?')
            return std::nullopt;
        bytes += encoded.size();
    }
    return bytes;
}
