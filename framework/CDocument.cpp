/*
 * Keeps a document and its views pointing at each other, spreads changes to the views and loads
 * the document from a file. AddView and RemoveView change both ends of the link together; the
 * document does not own the views.
 */
#include "framework/CDocument.h"

#include "framework/CFile.h"
#include "framework/CFileException.h"
#include "framework/CView.h"
#include "framework/Runtime.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)

CDocument::CDocument() = default;

CDocument::~CDocument() {
    // Views may outlive the document, so their back pointers are cleared.
    for (CView* view : m_views)
        view->m_pDocument = nullptr;
}

void CDocument::AddView(CView* pView) {
    if (std::find(m_views.begin(), m_views.end(), pView) == m_views.end())
        m_views.push_back(pView);
    pView->m_pDocument = this;
}

void CDocument::RemoveView(CView* pView) {
    m_views.erase(std::remove(m_views.begin(), m_views.end(), pView), m_views.end());
    pView->m_pDocument = nullptr;
}

void CDocument::UpdateAllViews(CView* pSender, LPARAM lHint, CObject* pHint) {
    // Iterates over a copy, so an OnUpdate that adds or removes a view cannot invalidate the loop.
    for (CView* view : std::vector<CView*>(m_views))
        if (view != pSender)
            view->OnUpdate(pSender, lHint, pHint);
}

BOOL CDocument::OnNewDocument() {
    m_strPathName.Empty();
    m_bModified = FALSE;
    return TRUE;
}

BOOL CDocument::OnOpenDocument(const char* lpszPathName) {
    CFileException error;
    CFile file;
    if (!file.Open(lpszPathName, CFile::modeRead | CFile::shareDenyWrite, &error)) {
        AfxMessageBox(error.GetErrorMessage(), MB_ICONEXCLAMATION);
        return FALSE;
    }
    CArchive ar(&file, CArchive::load);
    // If Serialize throws, the path and the modified flag keep their earlier values.
    Serialize(ar);
    m_strPathName = lpszPathName;
    m_bModified = FALSE;
    return TRUE;
}

void CDocument::Serialize(CArchive&) {}

// The program has no document to save, so closing never needs a question.
BOOL CDocument::SaveModified() { return TRUE; }
