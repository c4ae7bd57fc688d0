#pragma once
#include "framework/Win32MacroGuard.h"
// CFrameWnd: a main window with a menu bar, accelerators and a status bar around one view. It
// routes every command to the active view, the view's document, itself and the application,
// in that order; the first whose message map has the command handles it. It shows menu prompts
// and the idle prompt in pane 0 of its status bar.

#include "framework/CMenu.h"
#include "framework/CWnd.h"

#include <memory>

class CView;
class CDocument;
class CStatusBar;

class CFrameWnd : public CWnd {
    DECLARE_DYNCREATE(CFrameWnd)
public:
    CFrameWnd();
    ~CFrameWnd() override;

    // Loads the caption (field 1 of string nIDResource), the menu, the icon and the
    // accelerators of resource nIDResource and creates the window, whose creation makes the view.
    BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd,
                   CCreateContext* pContext, CWinApp* app = nullptr);
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

    CView* GetActiveView() const { return m_pActiveView; }
    void SetActiveView(CView* pView) { m_pActiveView = pView; }
    CDocument* GetActiveDocument() const;
    CMenu* GetMenu() const override { return m_pMenu.get(); }
    const AcceleratorTable* GetAccelerators() const { return m_pAccelerators; }
    const CString& GetTitle() const { return m_strTitle; }

    // The view's initial update, the frame becomes the main window and is shown.
    void InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible);

    // BackendEvents: a key press with modifiers; TRUE when it matched an accelerator, whose
    // command was then sent to this frame.
    BOOL TranslateAccelerator(UINT virtualKey, bool ctrl, bool shift, bool alt);
    // BackendEvents: a menu item (command id) or 0 (a pop-up title or separator) is highlighted.
    void OnMenuSelect(UINT nID);
    // BackendEvents: the menu closed; the idle prompt comes back.
    void OnMenuClosed();
    // BackendEvents, when the loop is idle: the lock indicators follow the keyboard.
    void OnIdleUpdate();
    // BackendEvents: back from the task bar (or a hidden tab), the views repaint whole.
    void OnRestored();

    // The prompt of command nID: its string up to the first line feed ("" when there is none).
    CString GetMessageString(UINT nID) const;
    CStatusBar* GetStatusBar() const;

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnClose();
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override;
    virtual BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext);
    CWnd* CreateView(CCreateContext* pContext, UINT nID = AFX_IDW_PANE_FIRST_ID);
    void OnSetMessageString();

    static constexpr UINT AFX_IDW_PANE_FIRST_ID = 59648;
    DECLARE_MESSAGE_MAP()

private:
    friend class CWnd;
    void OnNativeWindowCreated();
    void ShowPrompt(const CString& text);

    UINT m_nIDResource = 0;
    CString m_strTitle;
    const MenuResource* m_pMenuResource = nullptr;
    const AcceleratorTable* m_pAcceleratorResource = nullptr;
    const AcceleratorTable* m_pAccelerators = nullptr;
    std::unique_ptr<CMenu> m_pMenu;
    std::unique_ptr<CWnd> m_pOwnedView;
    CView* m_pActiveView = nullptr;
};
