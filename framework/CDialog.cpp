/*
 * Runs a modal dialog from a template and moves its values into and out of the controls. DoModal
 * hands the dialog to the backend, which attaches the host and passes button presses to
 * HandleButton; an accepted OK or a Cancel then ends in EndDialog. UpdateData drives
 * DoDataExchange in either direction with one CDataExchange, whose last control id ties a DDV call
 * to the DDX call before it.
 */
#include "framework/CDialog.h"

#include "framework/CWinApp.h"
#include "framework/FrameworkStrings.h"
#include "framework/Resources.h"
#include "framework/Runtime.h"

#include <cassert>

IMPLEMENT_DYNAMIC(CDialog, CWnd)

void CDataExchange::Fail() {
    // Id 0 means that no control has been prepared yet, so the focus stays where it is.
    if (m_pDlgWnd != nullptr && m_pDlgWnd->GetHost() != nullptr && m_idLastControl != 0)
        m_pDlgWnd->GetHost()->FocusItem(m_idLastControl);
    throw CUserException();
}

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value) {
    pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = pDX->m_pDlgWnd->GetDlgItemText(nIDC);
    else
        pDX->m_pDlgWnd->SetDlgItemText(nIDC, value);
}

// Must follow the DDX call for the same control, since the limit and the focus go to whichever
// control was prepared last. With nChars 20, saving accepts 20 bytes and refuses 21.
void DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars) {
    if (!pDX->m_bSaveAndValidate) {
        if (DialogHost* host = pDX->m_pDlgWnd->GetHost())
            host->LimitItemText(pDX->m_idLastControl, nChars);
        return;
    }
    if (value.GetLength() > nChars) {
        CString count;
        count.Format("%d", nChars);
        AfxMessageBox(FormatMessageText(AFX_IDP_PARSE_STRING_SIZE, count), MB_ICONEXCLAMATION);
        pDX->Fail();
    }
}

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_nIDTemplate(nIDTemplate), m_pParentWnd(pParentWnd) {}

int CDialog::DoModal() {
    CWinApp* app = m_pParentWnd != nullptr ? m_pParentWnd->GetApp() : AfxGetApp();
    assert(app != nullptr && "a dialog needs its application");
    AfxAppScope scope(app);
    const DialogTemplate* tmpl = app->GetResources().FindDialog(m_nIDTemplate);
    if (tmpl == nullptr)
        return -1;
    // Without a parent the main window owns the dialog.
    CWnd* owner = m_pParentWnd != nullptr ? m_pParentWnd : app->m_pMainWnd;
    int result = 0;
    {
        Backend::ModalScope modal(app->GetBackend());
        result = app->GetBackend().RunDialog(*this, *tmpl, owner != nullptr ? owner->m_hWnd : 0);
    }
    // With no host, a later EndDialog does nothing and GetDlgItemText returns an empty string.
    m_pHost = nullptr;
    return result;
}

void CDialog::EndDialog(int nResult) {
    if (m_pHost != nullptr)
        m_pHost->EndDialog(nResult);
}

BOOL CDialog::UpdateData(BOOL bSaveAndValidate) {
    CDataExchange dx(this, bSaveAndValidate);
    try {
        // Fail leaves DoDataExchange at the first refused value; values moved before it stay
        // changed.
        DoDataExchange(&dx);
    } catch (const CUserException&) {
        return FALSE;
    }
    return TRUE;
}

BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK() {
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

void CDialog::DoDataExchange(CDataExchange*) {}

void CDialog::HandleButton(int nID) {
    AfxAppScope scope(m_pParentWnd != nullptr ? m_pParentWnd->GetApp() : AfxGetApp());
    if (nID == IDOK)
        OnOK();
    else if (nID == IDCANCEL)
        OnCancel();
}

CString CDialog::GetDlgItemText(int nID) const {
    return m_pHost != nullptr ? m_pHost->GetItemText(nID) : CString();
}

void CDialog::SetDlgItemText(int nID, const char* lpszString) {
    if (m_pHost != nullptr)
        m_pHost->SetItemText(nID, CString(lpszString));
}
