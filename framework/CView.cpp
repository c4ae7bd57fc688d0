#include "framework/CView.h"

#include "framework/CDocument.h"
#include "framework/CFrameWnd.h"
#include "framework/CPaintDC.h"
#include "framework/Ids.h"

IMPLEMENT_DYNAMIC(CView, CWnd)

BEGIN_MESSAGE_MAP(CView, CWnd)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_PAINT()
ON_MESSAGE_VOID(WM_INITIALUPDATE, OnInitialUpdateMessage)
END_MESSAGE_MAP()

CView::CView() = default;

CView::~CView() {
    if (m_hWnd != 0)
        DestroyWindow();
    if (m_pDocument != nullptr)
        m_pDocument->RemoveView(this);
}

BOOL CView::PreCreateWindow(CREATESTRUCT& cs) { return CWnd::PreCreateWindow(cs); }

int CView::OnCreate(LPCREATESTRUCT lpcs) {
    if (CWnd::OnCreate(lpcs) == -1)
        return -1;
    auto* context = static_cast<CCreateContext*>(lpcs->lpCreateParams);
    if (context != nullptr && context->m_pCurrentDoc != nullptr)
        context->m_pCurrentDoc->AddView(this);
    return 0;
}

void CView::OnDestroy() {
    if (m_pDocument != nullptr)
        m_pDocument->RemoveView(this);
    CWnd::OnDestroy();
}

void CView::OnPaint() {
    // The context must be a local here: its destructor runs after OnDraw returns and shows the
    // surface.
    CPaintDC dc(this);
    OnPrepareDC(&dc);
    OnDraw(&dc);
}

void CView::OnInitialUpdateMessage() { OnInitialUpdate(); }

void CView::OnInitialUpdate() { OnUpdate(nullptr, 0, nullptr); }

void CView::OnUpdate(CView*, LPARAM, CObject*) { Invalidate(TRUE); }

void CView::OnPrepareDC(CDC*, CPrintInfo*) {}

BOOL CView::OnPreparePrinting(CPrintInfo* pInfo) { return DoPreparePrinting(pInfo); }

void CView::OnBeginPrinting(CDC*, CPrintInfo*) {}

void CView::OnEndPrinting(CDC*, CPrintInfo*) {}

BOOL CView::DoPreparePrinting(CPrintInfo*) { return FALSE; }

void CView::OnFilePrint() {
    CPrintInfo info;
    // The default answer is FALSE, so the begin and end calls are reached only through an
    // override.
    if (!OnPreparePrinting(&info))
        return;
    OnBeginPrinting(nullptr, &info);
    OnEndPrinting(nullptr, &info);
}

void CView::OnFilePrintPreview() {
    CPrintInfo info;
    info.m_bPreview = TRUE;
    OnPreparePrinting(&info);
}

namespace {
// A zero-sized window still gets a device context; it draws on nothing.
Surface& EmptySurface() {
    static thread_local Surface empty;
    return empty;
}

// A surface that has not followed a change of the client's size yet takes the new size and is
// painted whole: nothing of the old picture is left on it.
PaintTarget FollowClientSize(const CWnd& wnd, PaintTarget target) {
    if (target.surface == nullptr)
        return target;
    CRect client;
    wnd.GetClientRect(&client);
    if (target.surface->Width() != client.Width() || target.surface->Height() != client.Height()) {
        target.surface->Resize(client.Width(), client.Height());
        target.erase = true;
    }
    return target;
}
} // namespace

Surface& CPaintDC::Prepare(const PaintTarget& target) {
    if (target.surface == nullptr)
        return EmptySurface();
    return *target.surface;
}

CPaintDC::CPaintDC(CWnd* pWnd)
    : CPaintDC(pWnd, FollowClientSize(*pWnd, pWnd->GetBackend().BeginPaint(pWnd->m_hWnd))) {}

CPaintDC::CPaintDC(CWnd* pWnd, const PaintTarget& target)
    : CDC(Prepare(target)), m_pWnd(pWnd), m_bErased(target.erase) {
    // The erase waits for the first drawing, which may cover it all.
    if (target.erase && target.surface != nullptr)
        DeferErase(WindowColor);
}

CPaintDC::~CPaintDC() {
    // The surface is shown as the paint left it, the erase included.
    FinishErase();
    // Drawing may have destroyed the window; with no handle there is no paint to end.
    if (m_pWnd->m_hWnd != 0)
        m_pWnd->GetBackend().EndPaint(m_pWnd->m_hWnd);
}
