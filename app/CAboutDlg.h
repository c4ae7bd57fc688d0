#pragma once
// CAboutDlg: the About box, on template IDD_ABOUTBOX: the icon, the title, a credit line, a
// contact line and one button. It exchanges no data.

#include "framework/CDialog.h"
#include "framework/Resources.h"

class CAboutDlg : public CDialog {
public:
    CAboutDlg();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

// The template of the About box (220 x 140 dialog units).
const DialogTemplate& GetAboutTemplate();
