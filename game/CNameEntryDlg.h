#pragma once
// CNameEntryDlg: the modal dialog in which a player whose game made the high-score table types
// a name. The edit control takes at most 40 bytes (40 single-byte or 20 double-byte
// characters); OK hands the typed name back in m_strName, the "anonymous" button and Esc end
// the dialog with IDCANCEL. Its template, IDD_NAME_ENTRY, is data the program's resource table
// takes in.

#include "framework/CDialog.h"
#include "framework/CString.h"
#include "framework/Resources.h"

class CNameEntryDlg : public CDialog {
public:
    // The longest name the edit control takes, in bytes.
    static constexpr int kMaxNameBytes = 40;

    explicit CNameEntryDlg(CWnd* pParent = nullptr);
    ~CNameEntryDlg() override;

    CString m_strName;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    DECLARE_MESSAGE_MAP()
};

// The dialog template IDD_NAME_ENTRY (167 x 93 dialog units), for the resource table.
const DialogTemplate& GetNameEntryTemplate();
