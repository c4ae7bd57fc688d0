/*
 * Builds a frame window from one resource id and connects its view, document, menu, accelerators
 * and status bar. LoadFrame looks up the resources and creates the window; OnCreate then makes the
 * view, and InitialUpdateFrame gives it its first update before the frame is shown. Commands from
 * menus and accelerators meet in OnCommand, which tries one target after another. Prompts go to
 * the first pane of the status bar, if there is one. Destroying the main frame ends the message
 * loop.
 */
#include "framework/CFrameWnd.h"

#include "framework/CDocument.h"
#include "framework/CStatusBar.h"
#include "framework/CView.h"
#include "framework/CWinApp.h"
#include "framework/Ids.h"
#include "framework/Runtime.h"

IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
ON_WM_CREATE()
ON_WM_CLOSE()
ON_MESSAGE_VOID(WM_SETMESSAGESTRING, OnSetMessageString)
END_MESSAGE_MAP()

CFrameWnd::CFrameWnd() = default;

// The derived part is already gone here, so virtual calls made during this destruction reach no
// override of a derived frame.
CFrameWnd::~CFrameWnd() {
    if (m_hWnd != 0)
        DestroyWindow();
}

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCT& cs) {
    // A top-level frame gets the sunken edge round its client area, as on every system since
    // version 4.
    if ((cs.style & WS_CHILD) == 0)
        cs.dwExStyle |= WS_EX_CLIENTEDGE;
    return TRUE;
}

BOOL CFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd,
                          CCreateContext* pContext, CWinApp* app) {
    if (app == nullptr)
        app = AfxGetApp();
    AfxAppScope scope(app);
    m_nIDResource = nIDResource;
    const Resources& res = app->GetResources();
    // The document-template string: its first field is the window title.
    CString full = app->LoadString(nIDResource);
    // "Editor\nText" gives 6 and the title "Editor"; a string without a line break is the title as
    // a whole.
    int lf = full.Find('\n');
    m_strTitle = lf < 0 ? full : full.Left(lf);
    m_pMenuResource = res.FindMenu(nIDResource);
    // The window system learns of the table with the window; the frame translates with it
    // (TranslateAccelerator) only once the window exists.
    m_pAcceleratorResource = res.FindAccelerators(nIDResource);
    // CW_USEDEFAULT-like: the backend places a window whose PreCreateWindow leaves 0 sizes.
    if (!CreateEx(0, WindowKind::Frame, m_strTitle, dwDefaultStyle, CRect(), pParentWnd, 0,
                  pContext, app))
        return FALSE;
    m_pAccelerators = m_pAcceleratorResource;
    return TRUE;
}

// The menu needs the window handle, so LoadFrame only finds the resource and the menu itself is
// made here.
void CFrameWnd::OnNativeWindowCreated() {
    if (m_pMenuResource != nullptr)
        m_pMenu = std::make_unique<CMenu>(*m_pMenuResource, GetBackend(), m_hWnd);
}

int CFrameWnd::OnCreate(LPCREATESTRUCT lpcs) {
    auto* context = static_cast<CCreateContext*>(lpcs->lpCreateParams);
    // Returning -1 makes the creation fail, so a view that cannot be made also fails LoadFrame.
    if (!OnCreateClient(lpcs, context))
        return -1;
    // The status bar is made by the derived frame after this returns, so the idle prompt is
    // posted and shown once the creation is over.
    PostMessage(WM_SETMESSAGESTRING, AFX_IDS_IDLEMESSAGE);
    return 0;
}

BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext) {
    if (pContext != nullptr && pContext->m_pNewViewClass != nullptr)
        return CreateView(pContext) != nullptr;
    return TRUE;
}

CWnd* CFrameWnd::CreateView(CCreateContext* pContext, UINT nID) {
    CObject* object = pContext->m_pNewViewClass->CreateObject();
    auto* view = dynamic_cast<CWnd*>(object);
    if (view == nullptr) {
        delete object;
        return nullptr;
    }
    // Owns the view until its window exists, so a failed CreateEx deletes it and leaves the
    // frame's view members untouched.
    std::unique_ptr<CWnd> owned(view);
    if (!view->CreateEx(WS_EX_CLIENTEDGE, WindowKind::View, nullptr, AFX_WS_DEFAULT_VIEW, CRect(),
                        this, nID, pContext))
        return nullptr;
    m_pOwnedView = std::move(owned);
    // Stays null for a window class that is not a CView; such a window is still owned and
    // returned, but gets no commands or initial update.
    m_pActiveView = dynamic_cast<CView*>(view);
    return view;
}

CDocument* CFrameWnd::GetActiveDocument() const {
    return m_pActiveView != nullptr ? m_pActiveView->GetDocument() : nullptr;
}

void CFrameWnd::InitialUpdateFrame(CDocument*, BOOL bMakeVisible) {
    CWinApp* app = GetApp();
    // The first frame to get here becomes the main window; later frames leave it alone.
    if (app->m_pMainWnd == nullptr)
        app->m_pMainWnd = this;
    if (m_pActiveView != nullptr)
        m_pActiveView->SendMessage(WM_INITIALUPDATE);
    if (bMakeVisible)
        ShowWindow(app->m_nCmdShow);
}

BOOL CFrameWnd::OnCommand(WPARAM wParam, LPARAM) {
    UINT id = UINT(wParam & 0xFFFF);
    AfxAppScope scope(GetApp());
    // The first target with a handler ends the search: view, document, frame, application.
    if (m_pActiveView != nullptr && m_pActiveView->OnCmdMsg(id))
        return TRUE;
    if (CDocument* doc = GetActiveDocument(); doc != nullptr && doc->OnCmdMsg(id))
        return TRUE;
    // The qualified call searches the frame's own map without going through an override of
    // OnCmdMsg.
    if (CCmdTarget::OnCmdMsg(id))
        return TRUE;
    return GetApp() != nullptr && GetApp()->OnCmdMsg(id);
}

BOOL CFrameWnd::TranslateAccelerator(UINT virtualKey, bool ctrl, bool shift, bool alt) {
    if (m_pAccelerators == nullptr || m_hWnd == 0)
        return FALSE;
    for (const AcceleratorEntry& e : m_pAccelerators->entries) {
        // All three modifiers must match exactly: an entry for Ctrl+S does not fire on
        // Ctrl+Shift+S.
        if (e.key != virtualKey || ((e.flags & FCONTROL) != 0) != ctrl ||
            ((e.flags & FSHIFT) != 0) != shift || ((e.flags & FALT) != 0) != alt)
            continue;
        SendMessage(WM_COMMAND, e.command);
        // The key counts as used even if no target handled the command.
        return TRUE;
    }
    return FALSE;
}

CString CFrameWnd::GetMessageString(UINT nID) const {
    // Id 0 stands for a pop-up's title or a separator and blanks the prompt.
    if (nID == 0)
        return CString();
    CString text = GetApp()->LoadString(nID);
    int lf = text.Find('\n');
    return lf < 0 ? text : text.Left(lf);
}

// Searches the children on each call, because the bar is added after OnCreate; until then the
// result is null and prompts are dropped.
CStatusBar* CFrameWnd::GetStatusBar() const {
    for (CWnd* child : m_children)
        if (auto* bar = dynamic_cast<CStatusBar*>(child))
            return bar;
    return nullptr;
}

void CFrameWnd::ShowPrompt(const CString& text) {
    if (CStatusBar* bar = GetStatusBar())
        bar->SetPaneText(0, text);
}

void CFrameWnd::OnMenuSelect(UINT nID) { ShowPrompt(GetMessageString(nID)); }

void CFrameWnd::OnMenuClosed() { ShowPrompt(GetMessageString(AFX_IDS_IDLEMESSAGE)); }

// The handler takes no arguments, so the string id is read from the message being handled.
void CFrameWnd::OnSetMessageString() { ShowPrompt(GetMessageString(UINT(m_current.wParam))); }

void CFrameWnd::OnIdleUpdate() {
    if (CStatusBar* bar = GetStatusBar())
        bar->UpdateIndicators();
}

void CFrameWnd::OnRestored() {
    for (CWnd* child : m_children)
        if (dynamic_cast<CView*>(child) != nullptr)
            child->Invalidate(TRUE);
}

void CFrameWnd::OnClose() {
    // The document is never modified, so there is nothing to ask before closing.
    CDocument* doc = GetActiveDocument();
    // A FALSE from SaveModified keeps the frame open; a frame without a document closes at once.
    if (doc != nullptr && !doc->SaveModified())
        return;
    DestroyWindow();
}

void CFrameWnd::PostNcDestroy() {
    CWinApp* app = GetApp();
    // Only the main frame ends the loop; the pointer is cleared first so that the application does
    // not keep a destroyed window.
    if (app != nullptr && app->m_pMainWnd == this) {
        app->m_pMainWnd = nullptr;
        app->GetBackend().QuitMessageLoop(0);
    }
}
