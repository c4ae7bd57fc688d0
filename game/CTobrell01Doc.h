#pragma once
// CTobrell01Doc: the document of the game. It holds only the text of the current command,
// which the play view's paint writes and draws; nothing is ever loaded or saved.

#include "framework/CDocument.h"

class CTobrell01Doc : public CDocument {
    DECLARE_DYNCREATE(CTobrell01Doc)
public:
    CTobrell01Doc();
    void Serialize(CArchive& ar) override;
    BOOL OnNewDocument() override;

    CString m_strCommandText;
};
