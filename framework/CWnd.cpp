/*
 * Ties a window object to its native window from creation to destruction and routes messages to
 * its handlers. CreateEx makes the native window, links the object into its parent's child list
 * and sends WM_CREATE; DestroyWindow takes the native windows down again but leaves the links
 * between the objects. SendMessage runs WindowProc at once, which tries OnWndMsg and then
 * DefWindowProc, while PostMessage hands the message to the backend. The message in progress is
 * kept in m_current, from which Default() takes its arguments.
 */
#include "framework/CWnd.h"

#include "framework/CException.h"
#include "framework/CFrameWnd.h"
#include "framework/CWinApp.h"
#include "framework/Runtime.h"

#include <algorithm>
#include <cassert>
#include <new>

IMPLEMENT_DYNAMIC(CWnd, CObject)

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
END_MESSAGE_MAP()

CWnd::CWnd() = default;

// The derived part of the object is already gone here, so virtual calls made by DestroyWindow
// reach CWnd's versions, not a derived override of WindowProc or PostNcDestroy.
CWnd::~CWnd() {
    if (m_hWnd != 0)
        DestroyWindow();
    // DestroyWindow clears only the handle, so the parent still lists this object and would keep a
    // dangling pointer.
    if (m_pParentWnd != nullptr) {
        auto& siblings = m_pParentWnd->m_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    // Child objects may outlive this one; their destructors and GetParentFrame follow
    // m_pParentWnd, so it must not point here any longer.
    for (CWnd* child : m_children)
        child->m_pParentWnd = nullptr;
}

Backend& CWnd::GetBackend() const {
    assert(m_pApp != nullptr && "the window has not been created yet");
    return m_pApp->GetBackend();
}

BOOL CWnd::PreCreateWindow(CREATESTRUCT&) { return TRUE; }

BOOL CWnd::CreateEx(DWORD dwExStyle, WindowKind kind, const char* lpszWindowName, DWORD dwStyle,
                    const CRect& rect, CWnd* pParentWnd, UINT nID, CCreateContext* pContext,
                    CWinApp* app) {
    assert(m_hWnd == 0 && "the window exists already");
    // A child takes its parent's application even when app names another; AfxGetApp() serves only
    // a top-level window created without one.
    m_pApp = pParentWnd != nullptr ? pParentWnd->m_pApp : (app != nullptr ? app : AfxGetApp());
    assert(m_pApp != nullptr && "a top-level window needs its application");
    AfxAppScope scope(m_pApp);

    CREATESTRUCT cs;
    cs.lpCreateParams = pContext;
    cs.pParent = pParentWnd;
    cs.x = rect.left;
    cs.y = rect.top;
    cs.cx = rect.Width();
    cs.cy = rect.Height();
    cs.style = dwStyle;
    cs.dwExStyle = dwExStyle;
    cs.lpszName = lpszWindowName;
    // PreCreateWindow may change cs, and desc is filled from it afterwards, so a new position,
    // size, style or caption takes effect. The parent is still taken from pParentWnd.
    if (!PreCreateWindow(cs))
        return FALSE;

    WindowDesc desc;
    desc.kind = kind;
    desc.parent = pParentWnd != nullptr ? pParentWnd->m_hWnd : 0;
    desc.caption = cs.lpszName;
    desc.style = cs.style;
    desc.exStyle = cs.dwExStyle;
    // The structure holds a size but the description wants edges: x 10, y 20, cx 300, cy 200 give
    // the rectangle (10, 20, 310, 220).
    desc.rect = CRect(cs.x, cs.y, cs.x + cs.cx, cs.y + cs.cy);
    if (CFrameWnd* frame = dynamic_cast<CFrameWnd*>(this)) {
        desc.menu = frame->m_pMenuResource;
        desc.iconId = frame->m_nIDResource;
        desc.accelerators = frame->m_pAcceleratorResource;
    }
    m_nID = nID;
    m_pParentWnd = pParentWnd;
    m_hWnd = GetBackend().CreateWindow(*this, desc);
    if (m_hWnd == 0)
        return FALSE;
    if (pParentWnd != nullptr)
        pParentWnd->m_children.push_back(this);
    // This runs before WM_CREATE is sent, so a frame's creation handler can rely on what it has
    // done.
    if (CFrameWnd* frame = dynamic_cast<CFrameWnd*>(this))
        frame->OnNativeWindowCreated();

    // The result is -1 when the handler returns it and also when the handler throws, since
    // WindowProc turns the exception into -1. The native window exists by then and has to be
    // destroyed.
    if (SendMessage(WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        DestroyWindow();
        return FALSE;
    }
    return TRUE;
}

BOOL CWnd::DestroyWindow() {
    if (m_hWnd == 0)
        return FALSE;
    AfxAppScope scope(m_pApp);
    // The handle is still valid during WM_DESTROY, so a handler can still stop timers or query the
    // window.
    SendMessage(WM_DESTROY);
    // Children go after their parent has heard of its destruction, last created first.
    std::vector<CWnd*> children = m_children;
    // The loop walks a copy because a child object deleted on the way erases itself from
    // m_children.
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        (*it)->DestroyWindow();
    WindowId id = m_hWnd;
    // Cleared before the backend call, so that a nested DestroyWindow returns FALSE instead of
    // destroying the same window twice.
    m_hWnd = 0;
    GetBackend().DestroyWindow(id);
    PostNcDestroy();
    return TRUE;
}

BOOL CWnd::ShowWindow(int nCmdShow) {
    if (m_hWnd == 0)
        return FALSE;
    GetBackend().ShowWindow(m_hWnd, nCmdShow);
    return TRUE;
}

BOOL CWnd::IsIconic() const { return m_hWnd != 0 && GetBackend().IsMinimized(m_hWnd); }

void CWnd::Invalidate(BOOL bErase) {
    if (m_hWnd != 0)
        GetBackend().InvalidateWindow(m_hWnd, bErase != FALSE);
}

void CWnd::InvalidateRect(const CRect*, BOOL bErase) { Invalidate(bErase); }

void CWnd::GetClientRect(CRect* lpRect) const {
    assert(lpRect != nullptr);
    CSize size = m_hWnd != 0 ? GetBackend().GetClientSize(m_hWnd) : CSize();
    *lpRect = CRect(0, 0, size.cx, size.cy);
}

// The search starts at the parent, so a frame never finds itself; the nearest enclosing frame
// wins.
CFrameWnd* CWnd::GetParentFrame() const {
    for (CWnd* w = m_pParentWnd; w != nullptr; w = w->m_pParentWnd)
        if (CFrameWnd* frame = dynamic_cast<CFrameWnd*>(w))
            return frame;
    return nullptr;
}

CMenu* CWnd::GetMenu() const { return nullptr; }

// The callback parameter is ignored.
UINT_PTR CWnd::SetTimer(UINT_PTR nIDEvent, UINT nElapse, void (*)()) {
    if (m_hWnd == 0)
        return 0;
    GetBackend().SetTimer(m_hWnd, nIDEvent, nElapse);
    return nIDEvent;
}

BOOL CWnd::KillTimer(UINT_PTR nIDEvent) {
    if (m_hWnd == 0)
        return FALSE;
    GetBackend().KillTimer(m_hWnd, nIDEvent);
    return TRUE;
}

int CWnd::MessageBox(const char* lpszText, const char* lpszCaption, UINT nType) {
    // A window that has not been created has no m_pApp yet but can still show a box through the
    // current application.
    CWinApp* app = m_pApp != nullptr ? m_pApp : AfxGetApp();
    assert(app != nullptr && "a message box needs its application");
    AfxAppScope scope(app);
    CString caption = lpszCaption != nullptr ? CString(lpszCaption) : app->GetAppTitle();
    // The box is modal to the top-level window, which then receives no input.
    const CWnd* top = this;
    while (top->m_pParentWnd != nullptr)
        top = top->m_pParentWnd;
    // The scope has to live until RunMessageBox returns, so it is a named local and not a
    // temporary.
    Backend::ModalScope modal(app->GetBackend());
    return app->GetBackend().RunMessageBox(top->m_hWnd, CString(lpszText), caption, nType);
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return WindowProc(message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (m_hWnd == 0)
        return FALSE;
    GetBackend().PostMessage(m_hWnd, message, wParam, lParam);
    return TRUE;
}

// Valid only while a message is being handled, because the arguments come from m_current.
LRESULT CWnd::Default() { return DefWindowProc(m_current.message, m_current.wParam, m_current.lParam); }

LRESULT CWnd::DefWindowProc(UINT message, WPARAM, LPARAM) {
    switch (message) {
    case WM_CLOSE:
        DestroyWindow();
        return 0;
    case WM_SETCURSOR:
        // The class cursor of every window here is the arrow.
        if (m_pApp != nullptr)
            GetBackend().SetCursor(nullptr);
        return TRUE;
    // An unhandled paint still needs the BeginPaint/EndPaint pair: in Win32 it validates the
    // update region, without which WM_PAINT would keep coming.
    case WM_PAINT:
        if (m_hWnd != 0) {
            GetBackend().BeginPaint(m_hWnd);
            GetBackend().EndPaint(m_hWnd);
        }
        return 0;
    default:
        return 0;
    }
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    AfxAppScope scope(m_pApp != nullptr ? m_pApp : AfxGetApp());
    // Handlers may send further messages to the same window. If a WM_TIMER handler sends
    // WM_COMMAND, the inner call overwrites m_current, and restoring it lets a later Default() act
    // on the timer again.
    CurrentMessage saved = m_current;
    m_current = {message, wParam, lParam};
    LRESULT result = 0;
    try {
        if (!OnWndMsg(message, wParam, lParam, &result))
            result = DefWindowProc(message, wParam, lParam);
    } catch (const CException& e) {
        ReportException(message, e.GetErrorMessage());
        result = message == WM_CREATE ? -1 : 0;
    } catch (const std::bad_alloc&) {
        ReportException(message, CMemoryException().GetErrorMessage());
        result = message == WM_CREATE ? -1 : 0;
    }
    m_current = saved;
    return result;
}

void CWnd::ReportException(UINT message, const CString& text) {
    if (message == WM_CREATE)
        return; // the creation fails; the caller reports what it must
    // A window left invalid would be asked to paint again and fail again, and a box over it could
    // cause further paints.
    if (message == WM_PAINT) {
        if (m_hWnd != 0)
            GetBackend().ValidateWindow(m_hWnd);
        return;
    }
    MessageBox(text, nullptr, MB_ICONSTOP);
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    // Commands go to OnCommand and from there by command ID, not through the message lookup below.
    if (message == WM_COMMAND) {
        if (!OnCommand(wParam, lParam))
            return FALSE;
        *pResult = 0;
        return TRUE;
    }
    const MessageMapEntry* entry = FindMessageEntry(message, 0);
    if (entry == nullptr)
        return FALSE;
    *pResult = entry->call(*this, wParam, lParam);
    return TRUE;
}

// The command ID is the low 16 bits: wParam 0x18003 gives 0x8003.
BOOL CWnd::OnCommand(WPARAM wParam, LPARAM) { return OnCmdMsg(UINT(wParam & 0xFFFF)); }

// These base handlers ignore their own arguments and pass on the message in m_current, so changing
// an argument before the call has no effect.
int CWnd::OnCreate(LPCREATESTRUCT) { return int(Default()); }
void CWnd::OnDestroy() { Default(); }
void CWnd::OnClose() { Default(); }
void CWnd::OnPaint() { Default(); }
void CWnd::OnTimer(UINT) { Default(); }
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT) { return BOOL(Default()); }
