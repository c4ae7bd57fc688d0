/*
 * Scales one picture to a fixed output size through pixman. The constructor copies the source,
 * wraps both pixel buffers as pixman images and sets scale, filter and edges once, so that a draw
 * costs only the composite. Each draw overwrites the same buffer, which GetResult exposes and the
 * object owns.
 */
#include "bench/common/PixmanPeer.h"

#include <pixman.h>

#include <vector>

struct PixmanPeer::Images {
    std::vector<std::uint32_t> source;
    std::vector<std::uint32_t> dest;
    int destWidth = 0;
    int destHeight = 0;
    pixman_image_t* sourceImage = nullptr;
    pixman_image_t* destImage = nullptr;

    // The images only point into the two vectors; they are released here, before the members
    // holding the pixels are destroyed.
    ~Images() {
        if (sourceImage != nullptr)
            pixman_image_unref(sourceImage);
        if (destImage != nullptr)
            pixman_image_unref(destImage);
    }
};

PixmanPeer::PixmanPeer(const std::uint32_t* sourcePixels, int sourceWidth, int sourceHeight,
                       int destWidth, int destHeight)
    : m_images(std::make_unique<Images>()) {
    Images& im = *m_images;
    im.source.assign(sourcePixels,
                     sourcePixels + std::size_t(sourceWidth) * std::size_t(sourceHeight));
    im.dest.assign(std::size_t(destWidth) * std::size_t(destHeight), 0xFFFFFFFFu);
    im.destWidth = destWidth;
    im.destHeight = destHeight;
    im.sourceImage = pixman_image_create_bits(PIXMAN_x8r8g8b8, sourceWidth, sourceHeight,
                                              im.source.data(), sourceWidth * 4);
    im.destImage = pixman_image_create_bits(PIXMAN_x8r8g8b8, destWidth, destHeight, im.dest.data(),
                                            destWidth * 4);
    pixman_transform_t transform;
    // The transform leads from destination to source, so the scale is source over destination: 250
    // columns drawn 500 wide give 0.5. Both destination sizes must be above zero.
    pixman_transform_init_scale(&transform, pixman_double_to_fixed(double(sourceWidth) / destWidth),
                                pixman_double_to_fixed(double(sourceHeight) / destHeight));
    pixman_image_set_transform(im.sourceImage, &transform);
    pixman_image_set_filter(im.sourceImage, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    pixman_image_set_repeat(im.sourceImage, PIXMAN_REPEAT_PAD);
}

PixmanPeer::~PixmanPeer() = default;

void PixmanPeer::Draw() {
    pixman_image_composite32(PIXMAN_OP_SRC, m_images->sourceImage, nullptr, m_images->destImage, 0,
                             0, 0, 0, 0, 0, m_images->destWidth, m_images->destHeight);
}

const std::uint32_t* PixmanPeer::GetResult() const {
    return m_images->dest.data();
}
