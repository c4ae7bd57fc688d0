/*
 * Measures the candidate text at each edit and answers only Acceptable or Invalid, never
 * Intermediate; a negative limit counts as zero.
 */
#include "platform/qt/QtByteLimitValidator.h"

#include "platform/qt/QtText.h"

QtByteLimitValidator::QtByteLimitValidator(int maxBytes, QObject* parent)
    : QValidator(parent), m_maxBytes(maxBytes) {}

QValidator::State QtByteLimitValidator::validate(QString& input, int&) const {
    std::optional<std::size_t> bytes = MeasureEncodedText(input);
    if (!bytes || *bytes > std::size_t(m_maxBytes < 0 ? 0 : m_maxBytes))
        return Invalid;
    return Acceptable;
}
