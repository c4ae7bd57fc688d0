// The uncompressed PNG writer of the builds without a PNG library, read back by libpng: every
// pixel comes back, also for pictures larger than one stored block.

#include "tools/make-sprites/StoredPng.h"

#include <gtest/gtest.h>
#include <png.h>

#include <vector>

namespace {

std::vector<Rgb> Picture(int width, int height) {
    std::vector<Rgb> pixels(std::size_t(width) * std::size_t(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)] =
                Rgb{BYTE(x * 7 + y), BYTE(y * 3), BYTE(x ^ y)};
    return pixels;
}

TEST(StoredPng, LibpngReadsEveryPixelBack) {
    struct Case {
        int width, height;
    };
    // One pixel; a picture of one stored block; one of several (the sprite sheet's preview).
    for (Case c : {Case{1, 1}, Case{250, 40}, Case{1250, 333}}) {
        const std::vector<Rgb> pixels = Picture(c.width, c.height);
        const std::vector<std::uint8_t> bytes = EncodeStoredPng(c.width, c.height, pixels);
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        ASSERT_TRUE(png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
            << c.width << "x" << c.height << ": " << image.message;
        EXPECT_EQ(int(image.width), c.width);
        EXPECT_EQ(int(image.height), c.height);
        image.format = PNG_FORMAT_RGB;
        std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
        ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr))
            << image.message;
        ASSERT_EQ(rgb.size(), pixels.size() * 3);
        for (std::size_t i = 0; i < pixels.size(); ++i)
            ASSERT_EQ((Rgb{rgb[i * 3], rgb[i * 3 + 1], rgb[i * 3 + 2]}), pixels[i])
                << "pixel " << i;
    }
}

} // namespace
