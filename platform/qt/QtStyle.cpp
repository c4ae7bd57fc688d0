/*
 * A proxy over the base style that answers two queries itself: the tool-bar extension icons,
 * painted from paths into pixmaps, and the hint about button-box icons. Other icon and hint
 * queries pass on to the base style with their arguments unchanged.
 */
#include "platform/qt/QtStyle.h"

#include <QApplication>
#include <QIcon>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPixmap>
#include <QWidget>

namespace {

// Two chevrons pointing right (or down), in the text colour, at size x size pixels.
QPixmap DrawChevrons(int size, bool down, const QColor& colour) {
    QPixmap pixmap(size, size);
    // A new QPixmap has undefined contents; the fill clears it and gives it the alpha that keeps
    // the background visible.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(colour, size / 8.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    const double s = size;
    // Offsets and points are fractions of the size. At 16 pixels, pointing right, the first
    // chevron runs from x 3.52 to its tip at 7.04 and the second from 8.32 to 11.84, both between
    // y 4 and 12.
    for (const double offset : {0.22, 0.52}) {
        QPainterPath path;
        if (down) {
            path.moveTo(0.25 * s, offset * s);
            path.lineTo(0.5 * s, (offset + 0.22) * s);
            path.lineTo(0.75 * s, offset * s);
        } else {
            path.moveTo(offset * s, 0.25 * s);
            path.lineTo((offset + 0.22) * s, 0.5 * s);
            path.lineTo(offset * s, 0.75 * s);
        }
        painter.drawPath(path);
    }
    return pixmap;
}

} // namespace

QtStyle::QtStyle(const QString& baseKey) : QProxyStyle(baseKey) {}

QIcon QtStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption* option,
                            const QWidget* widget) const {
    if (standardIcon != SP_ToolBarHorizontalExtensionButton &&
        standardIcon != SP_ToolBarVerticalExtensionButton)
        return QProxyStyle::standardIcon(standardIcon, option, widget);
    const bool down = standardIcon == SP_ToolBarVerticalExtensionButton;
    // The colour is fixed in the pixmaps here, so an icon already handed out does not follow a
    // later palette change.
    const QColor colour = (widget != nullptr ? widget->palette() : QApplication::palette())
                              .color(QPalette::ButtonText);
    QIcon icon;
    for (const int size : {16, 32})
        icon.addPixmap(DrawChevrons(size, down, colour));
    return icon;
}

int QtStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                       QStyleHintReturn* returnData) const {
    if (hint == SH_DialogButtonBox_ButtonsHaveIcons)
        return 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}
