#pragma once
// CMainFrame: the main window: a small frame at (100, 50), 260 x 400 outside, with a sizing
// border, a minimise box and no maximise box, the menu bar, and a status bar with the prompt
// pane and the Kana, Caps, Num and Scroll indicators around the play view.

#include "framework/CFrameWnd.h"
#include "framework/CStatusBar.h"

class CMainFrame : public CFrameWnd {
    DECLARE_DYNCREATE(CMainFrame)
public:
    CMainFrame();
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

    CStatusBar m_wndStatusBar;

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    DECLARE_MESSAGE_MAP()
};
