/*
 * Keeps the pane list of a status bar and mirrors it to the backend. SetIndicators builds the list
 * and must come before the other calls find any pane. UpdateIndicators then compares each lock key
 * with the text stored in its pane and passes changes through SetPaneText, which updates the
 * stored copy and the backend together.
 */
#include "framework/CStatusBar.h"

#include "framework/CWinApp.h"
#include "framework/Ids.h"

IMPLEMENT_DYNAMIC(CStatusBar, CWnd)

BOOL CStatusBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID) {
    return CreateEx(0, WindowKind::StatusBar, nullptr, dwStyle, CRect(), pParentWnd, nID);
}

BOOL CStatusBar::SetIndicators(const UINT* lpIDArray, int nIDCount) {
    // Built aside and moved in only once every string is found, so a missing one leaves the old
    // panes in place.
    std::vector<Pane> panes;
    for (int i = 0; i < nIDCount; ++i) {
        Pane pane{lpIDArray[i], CString(), CString()};
        if (pane.id != ID_SEPARATOR) {
            const char* text = GetApp()->GetResources().FindString(pane.id);
            if (text == nullptr)
                return FALSE;
            pane.indicator = text;
        }
        panes.push_back(pane);
    }
    m_panes = std::move(panes);
    std::vector<CString> indicators;
    for (const Pane& pane : m_panes)
        indicators.push_back(pane.indicator);
    GetBackend().SetStatusPanes(m_hWnd, indicators);
    UpdateIndicators();
    return TRUE;
}

BOOL CStatusBar::SetPaneText(int nIndex, const char* lpszNewText) {
    if (nIndex < 0 || nIndex >= GetCount())
        return FALSE;
    // The stored copy is what GetPaneText returns and what UpdateIndicators compares against, so
    // it must change along with the backend.
    m_panes[std::size_t(nIndex)].text = lpszNewText;
    GetBackend().SetStatusPaneText(m_hWnd, nIndex, m_panes[std::size_t(nIndex)].text);
    return TRUE;
}

CString CStatusBar::GetPaneText(int nIndex) const {
    if (nIndex < 0 || nIndex >= GetCount())
        return CString();
    return m_panes[std::size_t(nIndex)].text;
}

UINT CStatusBar::GetItemID(int nIndex) const {
    if (nIndex < 0 || nIndex >= GetCount())
        return 0;
    return m_panes[std::size_t(nIndex)].id;
}

void CStatusBar::UpdateIndicators() {
    if (m_hWnd == 0)
        return;
    for (int i = 0; i < GetCount(); ++i) {
        const Pane& pane = m_panes[std::size_t(i)];
        LockKey key;
        switch (pane.id) {
        case ID_INDICATOR_KANA: key = LockKey::Kana; break;
        case ID_INDICATOR_CAPS: key = LockKey::Caps; break;
        case ID_INDICATOR_NUM: key = LockKey::Num; break;
        case ID_INDICATOR_SCRL: key = LockKey::Scroll; break;
        // Panes without a lock key, such as the prompt pane, keep their text: this continues the
        // for loop.
        default: continue;
        }
        CString shown = GetBackend().IsLockOn(key) ? pane.indicator : CString();
        // Only a changed text reaches the backend, which keeps repeated idle calls cheap.
        if (!(shown == pane.text))
            SetPaneText(i, shown);
    }
}
