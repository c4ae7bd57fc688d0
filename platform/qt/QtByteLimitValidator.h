#pragma once
// QtByteLimitValidator: the byte limit of an edit control. The program's texts are code page
// 932 bytes and its limits count bytes (40 bytes: 40 single-byte or 20 double-byte
// characters), so the validator measures the converted text and refuses an edit that would
// pass the limit, or that brings in a character code page 932 cannot hold. Typing, pasting and
// an input method's commit are all refused whole; a text the program sets itself is not
// checked.

#include <QValidator>

class QtByteLimitValidator : public QValidator {
public:
    QtByteLimitValidator(int maxBytes, QObject* parent);
    State validate(QString& input, int& pos) const override;
    int GetLimit() const { return m_maxBytes; }

private:
    int m_maxBytes;
};
