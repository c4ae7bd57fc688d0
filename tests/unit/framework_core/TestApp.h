#pragma once
// A small program on the framework for its own tests: a document, a frame and a view that
// record what reaches them, with switches to make their handlers fail.

#include "framework/CDocument.h"
#include "framework/CFrameWnd.h"
#include "framework/CView.h"
#include "framework/CWinApp.h"
#include "platform/headless/HeadlessBackend.h"

#include <string>
#include <vector>

inline constexpr UINT IDR_TEST = 128;
inline constexpr UINT ID_TEST_VIEW_ONLY = 40001;   // handled by the view
inline constexpr UINT ID_TEST_EVERYWHERE = 40002;  // handled by view, document, frame and app
inline constexpr UINT ID_TEST_NOT_VIEW = 40003;    // document, frame and app
inline constexpr UINT ID_TEST_FRAME_APP = 40004;   // frame and app
inline constexpr UINT ID_TEST_APP_ONLY = 40005;    // app only
inline constexpr UINT ID_TEST_THROW = 40006;       // the view's handler throws
inline constexpr UINT ID_TEST_BOX = 40007;         // the view shows a box

// What happened, in order, across all the test objects.
std::vector<std::string>& TestLog();

struct TestSwitches {
    bool failViewCreate = false;   // OnCreate returns -1
    bool throwInCreate = false;    // OnCreate throws a file exception
    bool throwInPaint = false;
    bool invalidateOnTick = false; // every tick asks for a paint
    DWORD busyMsInTick = 0;        // every tick takes this long
    bool boxOnTick = false;        // the next tick opens a box (once)
};
TestSwitches& Switches();

class CTestDoc : public CDocument {
    DECLARE_DYNCREATE(CTestDoc)
public:
    void Serialize(CArchive& ar) override;
    int m_nSerialized = 0;

protected:
    void OnEverywhere() { TestLog().push_back("doc"); }
    void OnNotView() { TestLog().push_back("doc"); }
    DECLARE_MESSAGE_MAP()
};

class CTestView : public CView {
    DECLARE_DYNCREATE(CTestView)
public:
    void OnDraw(CDC* pDC) override;
    int m_nPaints = 0;

protected:
    int OnCreate(LPCREATESTRUCT lpcs);
    void OnTimer(UINT nIDEvent);
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnViewOnly() { TestLog().push_back("view"); }
    void OnEverywhere() { TestLog().push_back("view"); }
    void OnThrow();
    void OnBox();
    DECLARE_MESSAGE_MAP()
};

class CTestFrame : public CFrameWnd {
    DECLARE_DYNCREATE(CTestFrame)
protected:
    void OnEverywhere() { TestLog().push_back("frame"); }
    void OnNotView() { TestLog().push_back("frame"); }
    void OnFrameApp() { TestLog().push_back("frame"); }
    DECLARE_MESSAGE_MAP()
};

class CTestApp : public CWinApp {
public:
    BOOL InitInstance() override;
    UINT GetPreviewPages() const { return m_nNumPreviewPages; }

protected:
    void OnEverywhere() { TestLog().push_back("app"); }
    void OnNotView() { TestLog().push_back("app"); }
    void OnFrameApp() { TestLog().push_back("app"); }
    void OnAppOnly() { TestLog().push_back("app"); }
    DECLARE_MESSAGE_MAP()
};

const Resources& TestResources();

// A started test program: backend, app, and the view once created.
struct TestProgram {
    HeadlessBackend backend{1000};
    CTestApp app;
    BOOL started = FALSE;
    explicit TestProgram(std::vector<std::string> args = {"test"});
    CTestView* View() const;
    CFrameWnd* Frame() const;
};
