#pragma once
#include "framework/Win32MacroGuard.h"
// CDocument: the data a program's views show. UpdateAllViews asks every view but the sender to
// update itself (by default: a full repaint with erasing). A document opened from a file reads
// it through Serialize with a loading CArchive; a document that is never modified is closed
// without a question.

#include "framework/CCmdTarget.h"
#include "framework/CString.h"

#include <vector>

class CView;
class CFile;
class CDocTemplate;

// The stream a document's Serialize reads or writes.
class CArchive {
public:
    enum Mode { store = 0, load = 1 };
    CArchive(CFile* pFile, UINT nMode) : m_pFile(pFile), m_nMode(nMode) {}
    BOOL IsStoring() const { return (m_nMode & load) == 0; }
    BOOL IsLoading() const { return (m_nMode & load) != 0; }
    CFile* GetFile() const { return m_pFile; }

private:
    CFile* m_pFile;
    UINT m_nMode;
};

class CDocument : public CCmdTarget {
    DECLARE_DYNAMIC(CDocument)
public:
    CDocument();
    ~CDocument() override;

    void UpdateAllViews(CView* pSender, LPARAM lHint = 0, CObject* pHint = nullptr);
    void AddView(CView* pView);
    void RemoveView(CView* pView);
    const std::vector<CView*>& GetViews() const { return m_views; }

    virtual BOOL OnNewDocument();
    // Opens the file for reading and hands it to Serialize; a file that cannot be opened is
    // reported in a box and FALSE returned.
    virtual BOOL OnOpenDocument(const char* lpszPathName);
    virtual void Serialize(CArchive& ar);
    // TRUE when the document may be closed (an unmodified one always may).
    virtual BOOL SaveModified();
    BOOL IsModified() const { return m_bModified; }
    void SetModifiedFlag(BOOL bModified = TRUE) { m_bModified = bModified; }
    const CString& GetPathName() const { return m_strPathName; }
    CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }

private:
    friend class CSingleDocTemplate;
    std::vector<CView*> m_views;
    CString m_strPathName;
    BOOL m_bModified = FALSE;
    CDocTemplate* m_pDocTemplate = nullptr;
};
