#pragma once
#include "framework/Win32MacroGuard.h"
// CWinApp: the program object. Start() binds it to a backend, its resources and its command
// line and calls InitInstance; Run() turns the backend's message loop until the main window
// is gone. It owns the document templates, and through them the documents, frames and views.
// CSingleDocTemplate makes the one document, its frame and the view inside the frame;
// CCommandLineInfo holds what the command line asked for.

#include "framework/Backend.h"
#include "framework/CCmdTarget.h"
#include "framework/CString.h"
#include "framework/Resources.h"
#include "framework/Runtime.h"

#include <memory>
#include <string>
#include <vector>

class CDocument;
class CFrameWnd;
class CWnd;
class CWinApp;

class CDocTemplate : public CCmdTarget {
public:
    CDocTemplate(UINT nIDResource, const CRuntimeClass* pDocClass, const CRuntimeClass* pFrameClass,
                 const CRuntimeClass* pViewClass);
    // A new document (lpszPathName null) or one opened from a file, in a new frame; null (after
    // telling the user) when it cannot be made.
    virtual CDocument* OpenDocumentFile(const char* lpszPathName, BOOL bMakeVisible = TRUE) = 0;
    // Destroys the frames and deletes the documents.
    virtual void CloseAllDocuments() = 0;
    UINT GetResourceId() const { return m_nIDResource; }

protected:
    friend class CWinApp;
    UINT m_nIDResource;
    const CRuntimeClass* m_pDocClass;
    const CRuntimeClass* m_pFrameClass;
    const CRuntimeClass* m_pViewClass;
    CWinApp* m_pApp = nullptr;
};

class CSingleDocTemplate : public CDocTemplate {
public:
    using CDocTemplate::CDocTemplate;
    ~CSingleDocTemplate() override;
    CDocument* OpenDocumentFile(const char* lpszPathName, BOOL bMakeVisible = TRUE) override;
    void CloseAllDocuments() override;
    CDocument* GetDocument() const { return m_pDocument.get(); }
    CFrameWnd* GetFrame() const { return m_pFrame.get(); }

private:
    std::unique_ptr<CFrameWnd> m_pFrame;
    std::unique_ptr<CDocument> m_pDocument;
};

class CCommandLineInfo {
public:
    enum { FileNew, FileOpen, FileNothing } m_nShellCommand = FileNew;
    CString m_strFileName;
    // One argument: a switch ("-x", given without its "-") or a file name.
    virtual void ParseParam(const char* pszParam, BOOL bFlag, BOOL bLast);
    virtual ~CCommandLineInfo() = default;
};

class CWinApp : public CCmdTarget {
    DECLARE_DYNAMIC(CWinApp)
public:
    explicit CWinApp(const char* lpszAppName = nullptr);
    ~CWinApp() override;

    // Binds the program to its backend, resources and arguments (args[0] is the program) and
    // runs InitInstance; returns its result. On FALSE the program should end.
    BOOL Start(Backend& backend, const Resources& resources, std::vector<std::string> args,
               int nCmdShow = SW_SHOWNORMAL);
    // The message loop, then ExitInstance; returns the exit code.
    virtual int Run();
    virtual BOOL InitInstance();
    virtual int ExitInstance();

    CWnd* m_pMainWnd = nullptr;
    int m_nCmdShow = SW_SHOWNORMAL;

    Backend& GetBackend() const;
    const Resources& GetResources() const;
    // The title of boxes without a caption: string AFX_IDS_APP_TITLE, else the program's name.
    const CString& GetAppTitle() const { return m_strAppTitle; }
    // A string of the program's table, else of the framework's; empty when neither has it.
    CString LoadString(UINT nID) const;
    HCURSOR LoadCursor(UINT nIDResource) const;
    CrtRandom& GetRandom() { return m_random; }
    // The frames of every template are destroyed and the documents deleted.
    void CloseAllDocuments();

protected:
    BOOL Enable3dControlsStatic() { return TRUE; }
    // Reads "PreviewPages" of section "Settings" from the program's profile (the only setting
    // the framework keeps); nMaxMRU 0 keeps no recent-file list.
    void LoadStdProfileSettings(UINT nMaxMRU = 4);
    void AddDocTemplate(CDocTemplate* pTemplate);
    void ParseCommandLine(CCommandLineInfo& rCmdInfo);
    BOOL ProcessShellCommand(CCommandLineInfo& rCmdInfo);

    void OnFileNew();
    void OnFileOpen();
    void OnFilePrintSetup();
    void OnAppExit();
    DECLARE_MESSAGE_MAP()

    const char* m_pszAppName;
    UINT m_nNumPreviewPages = 0;

private:
    std::string ProfilePath() const;
    void SaveStdProfileSettings();

    Backend* m_pBackend = nullptr;
    const Resources* m_pResources = nullptr;
    std::vector<std::string> m_args;
    CString m_strAppTitle;
    CrtRandom m_random;
    std::vector<std::unique_ptr<CDocTemplate>> m_templates;
};
