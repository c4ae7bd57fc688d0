#pragma once
#include "framework/Win32MacroGuard.h"
// CView: the window that shows a document. Its paint prepares a CPaintDC on the window's
// persistent surface (erased first when the invalidation asked for it) and calls OnDraw. The
// default OnUpdate, which CDocument::UpdateAllViews calls, invalidates the whole view with
// erasing; the initial update does the same.

#include "framework/CWnd.h"

#include <memory>

class CDC;
class CDocument;

// Print settings; the program offers no printing, so DoPreparePrinting always declines.
struct CPrintInfo {
    BOOL m_bPreview = FALSE;
    UINT m_nNumPreviewPages = 0;
};

class CView : public CWnd {
    DECLARE_DYNAMIC(CView)
public:
    CView();
    ~CView() override;

    CDocument* GetDocument() const { return m_pDocument; }
    virtual void OnDraw(CDC* pDC) = 0;
    virtual void OnInitialUpdate();
    virtual void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint);
    virtual void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr);
    virtual BOOL OnPreparePrinting(CPrintInfo* pInfo);
    virtual void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo);
    virtual void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo);
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

protected:
    // There is no printer here: the print dialog is never shown and printing never starts.
    BOOL DoPreparePrinting(CPrintInfo* pInfo);

    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnDestroy();
    void OnPaint();
    void OnInitialUpdateMessage();
    void OnFilePrint();
    void OnFilePrintPreview();
    DECLARE_MESSAGE_MAP()

    CDocument* m_pDocument = nullptr;

    friend class CDocument;
};
