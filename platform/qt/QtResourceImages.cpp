#include "platform/qt/QtResourceImages.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>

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

namespace {

// An icon whose pictures are made from the resource when they are asked for, instead of being
// kept as pixmaps for the program's life: the resource's images are in the program already, and
// the window system asks for each size once, when the window is made. A size the resource has
// is its own image; another one is the nearest larger image (else the largest) scaled down
// smoothly, and the disabled and selected looks come from the style, as for any icon.
class ResourceIconEngine : public QIconEngine {
public:
    ResourceIconEngine(const IconResource& icon, int largest) : m_icon(icon), m_largest(largest) {
        // Without an image that small, the icon has every image.
        bool any = false;
        for (const IconImage& image : m_icon.images)
            any = any || Offered(image);
        if (!any)
            m_largest = 0;
    }

    QIconEngine* clone() const override { return new ResourceIconEngine(m_icon, m_largest); }
    QString key() const override { return QStringLiteral("radozu-resource"); }
    bool isNull() override { return m_icon.images.empty(); }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        QList<QSize> sizes;
        for (const IconImage& image : m_icon.images)
            if (Offered(image))
                sizes.append(QSize(image.width, image.height));
        return sizes;
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        const IconImage* image = BestMatch(size);
        if (image == nullptr)
            return QSize();
        return QSize(image->width, image->height).scaled(size.boundedTo(QSize(image->width, image->height)),
                                                         Qt::KeepAspectRatio);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        const IconImage* image = BestMatch(size);
        if (image == nullptr)
            return QPixmap();
        QPixmap picture = QPixmap::fromImage(CreateIconImage(*image));
        const QSize wanted = actualSize(size, mode, state);
        if (picture.size() != wanted)
            picture = picture.scaled(wanted, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        if (mode != QIcon::Normal) {
            QStyleOption option(0);
            option.palette = QGuiApplication::palette();
            picture = QApplication::style()->generatedIconPixmap(mode, picture, &option);
        }
        return picture;
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
    }

private:
    bool Offered(const IconImage& image) const {
        return m_largest <= 0 || (image.width <= m_largest && image.height <= m_largest);
    }

    // The smallest image at least as large as size, else the largest.
    const IconImage* BestMatch(const QSize& size) const {
        const IconImage* best = nullptr;
        for (const IconImage& image : m_icon.images) {
            if (!Offered(image))
                continue;
            const bool fits = image.width >= size.width() && image.height >= size.height();
            if (best == nullptr) {
                best = &image;
                continue;
            }
            const bool bestFits = best->width >= size.width() && best->height >= size.height();
            if (fits ? !bestFits || image.width < best->width : !bestFits && image.width > best->width)
                best = &image;
        }
        return best;
    }

    const IconResource& m_icon; // the program's resources live as long as the program
    int m_largest;              // the largest image offered, or 0 for all of them
};

} // namespace

QIcon CreateIcon(const IconResource& icon, int largest) {
    return QIcon(new ResourceIconEngine(icon, largest));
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
