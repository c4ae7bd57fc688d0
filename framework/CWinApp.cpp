/*
 * Runs the application's life cycle and ties documents to their frames. Start must come first,
 * since it stores the backend and resources that everything else reaches through the application;
 * Run then stays in the message loop until it ends, closes the documents and saves the settings.
 * Commands and the parsed command line both open documents through the first template, which holds
 * one document and one frame at a time. Settings are kept in a small INI file named after the
 * program.
 */
#include "framework/CWinApp.h"

#include "framework/CDocument.h"
#include "framework/CFrameWnd.h"
#include "framework/FrameworkStrings.h"
#include "framework/Ids.h"

#include "framework/CFile.h"
#include "framework/CFileException.h"
#include "framework/FileSystem.h"

#include <algorithm>
#include <cassert>
#include <cctype>
#include <cstdlib>
#include <sstream>
#include <string>

IMPLEMENT_DYNAMIC(CWinApp, CCmdTarget)

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
END_MESSAGE_MAP()

// ---------------------------------------------------------------- document templates

CDocTemplate::CDocTemplate(UINT nIDResource, const CRuntimeClass* pDocClass,
                           const CRuntimeClass* pFrameClass, const CRuntimeClass* pViewClass)
    : m_nIDResource(nIDResource), m_pDocClass(pDocClass), m_pFrameClass(pFrameClass),
      m_pViewClass(pViewClass) {}

CSingleDocTemplate::~CSingleDocTemplate() { CloseAllDocuments(); }

namespace {
// Returns null when the class is null, cannot be created dynamically or makes an object that is
// not a T; such an object is deleted here.
template <typename T> std::unique_ptr<T> CreateAs(const CRuntimeClass* cls) {
    CObject* object = cls != nullptr ? cls->CreateObject() : nullptr;
    T* typed = dynamic_cast<T*>(object);
    if (typed == nullptr)
        delete object;
    return std::unique_ptr<T>(typed);
}
} // namespace

CDocument* CSingleDocTemplate::OpenDocumentFile(const char* lpszPathName, BOOL bMakeVisible) {
    assert(m_pApp != nullptr && "the template must be added to the application first");
    AfxAppScope scope(m_pApp);
    // The old document goes first, so a failed open leaves the template without one.
    CloseAllDocuments();
    // The document is declared before the frame, so on an early return the frame is destroyed
    // first, while the document its view refers to still exists.
    std::unique_ptr<CDocument> doc = CreateAs<CDocument>(m_pDocClass);
    std::unique_ptr<CFrameWnd> frame = CreateAs<CFrameWnd>(m_pFrameClass);
    if (doc == nullptr || frame == nullptr) {
        AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC, MB_ICONEXCLAMATION);
        return nullptr;
    }
    doc->m_pDocTemplate = this;
    // The context travels through window creation to CView::OnCreate, which adds the view to this
    // document.
    CCreateContext context;
    context.m_pNewViewClass = m_pViewClass;
    context.m_pCurrentDoc = doc.get();
    context.m_pNewDocTemplate = this;
    if (!frame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, &context,
                          m_pApp)) {
        AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC, MB_ICONEXCLAMATION);
        return nullptr;
    }
    // A null path means a new, empty document. The frame and view already exist at this point, but
    // become visible only after loading has succeeded.
    BOOL ok = lpszPathName == nullptr ? doc->OnNewDocument() : doc->OnOpenDocument(lpszPathName);
    if (!ok) {
        // The window is closed while the document is still alive; both objects are then freed on
        // return.
        frame->DestroyWindow();
        return nullptr;
    }
    m_pDocument = std::move(doc);
    m_pFrame = std::move(frame);
    m_pFrame->InitialUpdateFrame(m_pDocument.get(), bMakeVisible);
    return m_pDocument.get();
}

void CSingleDocTemplate::CloseAllDocuments() {
    // Frame and view go before the document they show.
    if (m_pFrame != nullptr && m_pFrame->m_hWnd != 0)
        m_pFrame->DestroyWindow();
    m_pFrame.reset();
    m_pDocument.reset();
}

void CCommandLineInfo::ParseParam(const char*, BOOL, BOOL) {}

// ---------------------------------------------------------------- application

CWinApp::CWinApp(const char* lpszAppName) : m_pszAppName(lpszAppName) {}

CWinApp::~CWinApp() { CloseAllDocuments(); }

Backend& CWinApp::GetBackend() const {
    assert(m_pBackend != nullptr && "CWinApp::Start has not been called");
    return *m_pBackend;
}

const Resources& CWinApp::GetResources() const {
    assert(m_pResources != nullptr && "CWinApp::Start has not been called");
    return *m_pResources;
}

BOOL CWinApp::Start(Backend& backend, const Resources& resources, std::vector<std::string> args,
                    int nCmdShow) {
    // Only pointers are kept, so the backend and the resources must outlive their use by the
    // application.
    m_pBackend = &backend;
    m_pResources = &resources;
    m_args = std::move(args);
    m_nCmdShow = nCmdShow;
    AfxAppScope scope(this);
    // The title comes from the string table, else from the constructor's name, else from the
    // program path. For "/usr/bin/app" the last slash is at 8 and the text from 9 is "app";
    // without a slash, npos + 1 wraps to 0 and the whole argument is used.
    if (const char* title = resources.FindString(AFX_IDS_APP_TITLE))
        m_strAppTitle = title;
    else if (m_pszAppName != nullptr)
        m_strAppTitle = m_pszAppName;
    else if (!m_args.empty())
        m_strAppTitle = CString(m_args[0].substr(m_args[0].find_last_of('/') + 1));
    return InitInstance();
}

BOOL CWinApp::InitInstance() { return TRUE; }

int CWinApp::Run() {
    AfxAppScope scope(this);
    int code = GetBackend().RunMessageLoop();
    const int exitCode = ExitInstance();
    // A nonzero code from ExitInstance takes precedence over the one from the message loop.
    return exitCode != 0 ? exitCode : code;
}

int CWinApp::ExitInstance() {
    CloseAllDocuments();
    SaveStdProfileSettings();
    return 0;
}

void CWinApp::CloseAllDocuments() {
    for (auto& t : m_templates)
        t->CloseAllDocuments();
}

// The program's own string table comes first, so it can replace a framework string by using the
// same id.
CString CWinApp::LoadString(UINT nID) const {
    if (m_pResources != nullptr)
        if (const char* text = m_pResources->FindString(nID))
            return CString(text);
    return LoadFrameworkString(nID);
}

HCURSOR CWinApp::LoadCursor(UINT nIDResource) const {
    return m_pResources != nullptr ? m_pResources->FindCursor(nIDResource) : nullptr;
}

void CWinApp::AddDocTemplate(CDocTemplate* pTemplate) {
    // OpenDocumentFile asserts on this pointer and uses it, so a template can open nothing before
    // it is added.
    pTemplate->m_pApp = this;
    m_templates.emplace_back(pTemplate);
}

void CWinApp::ParseCommandLine(CCommandLineInfo& rCmdInfo) {
    // Argument 0 is the program itself. For "-x a.dat", ParseParam sees "x" as a switch and then
    // "a.dat" as the last parameter, which becomes the file to open. A lone "-" counts as a file
    // name.
    for (std::size_t i = 1; i < m_args.size(); ++i) {
        const std::string& arg = m_args[i];
        // Only "-" starts a switch: on this system "/" begins an absolute file name.
        bool flag = arg.size() > 1 && arg[0] == '-';
        const char* param = flag ? arg.c_str() + 1 : arg.c_str();
        rCmdInfo.ParseParam(param, flag, i + 1 == m_args.size());
        // The first argument that is not a switch names the document to open; switches
        // (printing, DDE) have no use in this program and are ignored.
        if (!flag && rCmdInfo.m_nShellCommand == CCommandLineInfo::FileNew &&
            rCmdInfo.m_strFileName.IsEmpty()) {
            rCmdInfo.m_nShellCommand = CCommandLineInfo::FileOpen;
            rCmdInfo.m_strFileName = param;
        }
    }
}

BOOL CWinApp::ProcessShellCommand(CCommandLineInfo& rCmdInfo) {
    switch (rCmdInfo.m_nShellCommand) {
    case CCommandLineInfo::FileNew:
        OnFileNew();
        // OnFileNew returns nothing, so success is judged by whether there is a main window.
        return m_pMainWnd != nullptr;
    case CCommandLineInfo::FileOpen:
        if (m_templates.empty())
            return FALSE;
        return m_templates.front()->OpenDocumentFile(rCmdInfo.m_strFileName) != nullptr;
    case CCommandLineInfo::FileNothing: return TRUE;
    }
    return FALSE;
}

void CWinApp::OnFileNew() {
    if (!m_templates.empty())
        m_templates.front()->OpenDocumentFile(nullptr);
}

// There is no file dialog and no printer here: neither command is offered by the program.
void CWinApp::OnFileOpen() {}
void CWinApp::OnFilePrintSetup() {}

void CWinApp::OnAppExit() {
    if (m_pMainWnd != nullptr)
        m_pMainWnd->SendMessage(WM_CLOSE);
}

// ---------------------------------------------------------------- profile

std::string CWinApp::ProfilePath() const {
    // The profile is named after the program file, as "<NAME>.INI", and lives in the folder the
    // system keeps settings in (the file system seam says which).
    std::string base = m_args.empty() ? std::string("program") : m_args[0];
    // For "bin/game.exe" this leaves "game.exe", which becomes "GAME.EXE", then "GAME", and
    // finally "GAME.INI" in the profile folder.
    base = base.substr(base.find_last_of("/\\") + 1);
    for (char& c : base)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    if (base.size() > 4 && base.compare(base.size() - 4, 4, ".EXE") == 0)
        base.resize(base.size() - 4);
    const std::string dir = GetFileSystem().GetProfileDirectory();
    // An empty result means there is no place for a profile; loading and saving both check for it.
    return dir.empty() ? std::string() : dir + "/" + base + ".INI";
}

void CWinApp::LoadStdProfileSettings(UINT) {
    // Reset first, so each early return below leaves the setting at 0.
    m_nNumPreviewPages = 0;
    const std::string path = ProfilePath();
    CFile file;
    // A missing or unreadable profile holds no settings.
    if (path.empty() || !file.Open(path.c_str(), CFile::modeRead | CFile::shareDenyWrite))
        return;
    std::string text;
    try {
        // A profile is a few lines; one far larger is not one and is read no further.
        constexpr ULONGLONG kMaxProfileBytes = 1 << 16;
        text.resize(std::size_t(std::min(file.GetLength(), kMaxProfileBytes)));
        // The buffer is sized before reading because Read fills it in place, then shortened to the
        // bytes that arrived.
        text.resize(file.Read(text.data(), UINT(text.size())));
    } catch (const CFileException&) {
        return;
    }
    std::istringstream in(text);
    std::string line;
    bool inSettings = false;
    while (std::getline(in, line)) {
        // getline splits at the line feed only; a leftover carriage return would make the
        // comparison with "[Settings]" fail.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty() && line[0] == '[') {
            // Any other section heading switches reading off again.
            inSettings = line == "[Settings]";
        } else if (inSettings && line.rfind("PreviewPages=", 0) == 0) {
            // 13 is the length of "PreviewPages=". Text without digits gives 0, and a later line
            // replaces an earlier one.
            m_nNumPreviewPages = UINT(std::strtoul(line.c_str() + 13, nullptr, 10));
        }
    }
}

void CWinApp::SaveStdProfileSettings() {
    // Written back only when it holds something, so a normal run creates no file.
    if (m_nNumPreviewPages == 0)
        return;
    const std::string path = ProfilePath();
    if (path.empty())
        return;
    const std::string text =
        "[Settings]\r\nPreviewPages=" + std::to_string(m_nNumPreviewPages) + "\r\n";
    // The profile is a convenience: a folder that cannot take it costs nothing but the setting.
    try {
        CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive);
        file.Write(text.data(), UINT(text.size()));
        // Closed inside the try, so that a CFileException from closing is absorbed as well.
        file.Close();
    } catch (const CFileException&) {
    }
}
