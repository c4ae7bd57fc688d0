/*
 * Implements the small program that the framework tests run on the headless backend: an
 * application with one document, frame and view, whose handlers write to a shared text log.
 * TestProgram clears the log and starts the application; InitInstance registers the template, and
 * the shell command then creates the windows. Handlers for the same command at several levels let
 * tests see which one is reached. The switches make the view fail, throw, stay busy or open a box,
 * and those for creation must be set before TestProgram is built. It does not reset them, so tests
 * do.
 */
#include "TestApp.h"

#include "framework/CFileException.h"
#include "framework/Ids.h"

std::vector<std::string>& TestLog() {
    static std::vector<std::string> log;
    return log;
}

TestSwitches& Switches() {
    static TestSwitches s;
    return s;
}

IMPLEMENT_DYNCREATE(CTestDoc, CDocument)
BEGIN_MESSAGE_MAP(CTestDoc, CDocument)
ON_COMMAND(ID_TEST_EVERYWHERE, OnEverywhere)
ON_COMMAND(ID_TEST_NOT_VIEW, OnNotView)
END_MESSAGE_MAP()

void CTestDoc::Serialize(CArchive&) { ++m_nSerialized; }

IMPLEMENT_DYNCREATE(CTestView, CView)
BEGIN_MESSAGE_MAP(CTestView, CView)
ON_WM_CREATE()
ON_WM_TIMER()
ON_WM_KEYDOWN()
ON_COMMAND(ID_TEST_VIEW_ONLY, OnViewOnly)
ON_COMMAND(ID_TEST_EVERYWHERE, OnEverywhere)
ON_COMMAND(ID_TEST_THROW, OnThrow)
ON_COMMAND(ID_TEST_BOX, OnBox)
END_MESSAGE_MAP()

int CTestView::OnCreate(LPCREATESTRUCT lpcs) {
    // The base class goes first, and its failure ends creation before any switch is looked at.
    if (CView::OnCreate(lpcs) == -1)
        return -1;
    // Tested before failViewCreate, so the exception wins when both switches are set.
    if (Switches().throwInCreate)
        CFileException::ThrowFileError(FileResult(FileError::NotFound), "KELDOVAR.DIB");
    return Switches().failViewCreate ? -1 : 0;
}

void CTestView::OnDraw(CDC*) {
    // The paint is counted and logged before the throw, so a failing paint still shows.
    ++m_nPaints;
    TestLog().push_back("paint");
    if (Switches().throwInPaint)
        throw CResourceException();
}

void CTestView::OnTimer(UINT nIDEvent) {
    // The headless clock reads 1000 at the start of the run, so a tick at 1100 is logged as
    // "@100".
    TestLog().push_back("tick " + std::to_string(nIDEvent) + " @" +
                        std::to_string(GetBackend().GetTickCount() - 1000));
    if (Switches().busyMsInTick != 0)
        static_cast<HeadlessBackend&>(GetBackend()).Busy(Switches().busyMsInTick);
    if (Switches().invalidateOnTick)
        InvalidateRect(nullptr, FALSE);
    if (Switches().boxOnTick) {
        // Cleared before the box opens: timers go on while it is open, and the next tick would
        // otherwise open another one.
        Switches().boxOnTick = false;
        MessageBox("tick box");
    }
    Default();
}

void CTestView::OnKeyDown(UINT nChar, UINT, UINT) {
    TestLog().push_back("key " + std::to_string(nChar));
    Default();
}

void CTestView::OnThrow() {
    TestLog().push_back("throw");
    throw CFileException(CFileException::diskFull, ENOSPC, "KELDOVAR.dat");
    // never reached: the rest of the handler is skipped
}

void CTestView::OnBox() {
    TestLog().push_back("box open");
    // Returns only when the box is answered, so whatever is handled meanwhile is logged between
    // the two entries.
    MessageBox("hello");
    TestLog().push_back("box closed");
}

IMPLEMENT_DYNCREATE(CTestFrame, CFrameWnd)
BEGIN_MESSAGE_MAP(CTestFrame, CFrameWnd)
ON_COMMAND(ID_TEST_EVERYWHERE, OnEverywhere)
ON_COMMAND(ID_TEST_NOT_VIEW, OnNotView)
ON_COMMAND(ID_TEST_FRAME_APP, OnFrameApp)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CTestApp, CWinApp)
ON_COMMAND(ID_TEST_EVERYWHERE, OnEverywhere)
ON_COMMAND(ID_TEST_NOT_VIEW, OnNotView)
ON_COMMAND(ID_TEST_FRAME_APP, OnFrameApp)
ON_COMMAND(ID_TEST_APP_ONLY, OnAppOnly)
ON_COMMAND(ID_FILE_NEW, OnFileNew)
ON_COMMAND(ID_APP_EXIT, OnAppExit)
END_MESSAGE_MAP()

BOOL CTestApp::InitInstance() {
    LoadStdProfileSettings(0);
    // The template must be registered before ProcessShellCommand, which needs it to make the
    // document, frame and view.
    AddDocTemplate(new CSingleDocTemplate(IDR_TEST, RUNTIME_CLASS(CTestDoc),
                                          RUNTIME_CLASS(CTestFrame), RUNTIME_CLASS(CTestView)));
    CCommandLineInfo cmdInfo;
    ParseCommandLine(cmdInfo);
    // A failed command gives FALSE here, which is what ends the start-up.
    return ProcessShellCommand(cmdInfo);
}

const Resources& TestResources() {
    static constexpr StringResource strings[] = {
        {IDR_TEST, "Test title\n\nTest"},
        {AFX_IDS_APP_TITLE, "radozu"},
        {AFX_IDS_IDLEMESSAGE, "Ready"},
    };
    // Ctrl+T is the view's command; no other key is an accelerator.
    static constexpr AcceleratorEntry keys[] = {{FVIRTKEY | FCONTROL, 'T', ID_TEST_VIEW_ONLY}};
    static constexpr AcceleratorTable accelerators[] = {{IDR_TEST, keys}};
    // Static because the function returns a reference to it.
    static const Resources res = {strings, {}, accelerators, {}, {}, {}};
    return res;
}

TestProgram::TestProgram(std::vector<std::string> args) {
    // Cleared before Start, so entries made during start-up are kept for the test.
    TestLog().clear();
    started = app.Start(backend, TestResources(), std::move(args));
}

CTestView* TestProgram::View() const {
    // The cast gives null when the window's object is not a CTestView.
    return dynamic_cast<CTestView*>(backend.GetWnd(backend.FindWindow(WindowKind::View)));
}

CFrameWnd* TestProgram::Frame() const {
    return dynamic_cast<CFrameWnd*>(backend.GetWnd(backend.FindWindow(WindowKind::Frame)));
}
