#pragma once
// QtResourceImages: the program's icon and cursor resources as Qt pictures. Icons are ARGB
// pixel arrays; the cursor is monochrome pixel art whose 'I' pixels invert the screen beneath,
// which Qt offers as the bitmap-without-mask combination (honoured where the window system can
// invert; elsewhere those pixels are transparent).

#include "framework/Resources.h"

#include <QBitmap>
#include <QCursor>
#include <QIcon>
#include <QImage>

// One image of an icon resource, or a null image.
QImage CreateIconImage(const IconImage& image);
// The sizes of an icon resource up to largest pixels (every size for 0, or when none is that
// small); each picture is made from the resource when it is asked for, so the resource must
// outlive the icon (the program's resources are constants).
QIcon CreateIcon(const IconResource& icon, int largest = 0);
// The image of the icon closest to size pixels.
QImage CreateIconImage(const IconResource& icon, int size);

// The cursor's two planes as Qt wants them: bitmap bits set for 'B' and 'I', mask bits set for
// 'W' and 'B'.
struct CursorPlanes {
    QBitmap bitmap;
    QBitmap mask;
};
CursorPlanes CreateCursorPlanes(const CursorResource& cursor);
QCursor CreateCursor(const CursorResource& cursor);
