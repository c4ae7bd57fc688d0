// The desktop program on Qt's offscreen platform: the real shell, game and resources on the Qt
// backend, driven through the widgets the player would use (menu actions, shortcuts, mouse and
// keys on the view, the boxes and the name dialog).

#include "app/AppResources.h"
#include "app/CTobrell01App.h"
#include "app/Images.h"
#include "app/ResourceIds.h"
#include "framework/CFrameWnd.h"
#include "framework/Ids.h"
#include "framework/Runtime.h"
#include "game/CNameEntryDlg.h"
#include "game/CTobrell01View.h"
#include "platform/qt/QtBackend.h"
#include "platform/qt/QtDialogHost.h"
#include "platform/qt/QtFrameWindow.h"
#include "platform/qt/QtText.h"
#include "platform/qt/QtViewWidget.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QSizeGrip>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <memory>
#include <vector>

namespace {

// What a modal window showed when it was answered.
struct ModalRecord {
    QString kind; // "box" or the dialog's object name ("dialog100", "dialog142")
    QString caption;
    // Poll fills this and icon for a message box alone; for a dialog the text stays empty and the
    // icon stays NoIcon.
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
};

// Runs action; each modal window that opens meanwhile is recorded and handed to answer, which
// must close it (by default: OK for a box, Enter for a dialog).
class ModalAnswerer {
public:
    using Answer = std::function<void(QWidget*)>;

    // The action usually blocks inside the modal window's own event loop. The watcher timer keeps
    // firing in that loop, so Poll gets to see the window and close it, which lets the action
    // return. An action that opens no window and runs no event loop returns before the timer can
    // fire, and the result is then an empty list.
    std::vector<ModalRecord> Run(const std::function<void()>& action, Answer answer = {}) {
        m_records.clear();
        // An empty std::function tests as false, so a caller that passes no answer gets
        // AnswerDefault.
        m_answer = answer ? answer : Answer(&ModalAnswerer::AnswerDefault);
        QTimer watcher;
        watcher.setInterval(5);
        QObject::connect(&watcher, &QTimer::timeout, [this] { Poll(); });
        watcher.start();
        action();
        watcher.stop();
        return m_records;
    }

    // A box answered this way must have an OK button, since button() returns null for one that is
    // missing. A dialog gets Enter as a key event on the dialog itself, not on a particular
    // control.
    static void AnswerDefault(QWidget* modal) {
        if (auto* box = qobject_cast<QMessageBox*>(modal))
            box->button(QMessageBox::Ok)->click();
        else
            QTest::keyClick(modal, Qt::Key_Return);
    }

private:
    // Called every 5 ms while an action runs its event loop. It acts on the active modal window,
    // so windows that open one after another during the same action each get a record, in the
    // order in which they were answered.
    void Poll() {
        QWidget* modal = QApplication::activeModalWidget();
        // The answer may itself process events, which can fire the timer again before the window
        // has closed. Without m_busy the same window would then be recorded and answered twice. A
        // window that is not visible yet is left for a later tick.
        if (modal == nullptr || !modal->isVisible() || m_busy)
            return;
        ModalRecord record;
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            record = {QStringLiteral("box"), box->windowTitle(), box->text(), box->icon()};
        } else {
            record.kind = modal->objectName();
            record.caption = modal->windowTitle();
        }
        // The record is stored before the answer runs, because the answer closes the window and
        // its texts may not be readable afterwards.
        m_records.push_back(record);
        m_busy = true;
        m_answer(modal);
        m_busy = false;
    }

    std::vector<ModalRecord> m_records;
    Answer m_answer;
    bool m_busy = false;
};

// Decodes a cp932 resource string to a QString, so that it can be compared with what the widgets
// show.
QString Text(const char* cp932) {
    return DecodeText(CString(cp932));
}

} // namespace

// QtTest runs init and cleanup around each test function and, for the data-driven ones, around
// each row. Every row therefore starts with a newly started program: idle, arrows off, with no
// windows left from the row before.
class ProgramTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void windowSizeAndFlags();
    void commandsReachTheirHandlers_data();
    void commandsReachTheirHandlers();
    void startDuringAGameRestartsIt();
    void arrowChecksFollowTheCommandsOnly();
    void statusPrompts_data();
    void statusPrompts();
    void statusPromptsReadableAtTheDefaultSize_data();
    void statusPromptsReadableAtTheDefaultSize();
    void keyboardGoesBackToTheViewAfterTheMenu_data();
    void keyboardGoesBackToTheViewAfterTheMenu();
    void leftDoubleClickStartsAGameRightDoesNot_data();
    void leftDoubleClickStartsAGameRightDoesNot();
    void flagKeysHoldTheFlags_data();
    void flagKeysHoldTheFlags();
    void autoRepeatDoesNotRaiseAgain();
    void releaseOutsideTheViewKeepsTheFlag();
    void gameCursorOverTheView();
    void boxesShowTheirTexts_data();
    void boxesShowTheirTexts();
    void nameFieldLimit_data();
    void nameFieldLimit();
    void nameDialogKeys_data();
    void nameDialogKeys();
    void missingSpriteSheetShowsOnlyTheFailureBox();

private:
    // StartProgram and StopProgram are separate from init and cleanup because some tests restart
    // the program in the middle, to see what a new run begins with.
    void StartProgram();
    void StopProgram();
    // Starts a game through the menu and closes its prompt; the game's timer is then stopped
    // so that no deadline interferes with what the test does.
    void StartQuietGame();
    // These four accessors look the window up by its kind at every call. A pointer they return
    // must not be kept across StopProgram, which destroys the windows; after a restart the same
    // call finds the new ones.
    CTobrell01View* View() const;
    CFrameWnd* Frame() const;
    QtFrameWindow* FrameWidget() const;
    QtViewWidget* ViewWidget() const;
    QAction* Action(UINT commandId) const { return FrameWidget()->FindAction(commandId); }
    QPoint InView(QPoint at) const { return ViewWidget()->mapTo(FrameWidget(), at); }

    // The program runs with this as its current directory, so the files it reads and writes by
    // bare name stay out of the source and build trees. QTemporaryDir deletes it at the end.
    QTemporaryDir m_dir;
    QString m_oldDir;
    // Declared before m_app so that, members being destroyed in reverse order, the app goes before
    // the backend it was started on. StopProgram keeps the same order.
    std::unique_ptr<QtBackend> m_backend;
    std::unique_ptr<CTobrell01App> m_app;
    ModalAnswerer m_modals;
};

// Runs once, before the first init. It has an external tool write the sprite sheet into the
// temporary directory, then makes that directory current. If a check here fails, QtTest runs none
// of the tests.
void ProgramTest::initTestCase() {
    QVERIFY(m_dir.isValid());
    QProcess make;
    make.start(QStringLiteral(RADOZU_MAKE_SPRITES),
               {m_dir.filePath(QStringLiteral("KELDOVAR.DIB"))});
    // Waits up to 60 seconds; a tool that could not be started also makes this false. A tool that
    // ran and failed still counts as finished, which is why the exit code is checked separately.
    QVERIFY(make.waitForFinished(60000));
    QCOMPARE(make.exitCode(), 0);
    m_oldDir = QDir::currentPath();
    // Start is given no path to the sprite sheet, only the program name, so the sheet is found
    // through the current directory.
    QVERIFY(QDir::setCurrent(m_dir.path()));
}

void ProgramTest::init() {
    StartProgram();
}

// Runs after a failed test too. The file is removed once the program is gone, so what one row
// leaves behind is not read by the next.
void ProgramTest::cleanup() {
    StopProgram();
    QFile::remove(m_dir.filePath(QStringLiteral("KELDOVAR.dat")));
}

void ProgramTest::StartProgram() {
    m_backend = std::make_unique<QtBackend>();
    m_app = std::make_unique<CTobrell01App>();
    BOOL started = FALSE;
    // Start runs under the answerer although no box is expected: if a failure box did open, it
    // would be closed and recorded and the check below would report it, instead of the test
    // hanging in the box's event loop.
    auto records =
        m_modals.Run([&] { started = m_app->Start(*m_backend, GetAppResources(), {"radozu"}); });
    QVERIFY(started);
    QVERIFY(records.empty());
    // Focus and the key events that go through the window need a window that is exposed and
    // active, and both states arrive through the event loop some time after Start has returned.
    QVERIFY(QTest::qWaitForWindowExposed(FrameWidget()));
    FrameWidget()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(FrameWidget()));
}

// May be called again when the program is already stopped, as cleanup does after a test that
// stopped it: without an app the close is skipped and resetting an empty pointer does nothing.
void ProgramTest::StopProgram() {
    if (m_app)
        m_app->CloseAllDocuments();
    // The app was started with a reference to the backend, so it has to be destroyed first.
    m_app.reset();
    m_backend.reset();
    // The widgets the backend gave up go now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The backend maps the window kind to an id and the id to the framework object. The cast gives
// null if that object is of another class.
CTobrell01View* ProgramTest::View() const {
    return dynamic_cast<CTobrell01View*>(
        m_backend->GetWnd(m_backend->FindWindow(WindowKind::View)));
}
CFrameWnd* ProgramTest::Frame() const {
    return dynamic_cast<CFrameWnd*>(m_backend->GetWnd(m_backend->FindWindow(WindowKind::Frame)));
}
// Frame and FrameWidget are two sides of the same window id: the framework object that holds the
// state, and the Qt widget that takes the input and shows the result.
QtFrameWindow* ProgramTest::FrameWidget() const {
    return m_backend->GetFrameWindow(m_backend->FindWindow(WindowKind::Frame));
}
QtViewWidget* ProgramTest::ViewWidget() const {
    return m_backend->GetViewWidget(m_backend->FindWindow(WindowKind::View));
}

void ProgramTest::StartQuietGame() {
    // trigger() returns when the command's handler has finished, which includes the prompt it
    // shows, so the game is already in its playing state on the next lines.
    auto records = m_modals.Run([&] { Action(ID_FILE_NEW)->trigger(); });
    QCOMPARE(records.size(), std::size_t(1));
    QCOMPARE(View()->m_nGameState, LONG(GAME_PLAYING));
    // KillTimer is called straight from the test and not from within an event the app handles, so
    // the app is made the current one for the rest of this function.
    AfxAppScope scope(m_app.get());
    View()->KillTimer(1);
    // The main window has the keyboard again once the prompt is gone.
    QVERIFY(QTest::qWaitForWindowActive(FrameWidget()));
}

// ---------------------------------------------------------------------------------- window

void ProgramTest::windowSizeAndFlags() {
    QtFrameWindow* frame = FrameWidget();
    // Offscreen there are no window-manager borders: the widget is the outer frame.
    QCOMPARE(frame->frameGeometry(), QRect(100, 50, 260, 400));
    // Titles and texts are compared as decoded Unicode, so these checks cover the conversion from
    // the program's own encoding as well.
    QCOMPARE(frame->windowTitle(), QString::fromUtf8("とぶれるの旗上げゲーム Ver.1.02"));
    QVERIFY(!frame->windowIcon().isNull());
    Qt::WindowFlags flags = frame->windowFlags();
    QVERIFY(flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    // Resizable by its border: no fixed size.
    QVERIFY(frame->minimumSize() != frame->maximumSize());
    frame->resize(300, 420);
    // The drawing surface may follow the new widget size only when later events are handled, hence
    // the retrying compare.
    QTRY_COMPARE(ViewWidget()->GetSurface().Width(), ViewWidget()->width());
    // No maximised state.
    frame->showMaximized();
    QTRY_VERIFY(!frame->windowState().testFlag(Qt::WindowMaximized));
    // The view fills the client area inside its sunken edge, above the status bar.
    QVERIFY(ViewWidget()->isVisible());
    // Pane 0 for the prompt and four indicators: kana, CAP, NUM and SCRL.
    QCOMPARE(FrameWidget()->GetPaneCount(), 5);
}

// ---------------------------------------------------------------------------------- commands

enum class Effect { None, Game, ArrowsOn, ArrowsOff, Exit };

// Six commands, each once through its menu action and once through its Ctrl key, make twelve rows.
// A command added to the array is tested both ways without further work.
void ProgramTest::commandsReachTheirHandlers_data() {
    QTest::addColumn<bool>("byKey");
    QTest::addColumn<UINT>("command");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("modal");     // kind of the one modal window expected, or empty
    QTest::addColumn<QString>("textStart"); // the box's text starts with this
    QTest::addColumn<int>("effect");
    const QString getReady = QString::fromUtf8("Ｇｅｔ　ｒｅａｄｙ！");
    const QString listing = QString::fromUtf8("　　　ハイスコア");
    const QString rules = QString::fromUtf8("　　　指示に従って");
    struct Row {
        const char* name;
        UINT command;
        int key;
        const char* modal;
        QString text;
        // The effect goes into the table as an int, because a column needs a type known to Qt's
        // meta-type system; the test casts it back.
        Effect effect;
    };
    const Row rows[] = {
        {"start", ID_FILE_NEW, Qt::Key_A, "box", getReady, Effect::Game},
        {"high scores", ID_HIGHSCORE, Qt::Key_S, "box", listing, Effect::None},
        {"arrows on", ID_ARROW_SHOW, Qt::Key_Q, "", QString(), Effect::ArrowsOn},
        {"arrows off", ID_ARROW_HIDE, Qt::Key_W, "", QString(), Effect::ArrowsOff},
        {"how to play", ID_HOWTOPLAY, Qt::Key_H, "box", rules, Effect::None},
        {"about", ID_APP_ABOUT, Qt::Key_V, "dialog100", QString(), Effect::None},
        {"exit", ID_APP_EXIT, Qt::Key_X, "", QString(), Effect::Exit},
    };
    for (const Row& row : rows) {
        for (bool byKey : {false, true}) {
            QTest::addRow("%s by %s", row.name, byKey ? "Ctrl key" : "menu")
                << byKey << row.command << row.key << QString::fromLatin1(row.modal) << row.text
                << int(row.effect);
        }
    }
}

// Each row checks two things: which modal window the command opened, if any, and what state the
// program is in afterwards.
void ProgramTest::commandsReachTheirHandlers() {
    QFETCH(bool, byKey);
    QFETCH(UINT, command);
    QFETCH(int, key);
    QFETCH(QString, modal);
    QFETCH(QString, textStart);
    QFETCH(int, effect);
    // Arrow commands are seen against the opposite state.
    if (Effect(effect) == Effect::ArrowsOff) {
        Action(ID_ARROW_SHOW)->trigger();
        QCOMPARE(View()->m_bShowArrows, BOOL(1));
    }
    // Key and menu routes share one answerer run, so an unexpected window on either route shows up
    // as an extra record.
    auto records = m_modals.Run([&] {
        if (byKey)
            QTest::keyClick(FrameWidget(), Qt::Key(key), Qt::ControlModifier);
        else
            Action(command)->trigger();
    });
    if (modal.isEmpty()) {
        QVERIFY(records.empty());
    } else {
        QCOMPARE(records.size(), std::size_t(1));
        QCOMPARE(records[0].kind, modal);
        QVERIFY2(records[0].text.startsWith(textStart), qPrintable(records[0].text));
    }
    switch (Effect(effect)) {
    case Effect::None:
        // For commands that only show something, the game must still be idle: reading the scores
        // or the rules does not start one.
        QCOMPARE(View()->m_nGameState, LONG(GAME_IDLE));
        break;
    case Effect::Game:
        QCOMPARE(View()->m_nGameState, LONG(GAME_PLAYING));
        break;
    case Effect::ArrowsOn:
        // Arrows are off in a freshly started program, so finding them on proves that the command
        // changed them.
        QCOMPARE(View()->m_bShowArrows, BOOL(1));
        break;
    case Effect::ArrowsOff:
        QCOMPARE(View()->m_bShowArrows, BOOL(0));
        break;
    case Effect::Exit:
        // After Exit the frame is gone, so this branch asks the backend and the app and does not
        // use View() or Frame(). Id 0 means that no such window exists.
        QCOMPARE(m_backend->FindWindow(WindowKind::Frame), WindowId(0));
        QCOMPARE(m_app->m_pMainWnd, nullptr);
        break;
    }
}

void ProgramTest::startDuringAGameRestartsIt() {
    StartQuietGame();
    CDocument* doc = Frame()->GetActiveDocument();
    // Score 7 and a raised red flag are planted so that the reset is visible; after the restart
    // both must read 0. Left at 0 they would prove nothing.
    View()->m_nScore = 7;
    View()->m_bRedUp = 1;
    auto records =
        m_modals.Run([&] { QTest::keyClick(FrameWidget(), Qt::Key_A, Qt::ControlModifier); });
    // Only the prompt of the new game: no file dialog, no new document.
    QCOMPARE(records.size(), std::size_t(1));
    QCOMPARE(records[0].kind, QStringLiteral("box"));
    // The same pointer as before the restart shows that the document was reused and not replaced.
    QCOMPARE(Frame()->GetActiveDocument(), doc);
    QCOMPARE(View()->m_nGameState, LONG(GAME_PLAYING));
    QCOMPARE(View()->m_nScore, LONG(0));
    QCOMPARE(View()->m_bRedUp, BOOL(0));
}

// The menu checks and the view's m_bShowArrows are separate pieces of state that must agree. The
// two items act as a pair: at each step exactly one of them is checked.
void ProgramTest::arrowChecksFollowTheCommandsOnly() {
    QVERIFY(!Action(ID_ARROW_SHOW)->isChecked());
    QVERIFY(Action(ID_ARROW_HIDE)->isChecked());
    QTest::keyClick(FrameWidget(), Qt::Key_Q, Qt::ControlModifier);
    QVERIFY(Action(ID_ARROW_SHOW)->isChecked());
    QVERIFY(!Action(ID_ARROW_HIDE)->isChecked());
    // Choosing the checked item again keeps it checked (Qt would flip it by itself).
    Action(ID_ARROW_SHOW)->trigger();
    QVERIFY(Action(ID_ARROW_SHOW)->isChecked());
    QVERIFY(!Action(ID_ARROW_HIDE)->isChecked());
    QTest::keyClick(FrameWidget(), Qt::Key_W, Qt::ControlModifier);
    QVERIFY(!Action(ID_ARROW_SHOW)->isChecked());
    QVERIFY(Action(ID_ARROW_HIDE)->isChecked());
    // A new game leaves the choice alone; a new run of the program starts with the arrows off.
    QTest::keyClick(FrameWidget(), Qt::Key_Q, Qt::ControlModifier);
    StartQuietGame();
    QVERIFY(Action(ID_ARROW_SHOW)->isChecked());
    // A restart inside the test: the actions of the old window are destroyed here, and the
    // Action() calls below look up those of the new one.
    StopProgram();
    StartProgram();
    QVERIFY(!Action(ID_ARROW_SHOW)->isChecked());
    QVERIFY(Action(ID_ARROW_HIDE)->isChecked());
    QCOMPARE(View()->m_bShowArrows, BOOL(0));
}

// ---------------------------------------------------------------------------------- status bar

void ProgramTest::statusPrompts_data() {
    QTest::addColumn<UINT>("command");
    QTest::addColumn<QString>("prompt");
    QTest::newRow("start") << ID_FILE_NEW << QString::fromUtf8("ゲームを開始します");
    QTest::newRow("exit") << ID_APP_EXIT << QString::fromUtf8("ウィンドウを閉じます");
    QTest::newRow("high scores") << ID_HIGHSCORE
                                 << QString::fromUtf8("ハイスコアベスト５を表示します");
    QTest::newRow("arrows on") << ID_ARROW_SHOW
                               << QString::fromUtf8("矢印を表示するように設定します");
    QTest::newRow("arrows off") << ID_ARROW_HIDE
                                << QString::fromUtf8("矢印を表示しないように設定します");
    QTest::newRow("how to play, never the tip")
        << ID_HOWTOPLAY << QString::fromUtf8("遊び方を表示します");
    QTest::newRow("about") << ID_APP_ABOUT << QString::fromUtf8("ﾊﾞｰｼﾞｮﾝ情報");
}

// No menu is really opened here. The test emits the menu's own open and close signals and hovers
// over the action, which drives the prompt code without depending on pop-up windows or the mouse
// position.
void ProgramTest::statusPrompts() {
    QFETCH(UINT, command);
    QFETCH(QString, prompt);
    const QString idle = Text(GetAppResources().FindString(AFX_IDS_IDLEMESSAGE));
    // The idle text may be set only after the start-up events have been handled, so the compare
    // retries.
    QTRY_COMPARE(FrameWidget()->GetPaneText(0), idle);
    QAction* action = Action(command);
    // An action's parent is the menu that holds it; for the two arrow commands that may be a
    // sub-menu and not a top-level one.
    auto* menu = qobject_cast<QMenu*>(action->parent());
    QVERIFY(menu != nullptr);
    Q_EMIT menu->aboutToShow();
    // Opening the menu clears the pane before any item is highlighted, so the idle text does not
    // stay beside an open menu.
    QCOMPARE(FrameWidget()->GetPaneText(0), QString());
    action->hover();
    QCOMPARE(FrameWidget()->GetPaneText(0), prompt);
    // A pop-up title highlighted (the arrow sub-menu, in the game menu) shows nothing.
    for (QAction* item : menu->actions())
        if (item->menu() != nullptr) {
            item->hover();
            QCOMPARE(FrameWidget()->GetPaneText(0), QString());
        }
    // The menu closes: the idle prompt is back.
    Q_EMIT menu->aboutToHide();
    QTRY_COMPARE(FrameWidget()->GetPaneText(0), idle);
}

void ProgramTest::statusPromptsReadableAtTheDefaultSize_data() {
    statusPrompts_data();
}

void ProgramTest::statusPromptsReadableAtTheDefaultSize() {
    QFETCH(UINT, command);
    QFETCH(QString, prompt);
    QtFrameWindow* frame = FrameWidget();
    // The widths below are meaningful at the default window size alone, so that size is checked
    // first.
    QCOMPARE(frame->frameGeometry().size(), QSize(260, 400));
    QStatusBar* bar = frame->statusBar();
    auto* pane0 = frame->findChild<QLabel*>(QStringLiteral("pane0"));
    QVERIFY(pane0 != nullptr);
    // Each indicator is only as wide as its text needs (with its frame and a pixel of air on
    // each side), whether the text is shown or not; pane 0 takes all the rest of the bar but
    // narrow gaps and the size grip.
    const std::vector<QString> indicators = {QString::fromUtf8("ｶﾅ"), QStringLiteral("CAP"),
                                             QStringLiteral("NUM"), QStringLiteral("SCRL")};
    // Sums the widths of all the panes, starting with pane 0, to find out how much of the bar is
    // left unused.
    int taken = pane0->width();
    for (int i = 1; i < frame->GetPaneCount(); ++i) {
        auto* pane = frame->findChild<QLabel*>(QStringLiteral("pane%1").arg(i));
        QVERIFY(pane != nullptr);
        // Pane i shows indicators[i - 1], so pane 1 is the kana indicator and pane 4 is SCRL. With
        // text 20 pixels wide and a frame of 1, the limit is 20 + 2 + 2 = 24 pixels.
        QVERIFY2(pane->width() <= pane->fontMetrics().horizontalAdvance(indicators[i - 1]) +
                                      2 * pane->frameWidth() + 2,
                 qPrintable(QStringLiteral("pane %1: %2").arg(i).arg(pane->width())));
        taken += pane->width();
    }
    auto* grip = bar->findChild<QSizeGrip*>();
    QVERIFY(grip != nullptr);
    // For a bar of 260 pixels with a grip of 16, the panes together must take at least 260 - 16 -
    // 24 = 220 pixels. A stretch or margin added to the bar would show up here as lost prompt
    // space.
    QVERIFY2(bar->width() - taken - grip->width() <= 24, qPrintable(QString::number(taken)));
    // The desktop's status font, not larger than its general font.
    QVERIFY(QFontInfo(pane0->font()).pixelSize() <= QFontInfo(QApplication::font()).pixelSize());

    QAction* action = Action(command);
    auto* menu = qobject_cast<QMenu*>(action->parent());
    Q_EMIT menu->aboutToShow();
    action->hover();
    QCOMPARE(frame->GetPaneText(0), prompt);
    // Measured with the pane's own font against its contents rectangle, which leaves out the
    // frame. Whether a prompt fits depends on the fonts of the machine, so the test works that out
    // here and then expects the matching tooltip. A prompt exactly as wide as the pane counts as
    // fitting.
    const int needed = pane0->fontMetrics().horizontalAdvance(prompt);
    qInfo("prompt needs %d px, pane 0 has %d", needed, pane0->contentsRect().width());
    // A prompt that cannot fit is the item's tooltip too (shown, since the menu shows tips);
    // one that fits needs none (an action without a tip of its own reports its text).
    if (needed > pane0->contentsRect().width()) {
        QVERIFY(menu->toolTipsVisible());
        QCOMPARE(action->toolTip(), prompt);
    } else {
        QVERIFY(action->toolTip() != prompt);
    }
    Q_EMIT menu->aboutToHide();
}

// ---------------------------------------------------------------------------------- menu keys

namespace {
// How a menu is opened and closed, as the player does it.
enum class MenuRoute {
    ClickEsc,           // click on the title, Esc
    ClickSubMenuEscEsc, // click, open the arrow sub-menu, Esc closes it, Esc closes the menu
    ClickEscEsc,        // click, Esc, Esc (the second one to leave the bar, out of habit)
    ClickIntoView,      // click, then a click into the play view
    ClickTitleAgain,    // click on the title to open, again to close
    ClickNextTitle,     // click, move to the other title, Esc
    ClickItemArrows,    // click, choose the arrow sub-menu's item "表示"
    ClickItemBox,       // click, choose "ハイスコア", whose box is then closed
    AltEsc,             // Alt+G, Esc
    AltEnterBox,        // Alt+H, Enter on "遊び方", whose box is then closed
};
} // namespace

void ProgramTest::keyboardGoesBackToTheViewAfterTheMenu_data() {
    QTest::addColumn<int>("route");
    QTest::newRow("click, Esc") << int(MenuRoute::ClickEsc);
    QTest::newRow("click, sub-menu, Esc, Esc") << int(MenuRoute::ClickSubMenuEscEsc);
    QTest::newRow("click, Esc, Esc") << int(MenuRoute::ClickEscEsc);
    QTest::newRow("click, click into the view") << int(MenuRoute::ClickIntoView);
    QTest::newRow("click, click on the title") << int(MenuRoute::ClickTitleAgain);
    QTest::newRow("click, the other title, Esc") << int(MenuRoute::ClickNextTitle);
    QTest::newRow("click, arrow item") << int(MenuRoute::ClickItemArrows);
    QTest::newRow("click, item with a box") << int(MenuRoute::ClickItemBox);
    QTest::newRow("Alt+G, Esc") << int(MenuRoute::AltEsc);
    QTest::newRow("Alt+H, Enter, box") << int(MenuRoute::AltEnterBox);
}

// After each way of leaving a menu the play view must have the keyboard again at once, or the next
// flag key would be lost in the middle of a game. The test checks the focus and then proves it
// with a real key.
void ProgramTest::keyboardGoesBackToTheViewAfterTheMenu() {
    QFETCH(int, route);
    StartQuietGame();
    // Events sent to the QWindow go through Qt's own routing, so Qt chooses the receiving widget.
    // Sent straight to the view widget, they would arrive even if the focus were wrong.
    QWindow* window = FrameWidget()->windowHandle();
    QMenuBar* bar = FrameWidget()->menuBar();
    // Centre of a menu title, in the main window's coordinates, because the clicks below are made
    // on the window and not on the menu bar.
    auto title = [&](int index) {
        return bar->mapTo(FrameWidget(), bar->actionGeometry(bar->actions()[index]).center());
    };
    // Null when no menu is open; with a sub-menu open it is the sub-menu, the innermost pop-up.
    auto popup = [] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); };
    // Clicks and keys go in through the window, as the window system's would: to the open
    // menu, or to whatever has the keyboard.
    auto clickItem = [&](UINT command) {
        QMenu* menu = popup();
        QVERIFY(menu != nullptr);
        QAction* action = Action(command);
        // The item's rectangle is taken from the open menu, so the item has to belong to that very
        // menu; otherwise the click would land in the wrong place.
        QCOMPARE(action->parent(), menu);
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
    };
    auto key = [&](Qt::Key k, Qt::KeyboardModifiers mods = {}) {
        QTest::keyClick(window, k, mods);
    };
    // Up to four times in a row: a fault that shows only now and then shows here.
    for (int round = 0; round < 4; ++round) {
        // Each round must leave things as it found them, with no menu open and the red flag down,
        // since the next one starts from there without restarting the program.
        const MenuRoute how = MenuRoute(route);
        if (how == MenuRoute::AltEsc) {
            key(Qt::Key_G, Qt::AltModifier);
        } else if (how == MenuRoute::AltEnterBox) {
            key(Qt::Key_H, Qt::AltModifier);
        } else {
            QTest::mouseClick(window, Qt::LeftButton, {}, title(0));
        }
        // Every route begins with an open menu. It may come up a few events after the click or
        // key, so its appearance is awaited before the route goes on.
        QTRY_VERIFY(popup() != nullptr);
        std::vector<ModalRecord> boxes;
        switch (how) {
        case MenuRoute::ClickEsc:
        case MenuRoute::AltEsc:
            key(Qt::Key_Escape);
            break;
        case MenuRoute::ClickSubMenuEscEsc: {
            QMenu* menu = popup();
            QAction* arrows = nullptr;
            for (QAction* item : menu->actions())
                if (item->menu() != nullptr)
                    arrows = item;
            QVERIFY(arrows != nullptr);
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(arrows).center());
            QTRY_COMPARE(popup(), arrows->menu());
            key(Qt::Key_Escape);
            // The first Esc closes the sub-menu alone and the parent menu becomes the active
            // pop-up again. Waiting for that keeps the second Esc from arriving too early.
            QTRY_COMPARE(popup(), menu);
            key(Qt::Key_Escape);
            break;
        }
        case MenuRoute::ClickEscEsc:
            key(Qt::Key_Escape);
            // The menu must be gone before the second Esc is sent, so that this key reaches
            // whatever has the keyboard after the menu and not the menu itself.
            QTRY_VERIFY(popup() == nullptr);
            key(Qt::Key_Escape);
            break;
        case MenuRoute::ClickIntoView:
            QTest::mouseClick(window, Qt::LeftButton, {}, InView(QPoint(120, 200)));
            break;
        case MenuRoute::ClickTitleAgain:
            QTest::mouseClick(window, Qt::LeftButton, {}, title(0));
            break;
        case MenuRoute::ClickNextTitle:
            // With one menu open, moving over another title switches to that title's menu. The
            // switch is awaited so that Esc closes the second menu.
            QTest::mouseMove(window, title(1));
            QTRY_COMPARE(popup(), bar->actions()[1]->menu());
            key(Qt::Key_Escape);
            break;
        case MenuRoute::ClickItemArrows: {
            QMenu* menu = popup();
            for (QAction* item : menu->actions())
                if (item->menu() != nullptr)
                    QTest::mouseClick(menu, Qt::LeftButton, {},
                                      menu->actionGeometry(item).center());
            // Until the sub-menu is up, popup() still returns the parent menu, and clickItem would
            // look for the arrow item in the wrong one.
            QTRY_VERIFY(popup() != menu);
            // Rounds 0 and 2 turn the arrows on, rounds 1 and 3 turn them off. As the program
            // starts with them off, each round makes a real change.
            clickItem(round % 2 == 0 ? ID_ARROW_SHOW : ID_ARROW_HIDE);
            break;
        }
        case MenuRoute::ClickItemBox:
            // The click has to happen inside Run: the box opens within it and blocks until the
            // answerer closes it.
            boxes = m_modals.Run([&] { clickItem(ID_HIGHSCORE); });
            QCOMPARE(boxes.size(), std::size_t(1));
            break;
        case MenuRoute::AltEnterBox:
            boxes = m_modals.Run([&] { key(Qt::Key_Return); });
            QCOMPARE(boxes.size(), std::size_t(1));
            break;
        }
        QTRY_VERIFY(popup() == nullptr);
        // At once: no more than the events already waiting are handled before the key.
        QCoreApplication::processEvents();
        // The view widget itself must have the focus; an active main window is not enough, since
        // the menu bar could still be holding the keyboard.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(ViewWidget()));
        QCOMPARE(View()->m_nGameState, LONG(GAME_PLAYING));
        // F raises red and its release lowers it again, which also leaves the flag down for the
        // next round.
        QTest::keyPress(window, Qt::Key_F);
        QCOMPARE(View()->m_bRedUp, BOOL(1));
        QTest::keyRelease(window, Qt::Key_F);
        QCOMPARE(View()->m_bRedUp, BOOL(0));
    }
}

// ---------------------------------------------------------------------------------- input

void ProgramTest::leftDoubleClickStartsAGameRightDoesNot_data() {
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("starts");
    QTest::newRow("left") << int(Qt::LeftButton) << true;
    QTest::newRow("right") << int(Qt::RightButton) << false;
}

void ProgramTest::leftDoubleClickStartsAGameRightDoesNot() {
    QFETCH(int, button);
    QFETCH(bool, starts);
    QWindow* window = FrameWidget()->windowHandle();
    // The answerer runs for both buttons. For the right one it should find nothing, so an empty
    // list and a game still idle are the expected result.
    auto records = m_modals.Run(
        [&] { QTest::mouseDClick(window, Qt::MouseButton(button), {}, InView(QPoint(40, 60))); });
    QCOMPARE(records.size(), std::size_t(starts ? 1 : 0));
    QCOMPARE(View()->m_nGameState, LONG(starts ? GAME_PLAYING : GAME_IDLE));
}

void ProgramTest::flagKeysHoldTheFlags_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("red");
    QTest::newRow("F") << int(Qt::Key_F) << int(Qt::NoModifier) << true;
    // Qt reports a keypad key with the same key code as its twin on the main keyboard; the
    // modifier is what marks it as coming from the keypad.
    QTest::newRow("keypad 6") << int(Qt::Key_6) << int(Qt::KeypadModifier) << true;
    QTest::newRow("Ctrl+F, no accelerator") << int(Qt::Key_F) << int(Qt::ControlModifier) << true;
    QTest::newRow("J") << int(Qt::Key_J) << int(Qt::NoModifier) << false;
    QTest::newRow("keypad *") << int(Qt::Key_Asterisk) << int(Qt::KeypadModifier) << false;
    QTest::newRow("Ctrl+J, no accelerator") << int(Qt::Key_J) << int(Qt::ControlModifier) << false;
}

void ProgramTest::flagKeysHoldTheFlags() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, red);
    StartQuietGame();
    CTobrell01View* view = View();
    // These read the view's fields at each call, so one test body serves both colours: flag is the
    // one the key should raise, other the one it must leave alone.
    auto flag = [&] { return red ? view->m_bRedUp : view->m_bWhiteUp; };
    auto other = [&] { return red ? view->m_bWhiteUp : view->m_bRedUp; };
    const auto mods = Qt::KeyboardModifiers(modifiers);
    QTest::keyPress(ViewWidget(), Qt::Key(key), mods);
    QCOMPARE(flag(), BOOL(1));
    QCOMPARE(other(), BOOL(0));
    // Held down, the key repeats: the flag stays up.
    QKeyEvent repeat(QEvent::KeyPress, key, mods, QString(), true);
    QApplication::sendEvent(ViewWidget(), &repeat);
    QCOMPARE(flag(), BOOL(1));
    QTest::keyRelease(ViewWidget(), Qt::Key(key), mods);
    QCOMPARE(flag(), BOOL(0));
    QCOMPARE(other(), BOOL(0));
}

// Separates two pieces of state: whether the flag is up, and whether its key is still held. The
// mouse can lower the flag while the key stays down, and the repeats that follow must not raise it
// again.
void ProgramTest::autoRepeatDoesNotRaiseAgain() {
    StartQuietGame();
    CTobrell01View* view = View();
    QTest::keyPress(ViewWidget(), Qt::Key_F);
    QCOMPARE(view->m_bRedUp, BOOL(1));
    // The mouse lowers red while F is still held.
    QTest::mousePress(ViewWidget(), Qt::LeftButton, {}, QPoint(30, 30));
    QTest::mouseRelease(ViewWidget(), Qt::LeftButton, {}, QPoint(30, 30));
    QCOMPARE(view->m_bRedUp, BOOL(0));
    // Qt reports auto-repeat as a release and a press; only a key-down may reach the game, and
    // its guard ignores it.
    for (int i = 0; i < 3; ++i) {
        QKeyEvent up(QEvent::KeyRelease, Qt::Key_F, Qt::NoModifier, QStringLiteral("f"), true);
        QApplication::sendEvent(ViewWidget(), &up);
        QKeyEvent down(QEvent::KeyPress, Qt::Key_F, Qt::NoModifier, QStringLiteral("f"), true);
        QApplication::sendEvent(ViewWidget(), &down);
    }
    QCOMPARE(view->m_bRedUp, BOOL(0));
    // This shows that the repeated releases did not count as real ones: a real release clears the
    // held state, as the last check below confirms, and the next repeated press would then have
    // raised the flag.
    QCOMPARE(view->m_bRedKeyHeld, BOOL(1));
    QTest::keyRelease(ViewWidget(), Qt::Key_F);
    QCOMPARE(view->m_bRedKeyHeld, BOOL(0));
}

void ProgramTest::releaseOutsideTheViewKeepsTheFlag() {
    StartQuietGame();
    QWindow* window = FrameWidget()->windowHandle();
    QTest::mousePress(window, Qt::RightButton, {}, InView(QPoint(50, 50)));
    QCOMPARE(View()->m_bWhiteUp, BOOL(1));
    // Released over the status bar: the view does not capture the mouse.
    QPoint statusBar = FrameWidget()->statusBar()->mapTo(FrameWidget(), QPoint(5, 5));
    QTest::mouseMove(window, statusBar);
    QTest::mouseRelease(window, Qt::RightButton, {}, statusBar);
    QCOMPARE(View()->m_bWhiteUp, BOOL(1));
    // The flag is still up at this point. A full press and release inside the view brings it down,
    // so a release missed outside does not leave it stuck for good.
    QTest::mousePress(window, Qt::RightButton, {}, InView(QPoint(50, 50)));
    QTest::mouseRelease(window, Qt::RightButton, {}, InView(QPoint(50, 50)));
    QCOMPARE(View()->m_bWhiteUp, BOOL(0));
}

void ProgramTest::gameCursorOverTheView() {
    QWindow* window = FrameWidget()->windowHandle();
    QTest::mouseMove(window, InView(QPoint(20, 20)));
    // A second, small move inside the view, after the first one has entered it.
    QTest::mouseMove(window, InView(QPoint(25, 22)));
    // Compares addresses, so the backend must hold the game's own cursor object and not merely one
    // that looks like it.
    QTRY_COMPARE(m_backend->GetCurrentCursor(), &GetGameCursor());
    QCOMPARE(ViewWidget()->cursor().shape(), Qt::BitmapCursor);
    QCOMPARE(ViewWidget()->cursor().hotSpot(), QPoint(GetGameCursor().hotX, GetGameCursor().hotY));
}

// ---------------------------------------------------------------------------------- boxes

void ProgramTest::boxesShowTheirTexts_data() {
    QTest::addColumn<UINT>("command");
    QTest::addColumn<QString>("text");
    QTest::newRow("how to play")
        << ID_HOWTOPLAY
        << QString::fromUtf8("　　　指示に従って、旗を上げ下げして下さい。\n\n"
                             "１度「上げて」と言われたら、\n"
                             "　　　　　　　　「下げて」と言われるまで下げてはいけません。\n\n"
                             "　　　　　　　　　操作方法\n\n"
                             "　　　ゲームの開始　マウス左ボタンのダブルクリック\n"
                             "　　　赤　マウスの左ボタン or キーボードのＦ\n"
                             "　　　白　マウスの右ボタン or キーボードのＪ\n\n"
                             "　　旗を上げ続けるには、ボタンを押しっ放しにします。\n\n"
                             "　　　（詳しくは、ドキュメントをご覧になって下さい）\n\n\n"
                             "注：Beep音を使用しています。\n"
                             "　　 Beep音が聞こえる環境にしておいて下さい。\n ");
    // Five lines with score 0 and an empty name: what the listing shows when no score has been
    // entered.
    QTest::newRow("listing of the empty table")
        << ID_HIGHSCORE
        << QString::fromUtf8(
               "　　　ハイスコア　ベスト５　　　　　\n\n　　得点　　名前\n"
               "         0 : \n         0 : \n         0 : \n         0 : \n         0 : ");
    QTest::newRow("start prompt") << ID_FILE_NEW << QString::fromUtf8("Ｇｅｔ　ｒｅａｄｙ！");
}

void ProgramTest::boxesShowTheirTexts() {
    QFETCH(UINT, command);
    QFETCH(QString, text);
    auto records = m_modals.Run([&] { Action(command)->trigger(); });
    QCOMPARE(records.size(), std::size_t(1));
    QCOMPARE(records[0].kind, QStringLiteral("box"));
    QCOMPARE(records[0].caption, QStringLiteral("radozu"));
    QCOMPARE(records[0].icon, QMessageBox::NoIcon);
    // The whole text is compared here, down to the trailing spaces and line breaks, while
    // commandsReachTheirHandlers checks the beginning alone.
    QCOMPARE(records[0].text, text);
}

// ---------------------------------------------------------------------------------- name entry

namespace {
// Runs the name dialog over the main window; inside handles it while it is open.
int RunNameDialog(CWinApp* app, CString& name, const std::function<void(QtDialogHost*)>& inside) {
    // A value unlike IDOK and IDCANCEL, so that a dialog that never returned a result cannot pass
    // for one that did.
    int result = -99;
    ModalAnswerer modals;
    modals.Run(
        [&] {
            // The scope lasts as long as the dialog does, because DoModal and the handlers it runs
            // need a current app.
            AfxAppScope scope(app);
            CNameEntryDlg dialog;
            // Blocks until the dialog closes. Meanwhile the answerer finds the dialog and calls
            // inside, which has to close it, or this call does not return.
            result = int(dialog.DoModal());
            // Taken after DoModal has returned and before the dialog object goes out of scope.
            name = dialog.m_strName;
        },
        [&](QWidget* modal) {
            auto* host = dynamic_cast<QtDialogHost*>(modal);
            QVERIFY(host != nullptr);
            inside(host);
        });
    return result;
}
} // namespace

// The field holds at most 40 bytes of cp932, not 40 characters. ASCII and half-width katakana take
// one byte each, kana and kanji two, so 20 full-width characters fill it.
void ProgramTest::nameFieldLimit_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("committed"); // an input method's commit after the typing
    QTest::addColumn<QString>("kept");
    const QString a40(40, QLatin1Char('a'));
    const QString kana20(20, QChar(0x3042));
    QTest::newRow("40 single-byte, the 41st refused")
        << a40 + QStringLiteral("b") << QString() << a40;
    QTest::newRow("20 double-byte, the 21st refused")
        << kana20 + QChar(0x3044) << QString() << kana20;
    // 39 + 2 = 41 bytes: one byte is free, but a character is never split, so the field stays at
    // 39.
    QTest::newRow("a double-byte character does not fit one byte")
        << QString(39, QLatin1Char('a')) + QChar(0x3042) << QString()
        << QString(39, QLatin1Char('a'));
    QTest::newRow("half-width katakana are single bytes")
        << QString(40, QChar(0xFF76)) << QString() << QString(40, QChar(0xFF76));
    // Five double-byte characters take ten bytes, so the name ends up at 2 + 10 = 12 and is kept.
    QTest::newRow("input method commit") << QStringLiteral("ab") << QString::fromUtf8("山田はなこ")
                                         << QString::fromUtf8("ab山田はなこ");
    // Two double-byte characters add four bytes: 35 + 4 = 39, within the limit, so this commit is
    // kept whole.
    QTest::newRow("commit that would pass the limit is refused")
        << QString(35, QLatin1Char('a')) << QString::fromUtf8("山田")
        << QString(35, QLatin1Char('a')) + QString::fromUtf8("山田");
    // 37 + 4 = 41 bytes. The first character alone would fit, at 39, but a commit is taken whole
    // or not at all.
    QTest::newRow("commit that passes the limit is refused whole")
        << QString(37, QLatin1Char('a')) << QString::fromUtf8("山田")
        << QString(37, QLatin1Char('a'));
    // This character lies beyond the basic plane and is two units in a QString; neither half may
    // be left in the field.
    QTest::newRow("a character without cp932 form is refused")
        << QStringLiteral("ab") + QString::fromUtf8("\xF0\x9F\x98\x80") << QString()
        << QStringLiteral("ab");
}

void ProgramTest::nameFieldLimit() {
    QFETCH(QString, typed);
    QFETCH(QString, committed);
    QFETCH(QString, kept);
    CString name;
    int result = RunNameDialog(m_app.get(), name, [&](QtDialogHost* host) {
        auto* edit = qobject_cast<QLineEdit*>(host->FindItem(IDC_NAME_EDIT));
        QVERIFY(edit != nullptr);
        edit->setFocus();
        // Typed character by character, each as the key event that carries it.
        for (uint point : typed.toUcs4()) {
            char32_t one[] = {char32_t(point)};
            // The key code is 0 and the text carries the character, so even characters that no key
            // stands for can be typed this way.
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromUcs4(one, 1));
            QApplication::sendEvent(edit, &press);
        }
        if (!committed.isEmpty()) {
            // First the text under composition, then the commit, as an input method sends them.
            // The commit event has an empty preedit string, which ends the composition.
            QInputMethodEvent preedit(committed, {});
            QApplication::sendEvent(edit, &preedit);
            QInputMethodEvent commit;
            commit.setCommitString(committed);
            QApplication::sendEvent(edit, &commit);
        }
        QCOMPARE(edit->text(), kept);
        // Enter in the field closes the dialog with OK, which also hands the name over for the
        // last check.
        QTest::keyClick(edit, Qt::Key_Return);
    });
    QCOMPARE(result, IDOK);
    // Decoding the stored cp932 bytes gives back the same text, so nothing was lost or cut between
    // the field and the name.
    QCOMPARE(DecodeText(name), kept);
}

void ProgramTest::nameDialogKeys_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("result");
    QTest::newRow("Enter presses OK") << int(Qt::Key_Return) << IDOK;
    QTest::newRow("Esc is anonymous") << int(Qt::Key_Escape) << IDCANCEL;
}

void ProgramTest::nameDialogKeys() {
    QFETCH(int, key);
    QFETCH(int, result);
    CString name;
    // Filled in while the dialog is open, because its widgets may be gone once RunNameDialog
    // returns. The two pointers are compared afterwards but not followed.
    QWidget* focusAtStart = nullptr;
    QWidget* ok = nullptr;
    QRect geometry;
    Qt::WindowFlags flags;
    int got = RunNameDialog(m_app.get(), name, [&](QtDialogHost* host) {
        focusAtStart = host->focusWidget();
        ok = host->FindItem(IDOK);
        geometry = host->frameGeometry();
        flags = host->windowFlags();
        // The key goes to the control that has the focus, as it would from the keyboard, and also
        // closes the dialog.
        QTest::keyClick(host->focusWidget(), Qt::Key(key));
    });
    QCOMPARE(got, result);
    // The focus starts on the first tab stop, OK; the dialog has no title bar and sits over the
    // middle of the main window.
    QVERIFY(ok != nullptr);
    QCOMPARE(focusAtStart, ok);
    QVERIFY(flags.testFlag(Qt::FramelessWindowHint));
    // The two centres may differ by 2 pixels in all, since centring odd and even sizes rounds: an
    // offset of 1 across and 1 down passes, 2 and 1 does not.
    QPoint centre = FrameWidget()->frameGeometry().center();
    QVERIFY2(
        (geometry.center() - centre).manhattanLength() <= 2,
        qPrintable(QStringLiteral("%1,%2").arg(geometry.center().x()).arg(geometry.center().y())));
}

// ---------------------------------------------------------------------------------- start-up

void ProgramTest::missingSpriteSheetShowsOnlyTheFailureBox() {
    // init has already started a program with the sheet in place; that one has to go before a
    // start without the sheet can be tried.
    StopProgram();
    QVERIFY(QFile::rename(m_dir.filePath(QStringLiteral("KELDOVAR.DIB")),
                          m_dir.filePath(QStringLiteral("hidden.DIB"))));
    m_backend = std::make_unique<QtBackend>();
    m_app = std::make_unique<CTobrell01App>();
    // Set to TRUE beforehand, so that the FALSE expected below can only have come from Start.
    BOOL started = TRUE;
    auto records =
        m_modals.Run([&] { started = m_app->Start(*m_backend, GetAppResources(), {"radozu"}); });
    // Renamed back before any result is checked: a failed check returns from the function at once,
    // and the tests that follow would be left without the sheet.
    QVERIFY(QFile::rename(m_dir.filePath(QStringLiteral("hidden.DIB")),
                          m_dir.filePath(QStringLiteral("KELDOVAR.DIB"))));
    QVERIFY(!started);
    QCOMPARE(records.size(), std::size_t(1));
    QCOMPARE(records[0].caption, QStringLiteral("radozu"));
    QCOMPARE(records[0].icon, QMessageBox::Warning);
    QCOMPARE(records[0].text, QString::fromUtf8("空のﾄﾞｷｭﾒﾝﾄの作成に失敗しました。"));
    QCOMPARE(m_backend->FindWindow(WindowKind::Frame), WindowId(0));
    // No half-built main window may remain on the screen. A message box is let through, as it may
    // not have been deleted yet.
    for (QWidget* top : QApplication::topLevelWidgets())
        QVERIFY(!top->isVisible() || qobject_cast<QMessageBox*>(top) != nullptr);
    // With the sheet back, a normal start must succeed in the same process after the failed one.
    StopProgram();
    StartProgram();
}

// Generates main() with a QApplication and runs the slots above. The .moc include after it is
// needed because the Q_OBJECT class is defined in a .cpp file and not in a header.
QTEST_MAIN(ProgramTest)
#include "ProgramTest.moc"
