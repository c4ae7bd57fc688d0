#pragma once
#include "framework/Win32MacroGuard.h"
// CWnd: a window of the program, bound to one native window of the backend. It dispatches each
// message through its message map (WindowProc), passes what no entry handles to the default
// processing (Default/DefWindowProc), and catches an exception that leaves a handler: during
// WM_CREATE the creation fails (-1) without a message; during a paint the window is validated
// and nothing is shown; in any other handler a box with a stop icon shows the exception's
// message and the rest of that handler is skipped.

#include "framework/Backend.h"
#include "framework/CCmdTarget.h"
#include "framework/CString.h"
#include "framework/Types.h"

#include <vector>

class CWinApp;
class CMenu;
class CDocument;
class CDocTemplate;
class CFrameWnd;

struct CREATESTRUCT {
    void* lpCreateParams = nullptr; // the CCreateContext of frames and views
    CWnd* pParent = nullptr;
    int cy = 0, cx = 0, y = 0, x = 0;
    DWORD style = 0;
    const char* lpszName = nullptr;
    DWORD dwExStyle = 0;
};
using LPCREATESTRUCT = CREATESTRUCT*;

// What a document template hands the frame it creates, and the frame the view it creates.
struct CCreateContext {
    const CRuntimeClass* m_pNewViewClass = nullptr;
    CDocument* m_pCurrentDoc = nullptr;
    CDocTemplate* m_pNewDocTemplate = nullptr;
};

class CWnd : public CCmdTarget {
    DECLARE_DYNAMIC(CWnd)
public:
    CWnd();
    ~CWnd() override;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    // The backend's window, 0 before creation and after destruction.
    WindowId m_hWnd = 0;

    // Creates the native window as a child of pParent (or as a top-level window of app when
    // pParent is null) and sends WM_CREATE; FALSE when the creation handler returned -1.
    BOOL CreateEx(DWORD dwExStyle, WindowKind kind, const char* lpszWindowName, DWORD dwStyle,
                  const CRect& rect, CWnd* pParentWnd, UINT nID, CCreateContext* pContext = nullptr,
                  CWinApp* app = nullptr);
    // Sends WM_DESTROY to this window and then to its children, and removes them all.
    virtual BOOL DestroyWindow();
    virtual BOOL PreCreateWindow(CREATESTRUCT& cs);

    BOOL ShowWindow(int nCmdShow);
    BOOL IsIconic() const;
    BOOL IsWindow() const { return m_hWnd != 0; }
    void Invalidate(BOOL bErase = TRUE);
    // Only the whole client area is ever invalidated; a rectangle is accepted and widened.
    void InvalidateRect(const CRect* lpRect, BOOL bErase = TRUE);
    void GetClientRect(CRect* lpRect) const;
    CWnd* GetParent() const { return m_pParentWnd; }
    CFrameWnd* GetParentFrame() const;
    virtual CMenu* GetMenu() const;
    UINT GetDlgCtrlID() const { return m_nID; }

    UINT_PTR SetTimer(UINT_PTR nIDEvent, UINT nElapse, void (*lpfnTimer)() = nullptr);
    BOOL KillTimer(UINT_PTR nIDEvent);
    // A modal box owned by this window's top-level window; without a caption of its own it
    // shows the application title.
    int MessageBox(const char* lpszText, const char* lpszCaption = nullptr, UINT nType = MB_OK);

    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    // Passes the message being handled to the default processing.
    LRESULT Default();

    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);

    CWinApp* GetApp() const { return m_pApp; }
    Backend& GetBackend() const;

protected:
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    // WM_COMMAND: offers the command to this window's command route.
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    // After the native window is gone.
    virtual void PostNcDestroy() {}

    // Default handlers that derived handlers call as their base ("CView::OnCreate(lpcs)").
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnDestroy();
    void OnClose();
    void OnPaint();
    void OnTimer(UINT nIDEvent);
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);

    DECLARE_MESSAGE_MAP()

private:
    void ReportException(UINT message, const CString& text);
    friend class CFrameWnd;

    struct CurrentMessage {
        UINT message = 0;
        WPARAM wParam = 0;
        LPARAM lParam = 0;
    };
    CurrentMessage m_current;
    CWnd* m_pParentWnd = nullptr;
    CWinApp* m_pApp = nullptr;
    UINT m_nID = 0;
    std::vector<CWnd*> m_children;
};

inline LPARAM MAKELPARAM(int low, int high) {
    return LPARAM(std::uint32_t(std::uint16_t(low)) | (std::uint32_t(std::uint16_t(high)) << 16));
}
