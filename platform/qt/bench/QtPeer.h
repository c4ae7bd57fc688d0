#pragma once
// QtPeer: Qt's smooth image scaling, for the software GDI's benchmark to measure against: a
// QPainter on a QImage drawing a source image over the whole destination with
// SmoothPixmapTransform. The interface is plain C++ so that code outside platform/ can use it
// without a Qt header.

#include <cstdint>
#include <memory>

class QtPeer {
public:
    // sourcePixels: sourceWidth * sourceHeight pixels of 0xFFRRGGBB, rows from the top, copied.
    QtPeer(const std::uint32_t* sourcePixels, int sourceWidth, int sourceHeight, int destWidth,
           int destHeight);
    ~QtPeer();
    QtPeer(const QtPeer&) = delete;
    QtPeer& operator=(const QtPeer&) = delete;

    // One smooth draw of the whole source over the whole destination.
    void Draw();
    // The destination's pixels, 0xFFRRGGBB, rows from the top, destWidth per row.
    const std::uint32_t* GetResult() const;

private:
    struct Images;
    std::unique_ptr<Images> m_images;
};
