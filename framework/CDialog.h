#pragma once
#include "framework/Win32MacroGuard.h"
// CDialog: a modal dialog built by the backend from a dialog template in the resources.
// DoModal returns the EndDialog result (IDOK, IDCANCEL, ...) or -1 when the dialog cannot be
// created. The data exchange moves values into the controls when the dialog opens and out of
// them (with validation) on OK; a failed validation keeps the dialog open with the focus on
// the offending control. While it is open the owner window receives no input, but timers and
// paints go on.

#include "framework/Backend.h"
#include "framework/CException.h"
#include "framework/CWnd.h"

class CDialog;

// Thrown by a failed validation; the data exchange catches it, the user has been told.
class CUserException : public CException {
public:
    CString GetErrorMessage() const override { return CString(); }
};

class CDataExchange {
public:
    CDataExchange(CDialog* pDlgWnd, BOOL bSaveAndValidate)
        : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd) {}
    // Remembers the control the next validation is about.
    void PrepareEditCtrl(int nIDC) { m_idLastControl = nIDC; }
    // A validation failed: the focus goes back to the last control, the exchange stops.
    [[noreturn]] void Fail();

    BOOL m_bSaveAndValidate;
    CDialog* m_pDlgWnd;
    int m_idLastControl = 0;
};

// Moves a text between the edit control nIDC and value.
void DDX_Text(CDataExchange* pDX, int nIDC, CString& value);
// Limits the edit control to nChars bytes when the dialog opens; on OK refuses a longer value
// with the framework's message (exclamation icon).
void DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars);

class CDialog : public CWnd {
    DECLARE_DYNAMIC(CDialog)
public:
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);

    virtual int DoModal();
    void EndDialog(int nResult);
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);
    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();

    UINT GetTemplateId() const { return m_nIDTemplate; }
    CString GetDlgItemText(int nID) const;
    void SetDlgItemText(int nID, const char* lpszString);

    // Backends, from RunDialog: the live controls, then each button press.
    void AttachHost(DialogHost* host) { m_pHost = host; }
    DialogHost* GetHost() const { return m_pHost; }
    void HandleButton(int nID);

protected:
    virtual void DoDataExchange(CDataExchange* pDX);

private:
    UINT m_nIDTemplate;
    CWnd* m_pParentWnd;
    DialogHost* m_pHost = nullptr;
};
