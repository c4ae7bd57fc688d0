/*
 * Keeps one current application per thread and passes the program's free functions on to it.
 * AfxAppScope sets the pointer and puts the earlier one back, so scopes must end in the reverse
 * order of their start. The message boxes and AppRuntime calls need a current application;
 * AfxGetApp alone may be called without one.
 */
#include "framework/Runtime.h"

#include "framework/CWinApp.h"
#include "framework/CWnd.h"

#include <cassert>

namespace {
thread_local CWinApp* g_currentApp = nullptr;

CWinApp& CurrentApp() {
    assert(g_currentApp != nullptr && "called outside the program's message handling");
    return *g_currentApp;
}
} // namespace

CWinApp* AfxGetApp() { return g_currentApp; }

AfxAppScope::AfxAppScope(CWinApp* app) : m_previous(g_currentApp) {
    // A null app leaves the current application in place.
    if (app != nullptr)
        g_currentApp = app;
}

AfxAppScope::~AfxAppScope() { g_currentApp = m_previous; }

int AfxMessageBox(const char* lpszText, UINT nType) {
    CWinApp& app = CurrentApp();
    if (app.m_pMainWnd != nullptr && app.m_pMainWnd->m_hWnd != 0)
        return app.m_pMainWnd->MessageBox(lpszText, nullptr, nType);
    // Without a main window the box has no owner, so the modal state is entered here.
    Backend::ModalScope modal(app.GetBackend());
    return app.GetBackend().RunMessageBox(0, CString(lpszText), app.GetAppTitle(), nType);
}

int AfxMessageBox(UINT nIDPrompt, UINT nType) {
    return AfxMessageBox(CurrentApp().LoadString(nIDPrompt), nType);
}

namespace AppRuntime {
int rand() { return CurrentApp().GetRandom().Next(); }
void srand(unsigned int seed) { CurrentApp().GetRandom().Seed(seed); }
DWORD GetTickCount() { return CurrentApp().GetBackend().GetTickCount(); }
BOOL MessageBeep(UINT uType) {
    CurrentApp().GetBackend().MessageBeep(uType);
    return TRUE;
}
HCURSOR SetCursor(HCURSOR hCursor) {
    CurrentApp().GetBackend().SetCursor(hCursor);
    // The earlier cursor is not reported, so callers cannot restore it from this value.
    return nullptr;
}
} // namespace AppRuntime
