#include "platform/qt/QtFrameWindow.h"

#include "framework/Messages.h"
#include "platform/qt/QtBackend.h"
#include "platform/qt/QtResourceImages.h"
#include "platform/qt/QtText.h"
#include "platform/qt/QtTrace.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>

namespace {
Qt::WindowFlags FlagsForStyle(DWORD style) {
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if ((style & WS_SYSMENU) != 0)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if ((style & WS_MINIMIZEBOX) != 0)
        flags |= Qt::WindowMinimizeButtonHint;
    if ((style & WS_MAXIMIZEBOX) != 0)
        flags |= Qt::WindowMaximizeButtonHint;
    return flags;
}

// The Qt key of a virtual-key code of the accelerator table.
int QtKeyOfVirtualKey(WORD key) {
    if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9'))
        return int(key);
    if (key >= 0x70 && key <= 0x87)
        return Qt::Key_F1 + (key - 0x70);
    switch (key) {
    case VK_RETURN:
        return Qt::Key_Return;
    case VK_ESCAPE:
        return Qt::Key_Escape;
    case 0x2E:
        return Qt::Key_Delete;
    case 0x2D:
        return Qt::Key_Insert;
    default:
        return 0;
    }
}
// The window's own icon goes up to 64 pixels, what title bars, task bars and window switchers
// draw from it; the desktop shows larger icons from the icon theme (the entry's Icon=radozu,
// matched to the window by its class and app id). Qt hands every size offered to the window
// system and copies them for each box and dialog, so the larger images only cost memory: 0.3 to
// 0.4 MiB of a session's peak (scripts/measure-qt-floor.sh, alternated with the program that
// offered 128 and 256 pixels too).
constexpr int kLargestWindowIcon = 64;

} // namespace

QtFrameWindow::QtFrameWindow(QtBackend& backend, WindowId id, const WindowDesc& desc,
                             const Resources* resources)
    : QMainWindow(nullptr, FlagsForStyle(desc.style)), m_backend(backend), m_id(id),
      m_requested(desc.rect), m_resizable((desc.style & WS_THICKFRAME) != 0) {
    setObjectName(QStringLiteral("frame"));
    setWindowTitle(DecodeText(desc.caption));
    if (resources != nullptr && desc.iconId != 0)
        if (const IconResource* icon = resources->FindIcon(desc.iconId))
            setWindowIcon(CreateIcon(*icon, kLargestWindowIcon));
    if (desc.menu != nullptr) {
        menuBar()->setNativeMenuBar(false);
        for (const MenuItemTemplate& item : desc.menu->items) {
            if (item.kind != MenuItemTemplate::Kind::Popup)
                continue;
            QMenu* menu = menuBar()->addMenu(DecodeText(CString(item.text)));
            WatchMenu(menu);
            BuildMenu(menu, item.children);
        }
    }
    if (!m_requested.IsRectEmpty()) {
        // Without a window manager the outer frame is the widget; with one, the borders are
        // taken off once they are known (CorrectOuterSize).
        move(m_requested.left, m_requested.top);
        resize(m_requested.Width(), m_requested.Height());
    }
}

void QtFrameWindow::BuildMenu(QMenu* menu, std::span<const MenuItemTemplate> items) {
    for (const MenuItemTemplate& item : items) {
        switch (item.kind) {
        case MenuItemTemplate::Kind::Separator:
            menu->addSeparator();
            break;
        case MenuItemTemplate::Kind::Popup: {
            QMenu* sub = menu->addMenu(DecodeText(CString(item.text)));
            WatchMenu(sub);
            BuildMenu(sub, item.children);
            break;
        }
        case MenuItemTemplate::Kind::Command: {
            // The text after "\t" is the accelerator label, which the menu shows right-aligned;
            // the keys themselves are the accelerator table's shortcuts.
            QAction* action = menu->addAction(DecodeText(CString(item.text)));
            const UINT commandId = item.id;
            action->setData(QVariant::fromValue(commandId));
            m_actions.emplace(commandId, action);
            connect(action, &QAction::triggered, this, [this, commandId] {
                // Qt flips a checkable item by itself; only CheckMenuItem may change it.
                SetMenuCheck(commandId, IsMenuChecked(commandId));
                m_backend.DeliverCommand(m_id, commandId);
            });
            SetMenuCheck(commandId, item.checked);
            break;
        }
        }
    }
}

void QtFrameWindow::WatchMenu(QMenu* menu) {
    connect(menu, &QMenu::aboutToShow, this, [this] {
        Trace("menu-show");
        m_menuOpen = true;
        // The pop-up's title is highlighted: no item, no prompt.
        m_backend.DeliverMenuSelect(m_id, 0);
    });
    // A prompt that does not fit pane 0 is shown whole as the item's tooltip as well.
    menu->setToolTipsVisible(true);
    connect(menu, &QMenu::hovered, this, [this](QAction* action) {
        m_menuOpen = true;
        UINT commandId = 0;
        if (action != nullptr && action->menu() == nullptr && !action->isSeparator())
            commandId = action->data().toUInt();
        m_backend.DeliverMenuSelect(m_id, commandId);
        if (commandId != 0) {
            const QString prompt = GetPaneText(0);
            action->setToolTip(PromptFits(prompt) ? QString() : prompt);
        }
    });
    // A sub-menu closing, or one top menu giving way to the next, is not the end of the menu.
    connect(menu, &QMenu::aboutToHide, this,
            [this] { QTimer::singleShot(0, this, [this] { CheckMenuClosed(); }); });
}

void QtFrameWindow::CheckMenuClosed() {
    if (!m_menuOpen || QApplication::activePopupWidget() != nullptr)
        return;
    m_menuOpen = false;
    ReturnKeyboardToView();
    Trace("menu-closed");
    m_backend.DeliverMenuClosed(m_id);
}

void QtFrameWindow::Trace(const char* event) const {
    if (QtTrace* trace = m_backend.GetTrace())
        trace->Write(event);
}

void QtFrameWindow::ReturnKeyboardToView() {
    // Esc in a menu that was opened from the bar leaves Qt's menu bar in keyboard navigation: it
    // keeps the keyboard focus, with its title highlighted, until a second Esc or a change of
    // focus. The flag keys would go to the bar meanwhile. Once the menu has closed, however it
    // closed, the view takes the keyboard back, which also ends the bar's navigation. While a
    // box that an item opened is up, this only decides where the keyboard goes when it closes.
    QWidget* view = focusProxy();
    if (view != nullptr && focusWidget() != view)
        view->setFocus(Qt::PopupFocusReason);
}

QAction* QtFrameWindow::FindAction(UINT commandId) const {
    auto it = m_actions.find(commandId);
    return it == m_actions.end() ? nullptr : it->second;
}

void QtFrameWindow::SetMenuCheck(UINT commandId, bool checked) {
    m_checks[commandId] = checked;
    auto [first, last] = m_actions.equal_range(commandId);
    for (auto it = first; it != last; ++it) {
        // Only a checked item is checkable, so that an unchecked one shows no empty box.
        it->second->setCheckable(checked);
        it->second->setChecked(checked);
    }
}

bool QtFrameWindow::IsMenuChecked(UINT commandId) const {
    auto it = m_checks.find(commandId);
    return it != m_checks.end() && it->second;
}

void QtFrameWindow::InstallAccelerators(const AcceleratorTable& table) {
    if (m_acceleratorsInstalled)
        return;
    m_acceleratorsInstalled = true;
    for (const AcceleratorEntry& entry : table.entries) {
        int key = QtKeyOfVirtualKey(entry.key);
        if (key == 0 || (entry.flags & FVIRTKEY) == 0)
            continue;
        Qt::KeyboardModifiers modifiers;
        if ((entry.flags & FCONTROL) != 0)
            modifiers |= Qt::ControlModifier;
        if ((entry.flags & FSHIFT) != 0)
            modifiers |= Qt::ShiftModifier;
        if ((entry.flags & FALT) != 0)
            modifiers |= Qt::AltModifier;
        auto* shortcut =
            new QShortcut(QKeySequence(QKeyCombination(modifiers, Qt::Key(key))), this);
        shortcut->setContext(Qt::WindowShortcut);
        const UINT commandId = entry.command;
        connect(shortcut, &QShortcut::activated, this,
                [this, commandId] { m_backend.DeliverCommand(m_id, commandId); });
    }
}

void QtFrameWindow::SetView(QWidget* view) {
    // The view's sunken client edge.
    auto* edge = new QFrame(this);
    edge->setObjectName(QStringLiteral("clientEdge"));
    edge->setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    auto* layout = new QVBoxLayout(edge);
    layout->setContentsMargins(edge->frameWidth(), edge->frameWidth(), edge->frameWidth(),
                               edge->frameWidth());
    layout->setSpacing(0);
    view->setParent(edge);
    layout->addWidget(view);
    setCentralWidget(edge);
    setFocusProxy(view);
    view->setFocus(Qt::OtherFocusReason);
}

namespace {
// The font of the desktop's status bars: the one its theme names for them, else its small font,
// else (a desktop that names neither) its general font a point smaller, as desktops that name a
// small font make it.
QFont StatusFont() {
    const QFont general = QApplication::font();
    for (const char* name : {"QStatusBar", "QSmallFont"}) {
        const QFont font = QApplication::font(name);
        if (font != general)
            return font;
    }
    QFont small = general;
    if (general.pointSizeF() > 0)
        small.setPointSizeF(std::max(7.0, general.pointSizeF() - 1.0));
    return small;
}

// Room on each side of an indicator's text, inside its sunken frame.
constexpr int IndicatorPadding = 1;
// Between two panes.
constexpr int PaneGap = 2;
} // namespace

void QtFrameWindow::CreatePanes(const std::vector<QString>& indicatorTexts) {
    QStatusBar* bar = statusBar();
    bar->setFont(StatusFont());
    delete m_paneRow;
    m_panes.clear();
    // All panes in one row of their own, so that the gaps between them are as narrow as the
    // classic status bar's, not the wide spacing Qt puts between the status bar's widgets.
    m_paneRow = new QWidget(bar);
    m_paneRow->setObjectName(QStringLiteral("panes"));
    auto* row = new QHBoxLayout(m_paneRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(PaneGap);
    for (std::size_t i = 0; i < indicatorTexts.size(); ++i) {
        auto* pane = new QLabel(m_paneRow);
        pane->setObjectName(QStringLiteral("pane%1").arg(i));
        pane->setTextFormat(Qt::PlainText);
        pane->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        if (i == 0) {
            // Pane 0 takes what the indicators leave; a prompt longer than that is cut, and
            // its menu item shows it whole as its tooltip.
            pane->setMinimumWidth(0);
            pane->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
            row->addWidget(pane, 1);
        } else {
            // As wide as its indicator text needs, whether the text is shown or not.
            int width = pane->fontMetrics().horizontalAdvance(indicatorTexts[i]) +
                        2 * (pane->frameWidth() + IndicatorPadding);
            pane->setFixedWidth(width);
            pane->setAlignment(Qt::AlignCenter);
            row->addWidget(pane);
        }
        m_panes.push_back(pane);
    }
    bar->addWidget(m_paneRow, 1);
}

bool QtFrameWindow::PromptFits(const QString& text) const {
    if (m_panes.empty())
        return text.isEmpty();
    const QLabel* pane = m_panes.front();
    return pane->fontMetrics().horizontalAdvance(text) <= pane->contentsRect().width();
}

void QtFrameWindow::SetPaneText(int pane, const QString& text) {
    if (pane >= 0 && std::size_t(pane) < m_panes.size())
        m_panes[std::size_t(pane)]->setText(text);
}

QString QtFrameWindow::GetPaneText(int pane) const {
    if (pane >= 0 && std::size_t(pane) < m_panes.size())
        return m_panes[std::size_t(pane)]->text();
    return QString();
}

bool QtFrameWindow::event(QEvent* event) {
    // The status bar shows the program's prompts only, never Qt's status tips.
    if (event->type() == QEvent::StatusTip)
        return true;
    return QMainWindow::event(event);
}

void QtFrameWindow::closeEvent(QCloseEvent* event) {
    // The frame decides; when it agrees, it destroys the window through the backend.
    event->ignore();
    m_backend.DeliverClose(m_id);
}

void QtFrameWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange)
        return;
    auto* change = static_cast<QWindowStateChangeEvent*>(event);
    // There is no maximised state: the window goes back to its size.
    if (windowState().testFlag(Qt::WindowMaximized) ||
        windowState().testFlag(Qt::WindowFullScreen)) {
        setWindowState(windowState() & ~(Qt::WindowMaximized | Qt::WindowFullScreen));
        return;
    }
    if (change->oldState().testFlag(Qt::WindowMinimized) &&
        !windowState().testFlag(Qt::WindowMinimized))
        m_backend.RestoreFrame(m_id);
}

void QtFrameWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!m_resizable)
        setFixedSize(size());
    if (!m_sizeCorrected && !m_requested.IsRectEmpty())
        QTimer::singleShot(0, this, [this] { CorrectOuterSize(); });
}

void QtFrameWindow::CorrectOuterSize() {
    if (m_sizeCorrected || windowHandle() == nullptr)
        return;
    QMargins margins = windowHandle()->frameMargins();
    if (margins.isNull()) {
        // The window manager may not have framed the window yet: look again for a while.
        if (++m_sizeChecks < 20)
            QTimer::singleShot(50, this, [this] { CorrectOuterSize(); });
        return;
    }
    m_sizeCorrected = true;
    resize(m_requested.Width() - margins.left() - margins.right(),
           m_requested.Height() - margins.top() - margins.bottom());
    move(m_requested.left, m_requested.top);
}
