#include "platform/qt/QtViewWidget.h"

#include "framework/CWnd.h"
#include "framework/Messages.h"
#include "platform/qt/QtBackend.h"
#include "platform/qt/QtKeyMap.h"

#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

QtViewWidget::QtViewWidget(QtBackend& backend, WindowId id, QWidget* parent)
    : QWidget(parent), m_backend(backend), m_id(id) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAutoFillBackground(false);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // The flag keys must reach the game as keys, not as an input method's composition.
    setAttribute(Qt::WA_InputMethodEnabled, false);
    setObjectName(QStringLiteral("view"));
}

bool QtViewWidget::CanBeSeen() const {
    return isVisible() && !window()->isMinimized();
}

void QtViewWidget::Invalidate(bool erase) {
    m_invalid = true;
    m_erase = m_erase || erase;
    update();
}

void QtViewWidget::Validate() {
    m_invalid = false;
    m_erase = false;
}

PaintTarget QtViewWidget::BeginPaint() {
    PaintTarget target;
    target.surface = &m_surface;
    target.erase = m_erase;
    Validate();
    return target;
}

void QtViewWidget::FlushPaint() {
    if (m_invalid && CanBeSeen())
        repaint();
}

void QtViewWidget::ShowCursor(HCURSOR handle, const QCursor& cursor) {
    if (m_cursorSet && handle == m_shownCursor)
        return;
    m_cursorSet = true;
    m_shownCursor = handle;
    setCursor(cursor);
}

void QtViewWidget::paintEvent(QPaintEvent*) {
    // A minimised window gets no paints: the invalidation waits for its return.
    if (m_invalid && !window()->isMinimized())
        m_backend.PaintView(m_id);
    if (m_surface.Width() == 0 || m_surface.Height() == 0)
        return;
    // The surface's memory as it is: 0xFFRRGGBB words, rows without padding.
    QImage image(reinterpret_cast<const uchar*>(m_surface.Data()), m_surface.Width(),
                 m_surface.Height(), m_surface.Width() * 4, QImage::Format_RGB32);
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(QRect(0, 0, m_surface.Width(), m_surface.Height()), image);
}

void QtViewWidget::resizeEvent(QResizeEvent*) {
    m_surface.Resize(width(), height());
    m_backend.DeliverResize(m_id, size());
}

namespace {
WPARAM ButtonFlags(const QMouseEvent& event) {
    WPARAM flags = 0;
    if (event.buttons().testFlag(Qt::LeftButton))
        flags |= MK_LBUTTON;
    if (event.buttons().testFlag(Qt::RightButton))
        flags |= MK_RBUTTON;
    if (event.modifiers().testFlag(Qt::ShiftModifier))
        flags |= MK_SHIFT;
    if (event.modifiers().testFlag(Qt::ControlModifier))
        flags |= MK_CONTROL;
    return flags;
}
} // namespace

void QtViewWidget::DeliverButton(QMouseEvent* event, UINT leftMessage, UINT rightMessage) {
    UINT message = 0;
    if (event->button() == Qt::LeftButton)
        message = leftMessage;
    else if (event->button() == Qt::RightButton)
        message = rightMessage;
    if (message == 0) {
        event->ignore();
        return;
    }
    m_backend.DeliverMouseButton(m_id, message, ButtonFlags(*event), event->position().toPoint());
}

void QtViewWidget::mousePressEvent(QMouseEvent* event) {
    m_backend.DeliverSetCursor(m_id, event->button() == Qt::RightButton ? WM_RBUTTONDOWN
                                                                        : WM_LBUTTONDOWN);
    DeliverButton(event, WM_LBUTTONDOWN, WM_RBUTTONDOWN);
}

void QtViewWidget::mouseReleaseEvent(QMouseEvent* event) {
    // Qt grabs the mouse for the widget that got the press; the view does not capture it, so a
    // release outside the view is not the view's.
    if (!rect().contains(event->position().toPoint()))
        return;
    DeliverButton(event, WM_LBUTTONUP, WM_RBUTTONUP);
}

void QtViewWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    DeliverButton(event, WM_LBUTTONDBLCLK, WM_RBUTTONDBLCLK);
}

void QtViewWidget::mouseMoveEvent(QMouseEvent* event) {
    if (rect().contains(event->position().toPoint()))
        m_backend.DeliverSetCursor(m_id, WM_MOUSEMOVE);
}

void QtViewWidget::enterEvent(QEnterEvent*) {
    m_backend.DeliverSetCursor(m_id, WM_MOUSEMOVE);
}

namespace {
// Alt combinations and F10 are system keys, which belong to the menu, not to the view.
bool IsSystemKey(const QKeyEvent& event) {
    return event.modifiers().testFlag(Qt::AltModifier) || event.key() == Qt::Key_Alt ||
           event.key() == Qt::Key_AltGr || event.key() == Qt::Key_F10;
}
} // namespace

void QtViewWidget::keyPressEvent(QKeyEvent* event) {
    m_backend.GetLockKeys().TrackKeyPress(event->key(), event->isAutoRepeat());
    m_backend.RequestIdleUpdate();
    if (IsSystemKey(*event)) {
        event->ignore();
        return;
    }
    UINT vk = MapKeyToVirtualKey(DescribeKeyEvent(*event));
    if (vk == 0) {
        event->ignore();
        return;
    }
    const quint32 scan = event->nativeScanCode();
    const bool repeat = event->isAutoRepeat();
    if (scan != 0) {
        // A repeat names the key its first press named.
        if (auto it = m_keysDown.find(scan); repeat && it != m_keysDown.end())
            vk = it->second;
        m_keysDown[scan] = vk;
    }
    m_backend.DeliverKey(m_id, WM_KEYDOWN, vk, MakeKeyLParam(scan, repeat, false));
}

void QtViewWidget::keyReleaseEvent(QKeyEvent* event) {
    m_backend.RequestIdleUpdate();
    // Auto-repeat comes as a release and a press; the classic system sends only the presses.
    if (event->isAutoRepeat())
        return;
    const quint32 scan = event->nativeScanCode();
    UINT vk = 0;
    if (auto it = m_keysDown.find(scan); scan != 0 && it != m_keysDown.end()) {
        vk = it->second;
        m_keysDown.erase(it);
    } else {
        vk = MapKeyToVirtualKey(DescribeKeyEvent(*event));
    }
    if (IsSystemKey(*event) || vk == 0) {
        event->ignore();
        return;
    }
    m_backend.DeliverKey(m_id, WM_KEYUP, vk, MakeKeyLParam(scan, true, true));
}

bool QtViewWidget::focusNextPrevChild(bool) {
    return false;
}
