#pragma once
// PixmanPeer: pixman's bilinear scaling (PIXMAN_FILTER_BILINEAR, edges padded), for the
// benchmarks to measure our smooth stretch against: a whole source image composited over a
// whole destination with PIXMAN_OP_SRC. Same interface as QtPeer, without a pixman header.

#include <cstdint>
#include <memory>

class PixmanPeer {
public:
    // sourcePixels: sourceWidth * sourceHeight pixels of 0xFFRRGGBB, rows from the top, copied.
    PixmanPeer(const std::uint32_t* sourcePixels, int sourceWidth, int sourceHeight, int destWidth,
               int destHeight);
    ~PixmanPeer();
    PixmanPeer(const PixmanPeer&) = delete;
    PixmanPeer& operator=(const PixmanPeer&) = delete;

    // One bilinear draw of the whole source over the whole destination.
    void Draw();
    // The destination's pixels, 0xFFRRGGBB, rows from the top, destWidth per row.
    const std::uint32_t* GetResult() const;

private:
    struct Images;
    std::unique_ptr<Images> m_images;
};
