#include "platform/qt/QtResourceImages.h"

#include <cstdlib>
#include <cstring>

QImage CreateIconImage(const IconImage& image) {
    if (image.width <= 0 || image.height <= 0 ||
        image.argb.size() < std::size_t(image.width) * std::size_t(image.height))
        return QImage();
    QImage result(image.width, image.height, QImage::Format_ARGB32);
    for (int y = 0; y < image.height; ++y)
        std::memcpy(result.scanLine(y),
                    image.argb.data() + std::size_t(y) * std::size_t(image.width),
                    std::size_t(image.width) * sizeof(std::uint32_t));
    return result;
}

QIcon CreateIcon(const IconResource& icon) {
    QIcon result;
    for (const IconImage& image : icon.images) {
        QImage picture = CreateIconImage(image);
        if (!picture.isNull())
            result.addPixmap(QPixmap::fromImage(picture));
    }
    return result;
}

QImage CreateIconImage(const IconResource& icon, int size) {
    const IconImage* best = nullptr;
    for (const IconImage& image : icon.images)
        if (best == nullptr || std::abs(image.width - size) < std::abs(best->width - size))
            best = &image;
    return best != nullptr ? CreateIconImage(*best) : QImage();
}

CursorPlanes CreateCursorPlanes(const CursorResource& cursor) {
    // Index 0 is Qt's color0 (clear bit), index 1 its color1 (set bit).
    QImage bitmap(cursor.width, cursor.height, QImage::Format_Mono);
    bitmap.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    bitmap.fill(0);
    QImage mask = bitmap.copy();
    for (int y = 0; y < cursor.height && std::size_t(y) < cursor.rows.size(); ++y) {
        const char* row = cursor.rows[std::size_t(y)];
        for (int x = 0; x < cursor.width && row[x] != '\0'; ++x) {
            switch (row[x]) {
            case 'B':
                bitmap.setPixel(x, y, 1);
                mask.setPixel(x, y, 1);
                break;
            case 'W':
                mask.setPixel(x, y, 1);
                break;
            case 'I':
                bitmap.setPixel(x, y, 1);
                break;
            default:
                break;
            }
        }
    }
    return {QBitmap::fromImage(bitmap), QBitmap::fromImage(mask)};
}

QCursor CreateCursor(const CursorResource& cursor) {
    CursorPlanes planes = CreateCursorPlanes(cursor);
    return QCursor(planes.bitmap, planes.mask, cursor.hotX, cursor.hotY);
}
