#pragma once
#include "framework/Win32MacroGuard.h"
// CStatusBar: the status bar along the bottom of a frame. Pane 0 shows prompts; the other
// panes are indicators whose text comes from the string table and which show it only while
// their lock key (Kana, Caps, Num, Scroll) is on.

#include "framework/CWnd.h"

#include <vector>

class CStatusBar : public CWnd {
    DECLARE_DYNAMIC(CStatusBar)
public:
    BOOL Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID);
    // Loads each indicator's text; FALSE when one is missing from the string table.
    BOOL SetIndicators(const UINT* lpIDArray, int nIDCount);
    BOOL SetPaneText(int nIndex, const char* lpszNewText);
    CString GetPaneText(int nIndex) const;
    int GetCount() const { return int(m_panes.size()); }
    UINT GetItemID(int nIndex) const;
    // Shows or blanks each lock indicator as its key is on or off.
    void UpdateIndicators();

private:
    struct Pane {
        UINT id;
        CString indicator; // the text shown while the lock is on
        CString text;      // what the pane shows now
    };
    std::vector<Pane> m_panes;
};
