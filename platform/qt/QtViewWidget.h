#pragma once
// QtViewWidget: the widget of a framework view. It keeps the view's persistent surface and its
// invalid state: a paint event of an invalid view first lets the framework paint (erasing the
// surface when the invalidation asked for it), then shows the surface 1:1 (on a high-density
// screen scaled as a whole, pixel for pixel, without smoothing). Mouse and key events become
// the classic messages: presses, releases and double clicks in the window system's order
// (press, release, double click, release), releases outside the view dropped (the view does
// not capture the mouse), key presses and releases with virtual-key codes, auto-repeat as
// further key-downs with the previous-state bit.

#include "framework/Backend.h"
#include "framework/gdi/Surface.h"

#include <QWidget>

#include <map>

class QtBackend;

class QtViewWidget : public QWidget {
public:
    QtViewWidget(QtBackend& backend, WindowId id, QWidget* parent);

    WindowId GetId() const { return m_id; }
    const Surface& GetSurface() const { return m_surface; }

    void Invalidate(bool erase);
    void Validate();
    bool IsInvalid() const { return m_invalid; }
    bool IsErasePending() const { return m_erase; }
    PaintTarget BeginPaint();
    // Paints now when an invalidation is waiting and the view can be seen.
    void FlushPaint();
    // The cursor shown over the view (unchanged cursors are not set again).
    void ShowCursor(HCURSOR handle, const QCursor& cursor);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    // Tab is a key like any other here, not focus navigation.
    bool focusNextPrevChild(bool next) override;

private:
    bool CanBeSeen() const;
    void DeliverButton(QMouseEvent* event, UINT leftMessage, UINT rightMessage);

    QtBackend& m_backend;
    WindowId m_id;
    Surface m_surface;
    bool m_invalid = false;
    bool m_erase = false;
    HCURSOR m_shownCursor = nullptr;
    bool m_cursorSet = false;
    // The virtual key of each key held down, by scan code, so that a release names the key its
    // press named (Num Lock may have changed meanwhile).
    std::map<quint32, UINT> m_keysDown;
};
