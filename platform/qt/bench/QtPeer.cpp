/*
 * Keeps a source and a destination QImage behind a private struct: the constructor fills both,
 * Draw scales one onto the other, and GetResult exposes the destination's own memory, valid only
 * while the object lives.
 */
#include "platform/qt/bench/QtPeer.h"

#include <QImage>
#include <QPainter>

struct QtPeer::Images {
    QImage source;
    QImage dest;
};

QtPeer::QtPeer(const std::uint32_t* sourcePixels, int sourceWidth, int sourceHeight, int destWidth,
               int destHeight)
    : m_images(std::make_unique<Images>()) {
    m_images->source = QImage(sourceWidth, sourceHeight, QImage::Format_RGB32);
    for (int y = 0; y < sourceHeight; ++y)
        std::copy(sourcePixels + std::ptrdiff_t(y) * sourceWidth,
                  sourcePixels + std::ptrdiff_t(y + 1) * sourceWidth,
                  reinterpret_cast<std::uint32_t*>(m_images->source.scanLine(y)));
    m_images->dest = QImage(destWidth, destHeight, QImage::Format_RGB32);
    m_images->dest.fill(Qt::white);
}

QtPeer::~QtPeer() = default;

void QtPeer::Draw() {
    QPainter painter(&m_images->dest);
    // Source mode replaces the destination's pixels instead of blending, so repeated draws do not
    // build on earlier results.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawImage(QRect(0, 0, m_images->dest.width(), m_images->dest.height()),
                      m_images->source);
}

const std::uint32_t* QtPeer::GetResult() const {
    // Pixels of four bytes leave QImage's rows without padding, so row y starts at word y *
    // destWidth.
    return reinterpret_cast<const std::uint32_t*>(m_images->dest.constBits());
}
