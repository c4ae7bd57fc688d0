#pragma once
// QtStyle: the desktop's own widget style, with one change. Every menu bar asks its style for
// the icon of the button that shows the menus that do not fit; the stock styles read it from an
// image file, and reading any image file makes Qt load every image-format plug-in it has to see
// which one reads it (GIF, ICO, JPEG... none of which the program ever shows). Here that icon,
// a double chevron, is drawn in code, so starting the program loads no image plug-in.

#include <QProxyStyle>

class QtStyle : public QProxyStyle {
public:
    // baseKey: the style the application would have used (QStyle::name() of it).
    explicit QtStyle(const QString& baseKey);

    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};
