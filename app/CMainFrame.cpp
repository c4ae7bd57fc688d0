/*
 * Fixes the size and style of the main window before it is created, then adds the status bar while
 * the window is being created.
 */
#include "app/CMainFrame.h"

#include "framework/Ids.h"

IMPLEMENT_DYNCREATE(CMainFrame, CFrameWnd)

BEGIN_MESSAGE_MAP(CMainFrame, CFrameWnd)
ON_WM_CREATE()
END_MESSAGE_MAP()

namespace {
constexpr UINT kIndicators[] = {
    ID_SEPARATOR, ID_INDICATOR_KANA, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL,
};
} // namespace

CMainFrame::CMainFrame() = default;

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs) {
    cs.x = 100;
    cs.y = 50;
    cs.cx = 260;
    cs.cy = 400;
    // Replaces the default overlapped style and the document name in the title entirely.
    cs.style = WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX;
    // Called last so that the base class sees the values set above.
    return CFrameWnd::PreCreateWindow(cs);
}

// Returning -1 makes the creation of the window fail, so the frame does not open without its
// status bar.
int CMainFrame::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CFrameWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    if (!m_wndStatusBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, AFX_IDW_STATUS_BAR))
        return -1;
    if (!m_wndStatusBar.SetIndicators(kIndicators, int(sizeof(kIndicators) / sizeof(kIndicators[0]))))
        return -1;
    return 0;
}
