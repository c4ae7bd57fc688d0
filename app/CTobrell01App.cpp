/*
 * Builds the global application object and, at start-up, registers the document template through
 * which the command line then opens the window.
 */
#include "app/CTobrell01App.h"

#include "app/CAboutDlg.h"
#include "app/CMainFrame.h"
#include "game/CTobrell01Doc.h"
#include "app/ResourceIds.h"
#include "game/CTobrell01View.h"

BEGIN_MESSAGE_MAP(CTobrell01App, CWinApp)
ON_COMMAND(ID_APP_ABOUT, OnAppAbout)
ON_COMMAND(ID_FILE_NEW, OnFileNew)
ON_COMMAND(ID_FILE_OPEN, OnFileOpen)
ON_COMMAND(ID_FILE_PRINT_SETUP, OnFilePrintSetup)
ON_COMMAND(ID_APP_EXIT, OnAppExit)
END_MESSAGE_MAP()

CTobrell01App theApp;

// Constructed without a name: the title comes from the string table.
CTobrell01App::CTobrell01App() : CWinApp(nullptr) {}

BOOL CTobrell01App::InitInstance() {
    Enable3dControlsStatic();
    LoadStdProfileSettings(0);
    // Has to come before ProcessShellCommand, which with an empty command line makes a new
    // document through a registered template.
    AddDocTemplate(new CSingleDocTemplate(IDR_MAINFRAME, RUNTIME_CLASS(CTobrell01Doc),
                                          RUNTIME_CLASS(CMainFrame), RUNTIME_CLASS(CTobrell01View)));
    CCommandLineInfo cmdInfo;
    ParseCommandLine(cmdInfo);
    if (!ProcessShellCommand(cmdInfo))
        return FALSE;
    // A start that went through but left no main window also counts as failed.
    return m_pMainWnd != nullptr;
}

void CTobrell01App::OnAppAbout() {
    CAboutDlg aboutDlg;
    aboutDlg.DoModal();
}
