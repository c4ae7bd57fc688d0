#pragma once
// QtStyle: the desktop's own widget style, with two changes, both so that the program reads no
// image file it does not show. Reading any image file makes Qt load every image-format plug-in
// it has to see which one reads it (GIF, ICO, JPEG... none of which the program ever shows),
// which costs time and memory.
//  - Every menu bar asks its style for the icon of the button that shows the menus that do not
//    fit; the stock styles read it from an image file. Here that icon, a double chevron, is
//    drawn in code, so starting the program loads no image plug-in.
//  - The OK button of a message box is plain, without the picture some desktops put on the
//    buttons of a box: the style says that the buttons of a button box have no icons, so the
//    box never loads one (opening the first box loaded the image plug-ins for it).

#include <QProxyStyle>

class QtStyle : public QProxyStyle {
public:
    // baseKey: the style the application would have used (QStyle::name() of it).
    explicit QtStyle(const QString& baseKey);

    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr,
                  const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;
};
