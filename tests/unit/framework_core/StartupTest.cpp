// Start-up of a program on the framework: the normal start, a view that cannot be created,
// and a document named on the command line.

#include "TestApp.h"

#include "framework/FrameworkStrings.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

class Startup : public ::testing::Test {
protected:
    // The switches outlive a test, so a failure asked for in one would otherwise reach the
    // start-up of the next.
    void SetUp() override { Switches() = TestSwitches(); }
    void TearDown() override { Switches() = TestSwitches(); }
};

TEST_F(Startup, NormalStartShowsTheFrameWithItsTitleAndPaintsTheView) {
    TestProgram p;
    ASSERT_TRUE(p.started);
    WindowId frame = p.backend.FindWindow(WindowKind::Frame);
    EXPECT_TRUE(p.backend.IsVisible(frame));
    EXPECT_EQ(p.backend.GetCaption(frame), "Test title");
    EXPECT_EQ(p.app.m_pMainWnd, p.Frame());
    // Paints are handled by the loop, so the count is read only after the loop has run, here
    // without moving the clock.
    p.backend.RunFor(0);
    EXPECT_EQ(p.View()->m_nPaints, 1); // the initial update's full repaint
    EXPECT_TRUE(p.backend.Boxes().empty());
}

// Each flag is copied to one switch that CTestView::OnCreate reads: one makes it return -1, the
// other makes it throw a CFileException.
struct FailureCase {
    const char* name;
    bool returnMinusOne;
    bool throwFileError;
};

class StartupFailure : public Startup, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(StartupFailure, ViewThatCannotBeCreatedEndsStartupWithTheFrameworkMessageOnly) {
    // The switches have to be set before TestProgram is built, because its constructor already
    // runs the start-up that creates the view.
    Switches().failViewCreate = GetParam().returnMinusOne;
    Switches().throwInCreate = GetParam().throwFileError;
    TestProgram p;
    EXPECT_FALSE(p.started);
    // One box for both causes: the thrown file error does not bring up a message of its own
    // besides the general one.
    ASSERT_EQ(p.backend.Boxes().size(), 1u);
    const auto& box = p.backend.Boxes()[0];
    EXPECT_EQ(box.text, LoadFrameworkString(AFX_IDP_FAILED_TO_CREATE_DOC));
    // The type also holds other bits, such as the buttons, so only the icon part is compared.
    EXPECT_EQ(box.type & MB_ICONMASK, MB_ICONEXCLAMATION);
    EXPECT_EQ(box.caption, "radozu");
    EXPECT_EQ(p.backend.FindWindow(WindowKind::Frame), 0u); // never shown, already gone
    EXPECT_EQ(p.app.m_pMainWnd, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Causes, StartupFailure,
                         ::testing::Values(FailureCase{"MinusOne", true, false},
                                           FailureCase{"FileException", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Startup, FileNamedOnTheCommandLineIsOpenedButGivesTheSameProgram) {
    const std::filesystem::path dir = MakeTemporaryFolder("radozu-startup");
    std::string path = (dir / "some.doc").string();
    std::ofstream(path) << "anything";
    {
        TestProgram p({"test", path});
        ASSERT_TRUE(p.started);
        EXPECT_TRUE(p.backend.Boxes().empty());
        EXPECT_EQ(p.backend.GetCaption(p.backend.FindWindow(WindowKind::Frame)), "Test title");
        auto* doc = dynamic_cast<CTestDoc*>(p.View()->GetDocument());
        ASSERT_NE(doc, nullptr);
        // CTestDoc::Serialize only counts its calls, so 1 shows that the file was opened and
        // handed to the document once, whatever its content.
        EXPECT_EQ(doc->m_nSerialized, 1);
    }
    std::remove(path.c_str());
    std::filesystem::remove(dir);
}

TEST_F(Startup, FileOnTheCommandLineThatCannotBeOpenedShowsTheFileErrorAndEnds) {
    // The folder does not exist either, so the open fails; the box must name the path just as it
    // was given.
    const char* missing = "/tmp/radozu-no-such-dir/none.doc";
    TestProgram p({"test", missing});
    EXPECT_FALSE(p.started);
    ASSERT_EQ(p.backend.Boxes().size(), 1u);
    EXPECT_EQ(p.backend.Boxes()[0].text, FormatMessageText(AFX_IDP_FILE_NOT_FOUND, missing));
    EXPECT_EQ(p.backend.FindWindow(WindowKind::Frame), 0u);
}

TEST_F(Startup, SwitchesOnTheCommandLineAreIgnored) {
    // Neither argument may be taken for a document name: that would fail to open and show a box,
    // as in the test above.
    TestProgram p({"test", "-p", "-dde"});
    EXPECT_TRUE(p.started);
    EXPECT_TRUE(p.backend.Boxes().empty());
}

// The end of the run: ExitInstance is the program's last word, heard once, and its code wins.
class CCountingExitApp : public CWinApp {
public:
    CCountingExitApp() : CWinApp("counting") {}
    int ExitInstance() override {
        ++m_nExits;
        CWinApp::ExitInstance();
        // The base class's result is dropped, so the 3 that Run returns can only come from this
        // override.
        return 3;
    }
    int m_nExits = 0;
};

TEST_F(Startup, RunCallsExitInstanceOnceAndReturnsItsCode) {
    // The backend is declared before the app, so it is destroyed after it.
    HeadlessBackend backend{1000};
    CCountingExitApp app;
    ASSERT_TRUE(app.Start(backend, TestResources(), {"test"}));
    EXPECT_EQ(app.Run(), 3);
    EXPECT_EQ(app.m_nExits, 1);
}

} // namespace

namespace {

// A top-level frame gets the sunken client edge on top of what its class asks for; a frame made
// as a child does not.
TEST(FramePreCreate, TopLevelFrameGetsTheSunkenClientEdge) {
    // The using declaration makes PreCreateWindow public, so that the test can call it without
    // creating a window.
    struct Frame : CFrameWnd {
        using CFrameWnd::PreCreateWindow;
    };
    struct Case {
        DWORD style;
        DWORD exStyle;
        DWORD expected;
    };
    // The edge is added to the bits already there: 0 becomes WS_EX_CLIENTEDGE, and 0x100 keeps its
    // bit beside it. With WS_CHILD the extended style stays 0. The plain style must come back
    // unchanged in all three cases.
    for (const Case& c : {Case{WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX, 0, WS_EX_CLIENTEDGE},
                          Case{WS_SYSMENU, 0x100 /* WS_EX_WINDOWEDGE */, 0x100 | WS_EX_CLIENTEDGE},
                          Case{WS_CHILD | WS_VISIBLE, 0, 0}}) {
        Frame frame;
        CREATESTRUCT cs;
        cs.style = c.style;
        cs.dwExStyle = c.exStyle;
        EXPECT_TRUE(frame.PreCreateWindow(cs));
        EXPECT_EQ(cs.dwExStyle, c.expected) << std::hex << c.style;
        EXPECT_EQ(cs.style, c.style);
    }
}

} // namespace
