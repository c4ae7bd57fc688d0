#pragma once
// WebDialogHost: the live controls of one dialog that the page shows as an HTML dialog. The
// page owns the elements; this object forwards the framework's reads and writes of control
// texts to them by the dialog's serial number, and remembers when the dialog has ended.

#include "framework/Backend.h"

class CDialog;

class WebDialogHost : public DialogHost {
public:
    WebDialogHost(int serial, CDialog& dialog) : m_serial(serial), m_dialog(&dialog) {}

    int GetSerial() const { return m_serial; }
    CDialog* GetDialog() const { return m_dialog; }
    bool HasEnded() const { return m_ended; }
    int GetResult() const { return m_result; }

    void SetItemText(int id, const CString& text) override;
    CString GetItemText(int id) const override;
    void LimitItemText(int id, int maxBytes) override;
    void FocusItem(int id) override;
    void EndDialog(int result) override;

private:
    int m_serial;
    CDialog* m_dialog;
    bool m_ended = false;
    int m_result = -1;
};
