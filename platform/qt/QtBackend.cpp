#include "platform/qt/QtBackend.h"

#include "framework/BackendEvents.h"
#include "framework/CDialog.h"
#include "framework/CWinApp.h"
#include "framework/CWnd.h"
#include "framework/Resources.h"
#include "framework/Runtime.h"
#include "platform/qt/AlsaBeeper.h"
#include "platform/qt/QtDialogHost.h"
#include "platform/qt/QtFrameWindow.h"
#include "platform/qt/QtResourceImages.h"
#include "platform/qt/QtStyle.h"
#include "platform/qt/QtText.h"
#include "platform/qt/QtTrace.h"
#include "platform/qt/QtViewWidget.h"

#include <QApplication>
#include <QMessageBox>
#include <QStatusBar>
#include <QStyle>

#include <algorithm>
#include <chrono>

namespace {
// How often the lock indicators are looked at when nothing else happens (a lock may change
// while another program has the keyboard).
constexpr int IdleUpdateMs = 250;

const Resources* ResourcesOf(const CWnd& wnd) {
    CWinApp* app = wnd.GetApp() != nullptr ? wnd.GetApp() : AfxGetApp();
    return app != nullptr ? &app->GetResources() : nullptr;
}
} // namespace

QtBackend::QtBackend() : m_beeper(std::make_unique<AlsaBeeper>()) {
    QApplication::setQuitOnLastWindowClosed(false);
    // The frame's menu bar is always in the window, never a desktop's global menu (see
    // QtFrameWindow); said once here, no menu bar asks the desktop's session bus whether it
    // offers a global menu, a round trip at start-up on desktops that have a session bus.
    QApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    // The style the application chose (or was told to use), without the image files that
    // would make Qt load its image plug-ins at start-up (QtStyle.h).
    QApplication::setStyle(new QtStyle(QApplication::style()->name()));
    m_idleTimer.setInterval(IdleUpdateMs);
    QObject::connect(&m_idleTimer, &QTimer::timeout, &m_context, [this] { UpdateIdleState(); });
    m_idleTimer.start();
}

QtBackend::~QtBackend() {
    for (Timer& t : m_timers)
        delete t.timer;
    for (auto& [id, w] : m_windows)
        if (w.widget != nullptr && w.parent == 0)
            delete w.widget.data();
}

void QtBackend::SetTrace(QtTrace* trace) {
    m_trace = trace;
    Trace("qt-ready");
    if (m_trace != nullptr)
        m_beeper->SetOpenedCallback([trace] { trace->Write("sound-ready"); });
}

void QtBackend::Trace(const char* event, const QString& details) const {
    if (m_trace != nullptr)
        m_trace->Write(event, details);
}

// ------------------------------------------------------------------------- lookups

const QtBackend::Window* QtBackend::Find(WindowId id) const {
    auto it = m_windows.find(id);
    return it == m_windows.end() ? nullptr : &it->second;
}

WindowId QtBackend::FindWindow(WindowKind kind) const {
    for (const auto& [id, w] : m_windows)
        if (w.kind == kind)
            return id;
    return 0;
}

CWnd* QtBackend::GetWnd(WindowId id) const {
    const Window* w = Find(id);
    return w != nullptr ? w->wnd : nullptr;
}

QWidget* QtBackend::GetWidget(WindowId id) const {
    const Window* w = Find(id);
    return w != nullptr ? w->widget.data() : nullptr;
}

QtFrameWindow* QtBackend::GetFrameWindow(WindowId id) const {
    const Window* w = Find(id);
    return w != nullptr && w->kind == WindowKind::Frame
               ? static_cast<QtFrameWindow*>(w->widget.data())
               : nullptr;
}

QtViewWidget* QtBackend::GetViewWidget(WindowId id) const {
    const Window* w = Find(id);
    return w != nullptr && w->kind == WindowKind::View
               ? static_cast<QtViewWidget*>(w->widget.data())
               : nullptr;
}

// The frame a window belongs to (itself, for a frame).
QtFrameWindow* QtBackend::FrameOf(WindowId id) const {
    for (const Window* w = Find(id); w != nullptr; w = Find(w->parent))
        if (w->kind == WindowKind::Frame)
            return static_cast<QtFrameWindow*>(w->widget.data());
    return nullptr;
}

QWidget* QtBackend::TopLevelOf(WindowId id) const {
    QWidget* widget = GetWidget(id);
    return widget != nullptr ? widget->window() : nullptr;
}

// ------------------------------------------------------------------------- delivery

void QtBackend::TraceInput(UINT message, WPARAM wParam) const {
    if (m_trace != nullptr)
        Trace("input", QStringLiteral("%1 %2").arg(message).arg(wParam));
}

void QtBackend::DeliverMouseButton(WindowId view, UINT message, WPARAM flags, QPoint at) {
    TraceInput(message, flags);
    if (CWnd* wnd = GetWnd(view))
        BackendEvents::MouseButton(*wnd, message, flags, MAKELPARAM(at.x(), at.y()));
}

void QtBackend::DeliverKey(WindowId view, UINT message, UINT virtualKey, LPARAM keyFlags) {
    TraceInput(message, virtualKey);
    if (CWnd* wnd = GetWnd(view))
        BackendEvents::Key(*wnd, message, virtualKey, keyFlags);
}

void QtBackend::DeliverCommand(WindowId frame, UINT commandId) {
    TraceInput(WM_COMMAND, commandId);
    if (CWnd* wnd = GetWnd(frame))
        BackendEvents::Command(*wnd, commandId);
}

void QtBackend::DeliverClose(WindowId frame) {
    TraceInput(WM_CLOSE, 0);
    if (CWnd* wnd = GetWnd(frame))
        BackendEvents::CloseRequest(*wnd);
}

void QtBackend::DeliverSetCursor(WindowId view, UINT mouseMessage) {
    CWnd* wnd = GetWnd(view);
    if (wnd == nullptr)
        return;
    // SetCursor, called by the handler, shows the cursor over this view.
    WindowId previous = m_cursorTarget;
    m_cursorTarget = view;
    BackendEvents::MouseOver(*wnd, HTCLIENT, mouseMessage);
    m_cursorTarget = previous;
}

void QtBackend::DeliverResize(WindowId view, QSize size) {
    if (CWnd* wnd = GetWnd(view))
        BackendEvents::Resized(*wnd, CSize(size.width(), size.height()));
}

void QtBackend::DeliverPosted(WindowId id, UINT message, WPARAM wParam, LPARAM lParam) {
    if (CWnd* wnd = GetWnd(id))
        BackendEvents::Posted(*wnd, message, wParam, lParam);
}

void QtBackend::PaintView(WindowId view) {
    CWnd* wnd = GetViewWidget(view) != nullptr ? GetWnd(view) : nullptr;
    if (wnd != nullptr)
        BackendEvents::Paint(*wnd);
}

void QtBackend::FlushPaints() {
    std::vector<WindowId> views;
    for (const auto& [id, w] : m_windows)
        if (w.kind == WindowKind::View)
            views.push_back(id);
    for (WindowId id : views)
        if (QtViewWidget* view = GetViewWidget(id))
            view->FlushPaint();
}

void QtBackend::DeliverMenuSelect(WindowId frame, UINT commandId) {
    if (CWnd* wnd = GetWnd(frame))
        BackendEvents::MenuSelect(*wnd, commandId);
}

void QtBackend::DeliverMenuClosed(WindowId frame) {
    if (CWnd* wnd = GetWnd(frame))
        BackendEvents::MenuClosed(*wnd);
}

void QtBackend::RestoreFrame(WindowId frame) {
    if (CWnd* wnd = GetWnd(frame))
        BackendEvents::Restored(*wnd);
}

void QtBackend::RequestIdleUpdate() {
    if (m_idlePending)
        return;
    m_idlePending = true;
    QTimer::singleShot(0, &m_context, [this] {
        m_idlePending = false;
        UpdateIdleState();
    });
}

void QtBackend::UpdateIdleState() {
    std::vector<CWnd*> frames;
    for (const auto& [id, w] : m_windows)
        if (w.kind == WindowKind::Frame)
            frames.push_back(w.wnd);
    for (CWnd* frame : frames)
        BackendEvents::Idle(*frame);
}

// ------------------------------------------------------------------------- windows

WindowId QtBackend::CreateWindow(CWnd& wnd, const WindowDesc& desc) {
    WindowId id = m_nextId++;
    QWidget* widget = nullptr;
    switch (desc.kind) {
    case WindowKind::Frame:
        widget = new QtFrameWindow(*this, id, desc, ResourcesOf(wnd));
        Trace("frame-created", QString::number(id));
        break;
    case WindowKind::View: {
        QtFrameWindow* frame = FrameOf(desc.parent);
        auto* view = new QtViewWidget(*this, id, frame);
        if (frame != nullptr)
            frame->SetView(view);
        widget = view;
        break;
    }
    case WindowKind::StatusBar: {
        QtFrameWindow* frame = FrameOf(desc.parent);
        if (frame == nullptr)
            return 0;
        widget = frame->statusBar();
        break;
    }
    }
    m_windows[id] = Window{&wnd, desc.kind, desc.parent, widget, desc.accelerators};
    return id;
}

void QtBackend::DestroyWindow(WindowId id) {
    auto it = m_windows.find(id);
    if (it == m_windows.end())
        return;
    for (auto t = m_timers.begin(); t != m_timers.end();) {
        if (t->window == id) {
            t->timer->stop();
            t->timer->deleteLater();
            t = m_timers.erase(t);
        } else {
            ++t;
        }
    }
    QPointer<QWidget> widget = it->second.widget;
    m_windows.erase(it);
    if (m_cursorTarget == id)
        m_cursorTarget = 0;
    // The widget may be the one whose event is being handled: it goes once that is over.
    if (widget != nullptr) {
        widget->hide();
        widget->deleteLater();
    }
}

void QtBackend::ShowWindow(WindowId id, int showCommand) {
    QWidget* widget = GetWidget(id);
    if (widget == nullptr)
        return;
    if (QtFrameWindow* frame = GetFrameWindow(id); frame != nullptr && Find(id)->accelerators)
        frame->InstallAccelerators(*Find(id)->accelerators);
    switch (showCommand) {
    case SW_HIDE:
        widget->hide();
        break;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
        widget->showMinimized();
        break;
    case SW_RESTORE:
        widget->showNormal();
        widget->activateWindow();
        break;
    default:
        // Showing a window normally also makes it the active one, which gets the keyboard and
        // its shortcuts (without a window manager nothing else would).
        widget->show();
        if (widget->isWindow())
            widget->activateWindow();
        break;
    }
    Trace("show", QString::number(id));
}

bool QtBackend::IsMinimized(WindowId id) const {
    QWidget* top = TopLevelOf(id);
    return top != nullptr && top->isMinimized();
}

CSize QtBackend::GetClientSize(WindowId id) const {
    QWidget* widget = GetWidget(id);
    return widget != nullptr ? CSize(widget->width(), widget->height()) : CSize();
}

// ------------------------------------------------------------------------- painting

void QtBackend::InvalidateWindow(WindowId id, bool erase) {
    if (QtViewWidget* view = GetViewWidget(id))
        view->Invalidate(erase);
    else if (QWidget* widget = GetWidget(id))
        widget->update();
}

void QtBackend::ValidateWindow(WindowId id) {
    if (QtViewWidget* view = GetViewWidget(id))
        view->Validate();
}

PaintTarget QtBackend::BeginPaint(WindowId id) {
    if (QtViewWidget* view = GetViewWidget(id)) {
        if (m_trace != nullptr)
            Trace("paint-begin", QString::number(id));
        return view->BeginPaint();
    }
    return {};
}

void QtBackend::EndPaint(WindowId id) {
    if (GetViewWidget(id) == nullptr)
        return;
    // The sound stream opens once the first picture is done and on its way to the screen.
    if (!m_bStreamAsked) {
        m_bStreamAsked = true;
        QTimer::singleShot(0, &m_context, [this] { m_beeper->OpenStream(); });
    }
    if (m_trace == nullptr)
        return;
    Trace("paint-end", QString::number(id));
    if (!m_firstPaintTraced) {
        // Where the view is on the screen, for the measuring script's screenshots.
        m_firstPaintTraced = true;
        QWidget* view = GetViewWidget(id);
        QPoint at = view->mapToGlobal(QPoint(0, 0));
        Trace("first-paint", QStringLiteral("%1 %2 %3 %4 %5")
                                 .arg(id)
                                 .arg(at.x())
                                 .arg(at.y())
                                 .arg(view->width())
                                 .arg(view->height()));
    }
}

// ------------------------------------------------------------------------- timers

void QtBackend::SetTimer(WindowId id, UINT_PTR timerId, UINT periodMs) {
    if (Find(id) == nullptr)
        return;
    int interval = int(std::max<UINT>(1, periodMs));
    for (Timer& t : m_timers)
        if (t.window == id && t.id == timerId) {
            t.timer->start(interval);
            return;
        }
    auto* timer = new QTimer(&m_context);
    timer->setTimerType(Qt::PreciseTimer);
    QObject::connect(timer, &QTimer::timeout, &m_context,
                     [this, id, timerId] { DeliverTimer(id, timerId); });
    timer->start(interval);
    m_timers.push_back({id, timerId, timer});
}

void QtBackend::KillTimer(WindowId id, UINT_PTR timerId) {
    for (auto t = m_timers.begin(); t != m_timers.end(); ++t)
        if (t->window == id && t->id == timerId) {
            t->timer->stop();
            t->timer->deleteLater();
            m_timers.erase(t);
            return;
        }
}

void QtBackend::DeliverTimer(WindowId id, UINT_PTR timerId) {
    // What an earlier message asked to be painted is painted before the tick, and what the tick
    // asks for before the next one (and before anything else comes in).
    FlushPaints();
    if (m_trace != nullptr)
        Trace("tick", QString::number(timerId));
    if (CWnd* wnd = GetWnd(id))
        BackendEvents::Timer(*wnd, timerId);
    FlushPaints();
}

// ------------------------------------------------------------------------- boxes and dialogs

int QtBackend::RunMessageBox(WindowId owner, const CString& text, const CString& caption,
                             UINT type) {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    switch (type & MB_ICONMASK) {
    case MB_ICONSTOP:
        icon = QMessageBox::Critical;
        break;
    case MB_ICONQUESTION:
        icon = QMessageBox::Question;
        break;
    case MB_ICONEXCLAMATION:
        icon = QMessageBox::Warning;
        break;
    case MB_ICONINFORMATION:
        icon = QMessageBox::Information;
        break;
    default:
        break;
    }
    QPointer<QWidget> ownerWidget = TopLevelOf(owner);
    QMessageBox box(icon, DecodeText(caption), DecodeText(text), QMessageBox::Ok, ownerWidget);
    box.setObjectName(QStringLiteral("messageBox"));
    box.setTextFormat(Qt::PlainText);
    // The OK button is plain: the program's style gives the buttons of a box no icons (QtStyle.h).
    box.setWindowModality(Qt::ApplicationModal);
    Trace("box-open", box.text());
    box.exec();
    Trace("box-close", QString::number(GetModalDepth()));
    ActivateOwner(ownerWidget);
    // The only button is OK, and Esc on a box with only OK is OK as well.
    return IDOK;
}

int QtBackend::RunDialog(CDialog& dialog, const DialogTemplate& tmpl, WindowId owner) {
    CWinApp* app = AfxGetApp();
    QPointer<QWidget> ownerWidget = TopLevelOf(owner);
    QtDialogHost host(dialog, tmpl, app != nullptr ? &app->GetResources() : nullptr, ownerWidget);
    Trace("dialog-open", QString::number(tmpl.id));
    int result = host.Run();
    Trace("dialog-close", QString::number(result));
    ActivateOwner(ownerWidget);
    return result;
}

// The owner of a closed box is enabled again and takes the keyboard back, as it did before. A
// box that is still open under the closed one keeps its owner disabled and gets the keyboard
// instead.
void QtBackend::ActivateOwner(QWidget* owner) {
    if (QWidget* modal = QApplication::activeModalWidget(); modal != nullptr && modal->isVisible())
        modal->activateWindow();
    else if (owner != nullptr && owner->isVisible() && !owner->isMinimized())
        owner->activateWindow();
}

// ------------------------------------------------------------------------- menus and status bar

void QtBackend::SetMenuItemCheck(WindowId frame, UINT commandId, bool checked) {
    if (QtFrameWindow* f = GetFrameWindow(frame))
        f->SetMenuCheck(commandId, checked);
}

void QtBackend::SetStatusPanes(WindowId statusBar, const std::vector<CString>& indicatorTexts) {
    QtFrameWindow* frame = FrameOf(statusBar);
    if (frame == nullptr || Find(statusBar) == nullptr)
        return;
    std::vector<QString> indicators;
    for (const CString& text : indicatorTexts)
        indicators.push_back(DecodeText(text));
    frame->CreatePanes(indicators);
}

void QtBackend::SetStatusPaneText(WindowId statusBar, int pane, const CString& text) {
    if (QtFrameWindow* frame = FrameOf(statusBar))
        frame->SetPaneText(pane, DecodeText(text));
}

// ------------------------------------------------------------------------- system services

void QtBackend::MessageBeep(UINT) {
    ++m_beepCount;
    Trace("beep");
    m_beeper->Beep();
}

DWORD QtBackend::GetTickCount() const {
    auto now = std::chrono::steady_clock::now().time_since_epoch();
    return DWORD(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

void QtBackend::SetCursor(HCURSOR cursor) {
    m_cursor = cursor;
    QtViewWidget* view = GetViewWidget(m_cursorTarget);
    if (view == nullptr)
        return;
    if (cursor == nullptr) {
        view->ShowCursor(nullptr, QCursor(Qt::ArrowCursor));
        return;
    }
    auto it = m_cursors.find(cursor);
    if (it == m_cursors.end())
        it = m_cursors.emplace(cursor, CreateCursor(*cursor)).first;
    view->ShowCursor(cursor, it->second);
}

// ------------------------------------------------------------------------- the loop

int QtBackend::RunMessageLoop() {
    if (m_quit)
        return m_exitCode;
    m_loopRunning = true;
    int code = QApplication::exec();
    m_loopRunning = false;
    return m_quit ? m_exitCode : code;
}

void QtBackend::QuitMessageLoop(int exitCode) {
    m_quit = true;
    m_exitCode = exitCode;
    Trace("quit", QString::number(exitCode));
    // Outside the loop (a start-up that failed, a test) the next loop simply does not run;
    // Qt's exit would also make every later modal loop return at once.
    if (m_loopRunning)
        QCoreApplication::exit(exitCode);
}

void QtBackend::PostMessage(WindowId id, UINT message, WPARAM wParam, LPARAM lParam) {
    QMetaObject::invokeMethod(
        &m_context,
        [this, id, message, wParam, lParam] { DeliverPosted(id, message, wParam, lParam); },
        Qt::QueuedConnection);
}
