// The Qt backend on Qt's offscreen platform under a probe program that logs every message its
// view gets: the window system's order of mouse messages, key codes and flags, paints before
// ticks, the persistent surface, timers and paints inside a modal box while input is refused,
// the cursor's planes and the lock indicators.

#include "framework/CDocument.h"
#include "framework/CFrameWnd.h"
#include "framework/CStatusBar.h"
#include "framework/CView.h"
#include "framework/CWinApp.h"
#include "framework/Ids.h"
#include "framework/Runtime.h"
#include "framework/gdi/CDC.h"
#include "platform/qt/QtBackend.h"
#include "platform/qt/QtFrameWindow.h"
#include "platform/qt/QtKeyMap.h"
#include "platform/qt/QtResourceImages.h"
#include "platform/qt/QtViewWidget.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWindow>

#include <memory>
#include <string>
#include <vector>

// ------------------------------------------------------------------------- the probe program

constexpr UINT IDR_PROBE = 128;
// WM_COMMAND with this id reaches OnBox through the view's message map. The tests send it straight
// to the view, and the call returns only when the box has been answered.
constexpr UINT ID_PROBE_BOX = 40001;

// Holds nothing. It exists because the document template creates its document, frame and view from
// their runtime classes, which is also why all three probe classes carry the DYNCREATE macros.
class CProbeDoc : public CDocument {
    DECLARE_DYNCREATE(CProbeDoc)
};
IMPLEMENT_DYNCREATE(CProbeDoc, CDocument)

class CProbeView : public CView {
    DECLARE_DYNCREATE(CProbeView)
public:
    // Entries in order of arrival. init() empties the log after the first paint, so a test starts
    // with an empty log and compares what its own input caused.
    std::vector<std::string> m_log;
    bool m_bInvalidateOnTick = false;
    int m_nBusyMs = 0; // each tick takes this long, so that the next one is already due
    // Counts the paints since the view was created and also picks the column of the next mark:
    // with a count of 3, the latest mark is in column 2 and the next goes to column 3.
    int m_nPaints = 0;
    bool m_bBoxOnTick = false; // the next tick opens a box of its own (a verdict, say)

    // Logs the message first and only then passes it to the base class, which dispatches it to the
    // handlers. A handler may open a box and run a nested event loop, so logging afterwards would
    // put the outer message behind everything that arrived inside the box.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        switch (message) {
        case WM_LBUTTONDOWN:
            m_log.push_back("L down");
            break;
        case WM_LBUTTONUP:
            m_log.push_back("L up");
            break;
        case WM_LBUTTONDBLCLK:
            m_log.push_back("L dbl");
            break;
        case WM_RBUTTONDOWN:
            m_log.push_back("R down");
            break;
        case WM_RBUTTONUP:
            m_log.push_back("R up");
            break;
        case WM_RBUTTONDBLCLK:
            m_log.push_back("R dbl");
            break;
        case WM_KEYDOWN:
        case WM_KEYUP:
            // wParam is the virtual key code, and bit 30 of lParam tells whether the key was
            // already down before this message. A held keypad 6 thus logs "key down 102" and then
            // "key down 102 was down".
            m_log.push_back(std::string(message == WM_KEYDOWN ? "key down " : "key up ") +
                            std::to_string(wParam) + ((lParam >> 30) & 1 ? " was down" : ""));
            break;
        case WM_TIMER:
            m_log.push_back("tick");
            break;
        default:
            break;
        }
        return CView::WindowProc(message, wParam, lParam);
    }

    // Each paint marks one more pixel of the top row black: a paint without erasing keeps the
    // marks of the earlier ones, an erasing paint starts from a white surface.
    void OnDraw(CDC* pDC) override {
        m_log.push_back("paint");
        pDC->SetPixel(m_nPaints % 64, 0, RGB(0, 0, 0));
        ++m_nPaints;
    }

protected:
    // The three switches act in a fixed order: the box first, then the request for a paint, then
    // the delay. A tick that opens a box therefore asks for its paint only after that box is
    // closed.
    void OnTimer(UINT) {
        if (m_bBoxOnTick) {
            // Cleared before the box opens, because ticks go on while it is shown; with the flag
            // still set, the next of them would open yet another box.
            m_bBoxOnTick = false;
            MessageBox("inner box");
        }
        if (m_bInvalidateOnTick)
            InvalidateRect(nullptr, FALSE);
        // The sleep comes after the invalidation, so when the handler returns a paint is pending
        // and, with a delay longer than the timer's interval, the next tick is due as well. That
        // is the contest paintsComeBetweenTicks looks at.
        if (m_nBusyMs > 0)
            QThread::msleep(ulong(m_nBusyMs));
        Default();
    }
    void OnBox() { MessageBox("probe box"); }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CProbeView, CView)
BEGIN_MESSAGE_MAP(CProbeView, CView)
ON_WM_TIMER()
ON_COMMAND(ID_PROBE_BOX, OnBox)
END_MESSAGE_MAP()

class CProbeFrame : public CFrameWnd {
    DECLARE_DYNCREATE(CProbeFrame)
public:
    CStatusBar m_wndStatusBar;

protected:
    int OnCreate(LPCREATESTRUCT lpcs) {
        if (CFrameWnd::OnCreate(lpcs) == -1)
            return -1;
        // The position in this array is the pane index that lockIndicatorsFollowTheKeys uses: 0
        // the message pane, 1 Kana, 2 Caps Lock, 3 Num Lock, 4 Scroll Lock. Reordering the ids
        // means changing the numbers there, and SetIndicators takes the count 5 separately.
        static constexpr UINT indicators[] = {ID_SEPARATOR, ID_INDICATOR_KANA, ID_INDICATOR_CAPS,
                                              ID_INDICATOR_NUM, ID_INDICATOR_SCRL};
        if (!m_wndStatusBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, AFX_IDW_STATUS_BAR) ||
            !m_wndStatusBar.SetIndicators(indicators, 5))
            return -1;
        return 0;
    }
    BOOL PreCreateWindow(CREATESTRUCT& cs) override {
        // The mouse tests click at point (30, 40) of the view, and the paint marks use columns 0
        // to 63, so the window must stay large enough for both.
        cs.x = 100;
        cs.y = 50;
        cs.cx = 260;
        cs.cy = 400;
        cs.style = WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX;
        return CFrameWnd::PreCreateWindow(cs);
    }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CProbeFrame, CFrameWnd)
BEGIN_MESSAGE_MAP(CProbeFrame, CFrameWnd)
ON_WM_CREATE()
END_MESSAGE_MAP()

class CProbeApp : public CWinApp {
public:
    BOOL InitInstance() override {
        // One template ties the three probe classes together. The command line holds only the
        // program name, so the shell command below opens a new document, and with it the frame and
        // the view that the tests look up.
        AddDocTemplate(new CSingleDocTemplate(IDR_PROBE, RUNTIME_CLASS(CProbeDoc),
                                              RUNTIME_CLASS(CProbeFrame),
                                              RUNTIME_CLASS(CProbeView)));
        CCommandLineInfo info;
        ParseCommandLine(info);
        return ProcessShellCommand(info);
    }
};

// Both objects are static, so the returned reference stays valid across the applications that
// init() creates one after another. The application title "probe" is also the title expected on
// the message box.
const Resources& ProbeResources() {
    static constexpr StringResource strings[] = {
        {IDR_PROBE, "Probe\n\nProbe"}, {AFX_IDS_APP_TITLE, "probe"}, {AFX_IDS_IDLEMESSAGE, "Ready"},
        {ID_INDICATOR_KANA, "KANA"},   {ID_INDICATOR_CAPS, "CAP"},   {ID_INDICATOR_NUM, "NUM"},
        {ID_INDICATOR_SCRL, "SCRL"},
    };
    static const Resources resources = {strings, {}, {}, {}, {}, {}};
    return resources;
}

// ------------------------------------------------------------------------- the tests

class BackendTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls init() before and cleanup() after each test function, and once per data row,
    // so every row runs against a fresh backend and application.
    void init();
    void cleanup();

    // Must stay the first test: Qt Test runs the slots in the order of their declaration, and a
    // plug-in loaded by an earlier test would remain in the process and fail this one.
    void startingLoadsNoImagePlugin();
    void virtualKeys_data();
    void virtualKeys();
    void keyMessagesCarryTheKeyState();
    void mouseMessagesInTheWindowSystemOrder_data();
    void mouseMessagesInTheWindowSystemOrder();
    void surfacePersistsBetweenPaints();
    void paintsComeBetweenTicks_data();
    void paintsComeBetweenTicks();
    void boxKeepsTimersAndPaintsAndRefusesInput();
    void minimisedWindowGetsNoPaints();
    void nestedBoxGivesTheKeyboardBackToTheOuterBox();
    void cursorPlanes();
    void iconPicturesAreTheResources();
    void iconUpToASizeOffersOnlyTheSmallerImages();
    void lockIndicatorsFollowTheKeys();

private:
    // Looks the window up again on each call instead of keeping a pointer, since init() and
    // cleanup() replace the view for every test. The result is null when the window found is not a
    // CProbeView.
    CProbeView* View() const {
        return dynamic_cast<CProbeView*>(
            m_backend->GetWnd(m_backend->FindWindow(WindowKind::View)));
    }
    QtViewWidget* ViewWidget() const {
        return m_backend->GetViewWidget(m_backend->FindWindow(WindowKind::View));
    }
    QtFrameWindow* FrameWidget() const {
        return m_backend->GetFrameWindow(m_backend->FindWindow(WindowKind::Frame));
    }
    // Mouse events are sent to the top-level window, so a point of the view must be given in the
    // frame's coordinates. If the view began 20 pixels below the frame's top at its left edge,
    // (30, 40) would become (30, 60).
    QPoint InView(QPoint at) const { return ViewWidget()->mapTo(FrameWidget(), at); }

    // Declared before m_app, which is started with a reference to it: members are destroyed in
    // reverse order, so the application goes first even without cleanup().
    std::unique_ptr<QtBackend> m_backend;
    std::unique_ptr<CProbeApp> m_app;
};

// The steps depend on each other: the window must be exposed before it can paint and active before
// it can take keys. The log is cleared only after the first paint, which would otherwise turn up
// among a test's own entries.
void BackendTest::init() {
    m_backend = std::make_unique<QtBackend>();
    m_app = std::make_unique<CProbeApp>();
    QVERIFY(m_app->Start(*m_backend, ProbeResources(), {"probe"}));
    QVERIFY(QTest::qWaitForWindowExposed(FrameWidget()));
    FrameWidget()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(FrameWidget()));
    QTRY_VERIFY(View()->m_nPaints > 0);
    View()->m_log.clear();
}

// Takes things down in the reverse order of init(): documents and their windows while application
// and backend still exist, then the application, then the backend it runs on.
void BackendTest::cleanup() {
    m_app->CloseAllDocuments();
    m_app.reset();
    m_backend.reset();
    // Carries out pending deleteLater() calls now, so that no widget of this test is still there
    // when the next init() builds its windows.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The first test of the process, so nothing else has shown an image yet: neither the start (a
// menu bar asks for its icons at once) nor a plain box (whose OK button some desktops give an
// icon) loads an image-format plug-in. The loaded libraries are read from /proc, which only
// Linux has.
void BackendTest::startingLoadsNoImagePlugin() {
    QVERIFY(FrameWidget()->menuBar() != nullptr);
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        QSKIP("no /proc/self/maps here");
    QVERIFY2(!maps.readAll().contains("/imageformats/"), "the start loaded an image-format plug-in");
    bool boxSeen = false;
    QTimer watcher;
    watcher.setInterval(5);
    // The command sent below does not return while the box is open, so the box has to be examined
    // and answered from inside its own event loop. This timer does that; boxSeen limits it to one
    // pass and proves afterwards that a box did appear.
    connect(&watcher, &QTimer::timeout, this, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible() || boxSeen)
            return;
        boxSeen = true;
        QVERIFY(box->button(QMessageBox::Ok)->icon().isNull());
        box->button(QMessageBox::Ok)->click();
    });
    watcher.start();
    {
        AfxAppScope scope(m_app.get());
        View()->SendMessage(WM_COMMAND, ID_PROBE_BOX);
    }
    watcher.stop();
    QVERIFY(boxSeen);
    // The file is opened anew so that the second read starts at the top and lists the libraries
    // mapped now, after the box.
    maps.close();
    QVERIFY(maps.open(QIODevice::ReadOnly));
    QVERIFY2(!maps.readAll().contains("/imageformats/"), "a box loaded an image-format plug-in");
}

void BackendTest::virtualKeys_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<uint>("keySym"); // 0: an event without native codes, as tests make them
    QTest::addColumn<uint>("expected");
    const int none = Qt::NoModifier;
    const int keypad = Qt::KeypadModifier;
    // The expected values are virtual key codes: letters and top-row digits have their upper-case
    // ASCII codes (F is 70, 6 is 54), while keypad digits count from 96, so keypad 6 is 96 + 6 =
    // 102.
    QTest::newRow("F") << int(Qt::Key_F) << none << 0u << 70u;
    QTest::newRow("f with Ctrl") << int(Qt::Key_F) << int(Qt::ControlModifier) << 0x66u << 70u;
    QTest::newRow("J") << int(Qt::Key_J) << none << 0x6au << 74u;
    QTest::newRow("keypad 6") << int(Qt::Key_6) << keypad << 0u << 102u;
    QTest::newRow("keypad 6, X keysym") << int(Qt::Key_6) << keypad << 0xffb6u << 102u;
    QTest::newRow("keypad *") << int(Qt::Key_Asterisk) << keypad << 0u << 106u;
    QTest::newRow("keypad *, X keysym") << int(Qt::Key_Asterisk) << keypad << 0xffaau << 106u;
    QTest::newRow("top-row 6") << int(Qt::Key_6) << none << 0x36u << 54u;
    // Without the keypad modifier an asterisk stands for the key that typed it, the top-row 8
    // (56), and not for the keypad's multiply key (106) of the rows above.
    QTest::newRow("Shift+8 asterisk")
        << int(Qt::Key_Asterisk) << int(Qt::ShiftModifier) << 0x2au << 56u;
    // With Num Lock off, Qt reports the keypad's 6 as the right arrow with the keypad modifier;
    // the code expected is the arrow's, 0x27, not 102.
    QTest::newRow("keypad 6 without Num Lock") << int(Qt::Key_Right) << keypad << 0xff98u << 0x27u;
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << keypad << 0xff8du << 0x0Du;
    QTest::newRow("Escape") << int(Qt::Key_Escape) << none << 0u << 0x1Bu;
    QTest::newRow("F1") << int(Qt::Key_F1) << none << 0u << 0x70u;
    QTest::newRow("a key without a code") << int(Qt::Key_LaunchMail) << none << 0u << 0u;
}

void BackendTest::virtualKeys() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(uint, keySym);
    QFETCH(uint, expected);
    QCOMPARE(MapKeyToVirtualKey(KeyStroke{key, Qt::KeyboardModifiers(modifiers), keySym}),
             UINT(expected));
}

void BackendTest::keyMessagesCarryTheKeyState() {
    QTest::keyPress(ViewWidget(), Qt::Key_6, Qt::KeypadModifier);
    // QTest::keyPress makes no auto-repeat events, so the repeated press and release are built by
    // hand, with true as the auto-repeat flag.
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_6, Qt::KeypadModifier, QStringLiteral("6"), true);
    QApplication::sendEvent(ViewWidget(), &repeat);
    QKeyEvent repeatUp(QEvent::KeyRelease, Qt::Key_6, Qt::KeypadModifier, QStringLiteral("6"),
                       true);
    QApplication::sendEvent(ViewWidget(), &repeatUp);
    QTest::keyRelease(ViewWidget(), Qt::Key_6, Qt::KeypadModifier);
    // Alt combinations are the menu's.
    QTest::keyClick(ViewWidget(), Qt::Key_F, Qt::AltModifier);
    // Four keypad events leave three entries: the auto-repeat release is dropped, because a held
    // key sends only further key-down messages until it is really let go. The Alt+F click leaves
    // none. The comparison is exact, so a stray paint would fail it too.
    const std::vector<std::string> expected = {"key down 102", "key down 102 was down",
                                               "key up 102 was down"};
    QCOMPARE(View()->m_log, expected);
}

void BackendTest::mouseMessagesInTheWindowSystemOrder_data() {
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("name");
    QTest::newRow("left") << int(Qt::LeftButton) << QStringLiteral("L");
    QTest::newRow("right") << int(Qt::RightButton) << QStringLiteral("R");
}

void BackendTest::mouseMessagesInTheWindowSystemOrder() {
    QFETCH(int, button);
    QFETCH(QString, name);
    QWindow* window = FrameWidget()->windowHandle();
    // Gives press, release, press, release, where the second press arrives as the double-click
    // message in place of a second "down". The next press waits 1000 ms, long enough not to be
    // joined to this pair, and so logs "down" again.
    QTest::mouseDClick(window, Qt::MouseButton(button), {}, InView(QPoint(30, 40)));
    // A press in the view released over the status bar: the release is not the view's.
    QTest::mousePress(window, Qt::MouseButton(button), {}, InView(QPoint(30, 40)), 1000);
    QPoint outside = FrameWidget()->statusBar()->mapTo(FrameWidget(), QPoint(4, 4));
    QTest::mouseMove(window, outside);
    QTest::mouseRelease(window, Qt::MouseButton(button), {}, outside);
    std::vector<std::string> log;
    // Paints may fall anywhere between the mouse messages, so they are left out and only the order
    // of the mouse entries is compared.
    for (const std::string& entry : View()->m_log)
        if (entry != "paint")
            log.push_back(entry);
    const std::string b = name.toStdString();
    const std::vector<std::string> expected = {b + " down", b + " up", b + " dbl", b + " up",
                                               b + " down"};
    QCOMPARE(log, expected);
}

void BackendTest::surfacePersistsBetweenPaints() {
    QtViewWidget* view = ViewWidget();
    // With a count of n, the latest mark is in column (n - 1) % 64. For n = 1, column 0 is black;
    // the paint without erasing adds column 1; the erasing paint then leaves only column 2 black,
    // so column 1 must have turned white.
    int before = View()->m_nPaints;
    AfxAppScope scope(m_app.get());
    View()->InvalidateRect(nullptr, FALSE);
    QTRY_COMPARE(View()->m_nPaints, before + 1);
    // Both marks are there: the earlier paint's and this one's.
    QCOMPARE(view->GetSurface().GetPixel((before - 1) % 64, 0), RGB(0, 0, 0));
    QCOMPARE(view->GetSurface().GetPixel(before % 64, 0), RGB(0, 0, 0));
    View()->Invalidate(TRUE);
    QTRY_COMPARE(View()->m_nPaints, before + 2);
    QCOMPARE(view->GetSurface().GetPixel(before % 64, 0), RGB(255, 255, 255));
    QCOMPARE(view->GetSurface().GetPixel((before + 1) % 64, 0), RGB(0, 0, 0));
    // What is shown is the surface, pixel for pixel.
    QImage shown = view->grab().toImage();
    // The mask drops the alpha byte that QImage::pixel() returns in the top eight bits, leaving
    // only the colour to compare.
    QCOMPARE(shown.pixel((before + 1) % 64, 0) & 0xFFFFFF, 0u);
    QCOMPARE(shown.pixel(before % 64, 0) & 0xFFFFFF, 0xFFFFFFu);
    QCOMPARE(view->GetSurface().Width(), view->width());
}

void BackendTest::paintsComeBetweenTicks_data() {
    QTest::addColumn<int>("busyMs");
    QTest::newRow("idle loop") << 0;
    // The timer's interval is 5 ms and each tick takes 8 ms, so the next tick is already due when
    // the handler returns. In the row above, the loop has idle time between ticks in which to
    // paint.
    QTest::newRow("ticks late") << 8;
}

void BackendTest::paintsComeBetweenTicks() {
    QFETCH(int, busyMs);
    View()->m_nBusyMs = busyMs;
    View()->m_bInvalidateOnTick = true;
    {
        AfxAppScope scope(m_app.get());
        View()->SetTimer(1, 5);
    }
    QTRY_VERIFY_WITH_TIMEOUT(std::count(View()->m_log.begin(), View()->m_log.end(), "tick") >= 20,
                             10000);
    {
        AfxAppScope scope(m_app.get());
        View()->KillTimer(1);
    }
    // Every tick asked for a paint, and got it before the next tick.
    const auto& log = View()->m_log;
    // Two neighbouring tick entries mean that a tick overtook the paint asked for by the one
    // before it. The message gives the index of the second.
    for (std::size_t i = 1; i < log.size(); ++i)
        QVERIFY2(!(log[i] == "tick" && log[i - 1] == "tick"), qPrintable(QString::number(i)));
    // No events are processed between the end of the wait and this line, so the paint of the last
    // tick must have arrived before the wait returned.
    QCOMPARE(log.back(), std::string("paint"));
}

void BackendTest::boxKeepsTimersAndPaintsAndRefusesInput() {
    View()->m_bInvalidateOnTick = true;
    {
        AfxAppScope scope(m_app.get());
        View()->SetTimer(1, 10);
    }
    int ticksWhileOpen = 0;
    int paintsWhileOpen = 0;
    bool seen = false;
    QTimer watcher;
    watcher.setInterval(5);
    // Runs inside the box's event loop, while the SendMessage call below is still waiting.
    // Counting starts from a cleared log and a remembered paint count, so only what happens with
    // the box open is measured.
    connect(&watcher, &QTimer::timeout, this, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || seen)
            return;
        seen = true;
        QCOMPARE(box->windowTitle(), QStringLiteral("probe"));
        QCOMPARE(m_backend->GetModalDepth(), 1);
        View()->m_log.clear();
        int paints = View()->m_nPaints;
        // The player clicks and types into the main window: nothing arrives.
        QWindow* window = FrameWidget()->windowHandle();
        QTest::mouseClick(window, Qt::LeftButton, {}, InView(QPoint(30, 40)));
        QTest::keyClick(window, Qt::Key_F);
        QTest::qWait(200);
        ticksWhileOpen = int(std::count(View()->m_log.begin(), View()->m_log.end(), "tick"));
        paintsWhileOpen = View()->m_nPaints - paints;
        QCOMPARE(std::count(View()->m_log.begin(), View()->m_log.end(), "L down"), 0);
        QCOMPARE(std::count(View()->m_log.begin(), View()->m_log.end(), "key down 70"), 0);
        box->button(QMessageBox::Ok)->click();
    });
    watcher.start();
    {
        AfxAppScope scope(m_app.get());
        View()->SendMessage(WM_COMMAND, ID_PROBE_BOX);
    }
    watcher.stop();
    {
        AfxAppScope scope(m_app.get());
        View()->KillTimer(1);
    }
    QVERIFY(seen);
    // In 200 ms a 10 ms timer can tick about 20 times; asking for 5 leaves room for a slow
    // machine. The paints may be one short of the ticks, since the last tick's paint can still be
    // pending when the counts are taken.
    QVERIFY2(ticksWhileOpen >= 5, qPrintable(QString::number(ticksWhileOpen)));
    QVERIFY2(paintsWhileOpen >= ticksWhileOpen - 1, qPrintable(QString::number(paintsWhileOpen)));
    QCOMPARE(m_backend->GetModalDepth(), 0);
}

// A tick opens a second box over the first (a verdict over the rules, say). When the player has
// answered it from the keyboard, the keyboard is the first box's again, not the main window's,
// which that box still blocks.
void BackendTest::nestedBoxGivesTheKeyboardBackToTheOuterBox() {
    {
        AfxAppScope scope(m_app.get());
        View()->SetTimer(1, 10);
    }
    // A QPointer turns null when its box is destroyed, so the watcher can still ask afterwards
    // whether the outer box is gone.
    QPointer<QMessageBox> outer;
    QString innerText;
    QString activeAfterInner;
    bool outerClosedByKey = false;
    QTimer watcher;
    watcher.setInterval(5);
    // The watcher goes through three stages, told apart by the variables above: the first box seen
    // is stored as the outer one and a second is requested from the next tick; the second is
    // answered with Return; then, with the outer box modal again, the keyboard is tried.
    connect(&watcher, &QTimer::timeout, this, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible())
            return;
        if (outer == nullptr) {
            outer = box;
            View()->m_bBoxOnTick = true;
        } else if (box != outer && innerText.isEmpty()) {
            innerText = box->text();
            QCOMPARE(m_backend->GetModalDepth(), 2);
            if (!QTest::qWaitForWindowActive(box, 1000))
                qWarning("the inner box did not get the keyboard");
            QTest::keyClick(box, Qt::Key_Return);
        } else if (box == outer && !innerText.isEmpty() && activeAfterInner.isEmpty()) {
            QTest::qWait(50);
            // Return goes to whichever window Qt holds active, not to the outer box directly, so
            // the box closes only if it really got the keyboard back. If it did not, its button is
            // clicked so that the waiting SendMessage can return, and the name kept here appears
            // in the failure message.
            QWidget* active = QApplication::activeWindow();
            activeAfterInner = active != nullptr ? active->objectName() : QStringLiteral("none");
            if (active != nullptr)
                QTest::keyClick(active, Qt::Key_Return);
            QTest::qWait(50);
            outerClosedByKey = outer == nullptr || !outer->isVisible();
            if (!outerClosedByKey)
                outer->button(QMessageBox::Ok)->click();
        }
    });
    watcher.start();
    {
        AfxAppScope scope(m_app.get());
        View()->SendMessage(WM_COMMAND, ID_PROBE_BOX);
    }
    watcher.stop();
    {
        AfxAppScope scope(m_app.get());
        View()->KillTimer(1);
    }
    QCOMPARE(innerText, QStringLiteral("inner box"));
    QVERIFY2(outerClosedByKey, qPrintable(QStringLiteral("active: ") + activeAfterInner));
    QCOMPARE(m_backend->GetModalDepth(), 0);
    // Both boxes answered, the main window has the keyboard again.
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(FrameWidget()));
}

void BackendTest::minimisedWindowGetsNoPaints() {
    View()->m_bInvalidateOnTick = true;
    {
        AfxAppScope scope(m_app.get());
        View()->SetTimer(1, 10);
    }
    FrameWidget()->showMinimized();
    QTRY_VERIFY(FrameWidget()->isMinimized());
    QCOMPARE(m_backend->IsMinimized(m_backend->FindWindow(WindowKind::View)), true);
    // Taken once the window is minimised, so that paints from before do not count. In the 150 ms
    // that follow, a 10 ms timer has time for about 15 ticks, of which at least 5 must arrive.
    int paints = View()->m_nPaints;
    View()->m_log.clear();
    QTest::qWait(150);
    // The ticks go on; the paints they ask for wait.
    QVERIFY(std::count(View()->m_log.begin(), View()->m_log.end(), "tick") >= 5);
    QCOMPARE(View()->m_nPaints, paints);
    // The view stays marked invalid while minimised, and that mark brings the paint after
    // showNormal() below.
    QVERIFY(ViewWidget()->IsInvalid());
    FrameWidget()->showNormal();
    QTRY_VERIFY(View()->m_nPaints > paints);
    AfxAppScope scope(m_app.get());
    View()->KillTimer(1);
}

void BackendTest::cursorPlanes() {
    static constexpr const char* rows[] = {"WB", "I."};
    const CursorResource cursor{141, 2, 2, 0, 0, rows};
    CursorPlanes planes = CreateCursorPlanes(cursor);
    QImage bitmap = planes.bitmap.toImage().convertToFormat(QImage::Format_RGB32);
    QImage mask = planes.mask.toImage().convertToFormat(QImage::Format_RGB32);
    // A set bit of a QBitmap is drawn in black and a clear one in white, so after the conversion
    // to RGB a dark pixel means a set bit.
    auto set = [](const QImage& image, int x, int y) { return qGray(image.pixel(x, y)) < 128; };
    // White: mask only; black: both; invert: bitmap only; transparent: neither.
    QCOMPARE(set(bitmap, 0, 0), false);
    QCOMPARE(set(mask, 0, 0), true);
    QCOMPARE(set(bitmap, 1, 0), true);
    QCOMPARE(set(mask, 1, 0), true);
    QCOMPARE(set(bitmap, 0, 1), true);
    QCOMPARE(set(mask, 0, 1), false);
    QCOMPARE(set(bitmap, 1, 1), false);
    QCOMPARE(set(mask, 1, 1), false);
}

// The icon makes its pictures from the resource when asked: every size and look is the picture
// an icon holding the resource's images as pixmaps gives (each of the resource's own sizes is
// its image; sizes between, above and below them come from the nearest image).
void BackendTest::iconPicturesAreTheResources() {
    static constexpr std::uint32_t small[] = {0xffff0000, 0x8000ff00, 0x000000ff, 0xffffffff};
    std::uint32_t large[16];
    // Pixel i gets i * 15 in each colour byte, at most 225, so nothing carries into the next byte,
    // and every third one gets full red on top: pixel 3 is 0xffff2d2d, pixel 4 is 0xff3c3c3c.
    // Pixel 5 is then replaced by a partly transparent one.
    for (std::uint32_t i = 0; i < 16; ++i)
        large[i] = 0xff000000 | (i * 0x0f0f0f) | (i % 3 == 0 ? 0x00ff0000 : 0);
    large[5] = 0x40102030;
    const IconImage images[] = {{4, 4, large}, {2, 2, small}};
    const IconResource resource{128, images};
    QIcon held;
    for (const IconImage& image : images)
        held.addPixmap(QPixmap::fromImage(CreateIconImage(image)));
    const QIcon made = CreateIcon(resource);
    QCOMPARE(made.availableSizes(), QList<QSize>({QSize(4, 4), QSize(2, 2)}));
    for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Selected}) {
        // With images of 2 and 4 pixels, the sizes 1 to 6 cover below, equal, between and above.
        for (int size = 1; size <= 6; ++size) {
            const QString where = QStringLiteral("mode %1, size %2").arg(int(mode)).arg(size);
            QCOMPARE(made.actualSize(QSize(size, size), mode), held.actualSize(QSize(size, size), mode));
            QVERIFY2(made.pixmap(size, mode).toImage() == held.pixmap(size, mode).toImage(),
                     qPrintable(where));
        }
    }
    // A check against a fixed colour: both icons above get their pixels from the same resource
    // images, so they could agree and still both be wrong.
    QCOMPARE(made.pixmap(2).toImage().convertToFormat(QImage::Format_ARGB32).pixel(0, 0),
             QRgb(0xffff0000));
}

// The window's icon offers only the images up to its largest size (the window system and every
// box get copies of each size offered); a larger request gets the largest of them, and a limit
// below every image leaves them all.
void BackendTest::iconUpToASizeOffersOnlyTheSmallerImages() {
    std::uint32_t large[16] = {};
    std::uint32_t middle[9] = {};
    static constexpr std::uint32_t small[] = {0xffff0000, 0xff00ff00, 0xff0000ff, 0xffffffff};
    for (std::uint32_t& pixel : large)
        pixel = 0xff00ff00;
    for (std::uint32_t& pixel : middle)
        pixel = 0xff0000ff;
    const IconImage images[] = {{4, 4, large}, {2, 2, small}, {3, 3, middle}};
    const IconResource resource{128, images};
    // A limit of 3 drops the 4 x 4 image and keeps the other two in the resource's order, 2 before
    // 3.
    const QIcon limited = CreateIcon(resource, 3);
    QCOMPARE(limited.availableSizes(), QList<QSize>({QSize(2, 2), QSize(3, 3)}));
    QCOMPARE(limited.actualSize(QSize(4, 4)), QSize(3, 3));
    const auto argb = [](const QPixmap& pixmap) {
        return pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    };
    // QImage equality includes the size, so asking for 4 must give the 3 x 3 picture itself, not
    // an enlarged copy.
    QCOMPARE(argb(limited.pixmap(4)), CreateIconImage(images[2]));
    QCOMPARE(argb(limited.pixmap(2)), CreateIconImage(images[1]));
    // The limit of 1 is below the smallest image, 2 x 2, so the sizes offered are the same three
    // as without a limit.
    QCOMPARE(CreateIcon(resource, 1).availableSizes(), CreateIcon(resource).availableSizes());
    QCOMPARE(CreateIcon(resource).availableSizes().size(), 3);
}

void BackendTest::lockIndicatorsFollowTheKeys() {
    QtFrameWindow* frame = FrameWidget();
    QCOMPARE(frame->GetPaneCount(), 5);
    QCOMPARE(frame->GetPaneText(4), QString());
    // A click is one press and one release and must switch the indicator once; the second click
    // further down switches it off again.
    QTest::keyClick(ViewWidget(), Qt::Key_ScrollLock);
    QTRY_COMPARE(frame->GetPaneText(4), QStringLiteral("SCRL"));
    QKeyEvent kanaDown(QEvent::KeyPress, Qt::Key_Kana_Lock, Qt::NoModifier);
    QApplication::sendEvent(ViewWidget(), &kanaDown);
    QKeyEvent kanaUp(QEvent::KeyRelease, Qt::Key_Kana_Lock, Qt::NoModifier);
    QApplication::sendEvent(ViewWidget(), &kanaUp);
    QTRY_COMPARE(frame->GetPaneText(1), QStringLiteral("KANA"));
    QTest::keyClick(ViewWidget(), Qt::Key_ScrollLock);
    QTRY_COMPARE(frame->GetPaneText(4), QString());
    // Without an X server Caps Lock and Num Lock cannot be known: blank (Scroll Lock and Kana
    // follow their keys there).
    QCOMPARE(frame->GetPaneText(2), QString());
    QCOMPARE(frame->GetPaneText(3), QString());
    // Each indicator pane is as wide as its text, whether shown or not.
    QVERIFY(frame->findChild<QWidget*>(QStringLiteral("pane4"))->width() >=
            frame->fontMetrics().horizontalAdvance(QStringLiteral("SCRL")));
}

// Creates the one QApplication that all tests share; only the backend and the probe application
// are made anew for each test.
QTEST_MAIN(BackendTest)
#include "BackendTest.moc"
