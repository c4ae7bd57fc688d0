// The PNG writers of the builds without a PNG library, read back by libpng: every pixel comes
// back, also for pictures larger than one stored block, and, deflated, for pictures whose
// matches reach across the whole window and past it.

#include "tools/make-sprites/PngEncoder.h"

#include <gtest/gtest.h>
#include <png.h>

#include <string>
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

// What libpng reads back from a file's bytes: its size and its samples in format, or why it
// could not.
struct ReadBack {
    int width = 0, height = 0;
    std::vector<std::uint8_t> samples;
    std::string error; // empty when libpng read it all
};

ReadBack ReadWithLibpng(const std::vector<std::uint8_t>& bytes, png_uint_32 format) {
    ReadBack back;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        back.error = image.message;
        return back;
    }
    back.width = int(image.width);
    back.height = int(image.height);
    image.format = format;
    back.samples.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, back.samples.data(), 0, nullptr))
        back.error = image.message;
    return back;
}

TEST(StoredPng, LibpngReadsEveryPixelBack) {
    struct Case {
        int width, height;
    };
    // One pixel; a picture of one stored block; one of several (the sprite sheet's preview).
    for (Case c : {Case{1, 1}, Case{250, 40}, Case{1250, 333}}) {
        const std::vector<Rgb> pixels = Picture(c.width, c.height);
        const std::vector<std::uint8_t> bytes = EncodeStoredPng(c.width, c.height, pixels);
        const ReadBack back = ReadWithLibpng(bytes, PNG_FORMAT_RGB);
        ASSERT_EQ(back.error, "") << c.width << "x" << c.height;
        EXPECT_EQ(back.width, c.width);
        EXPECT_EQ(back.height, c.height);
        const std::vector<std::uint8_t>& rgb = back.samples;
        ASSERT_EQ(rgb.size(), pixels.size() * 3);
        for (std::size_t i = 0; i < pixels.size(); ++i)
            ASSERT_EQ((Rgb{rgb[i * 3], rgb[i * 3 + 1], rgb[i * 3 + 2]}), pixels[i])
                << "pixel " << i;
    }
}

// Runs of one colour (matches of every length, up to the longest), a stretch of noise (literals
// only) and a band repeated from far above (matches at long distances).
std::vector<std::uint32_t> IconLikePicture(int width, int height) {
    std::vector<std::uint32_t> argb(std::size_t(width) * std::size_t(height));
    std::uint32_t noise = 12345;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint32_t p;
            if (y % 7 == 3) {
                noise = noise * 1103515245u + 12345u;
                p = noise;
            } else if (x < width / 3) {
                p = 0x00000000u; // transparent
            } else if (y >= height / 2) {
                p = argb[std::size_t(y - height / 2) * std::size_t(width) + std::size_t(x)];
            } else {
                p = 0xFF000000u | std::uint32_t(x / 9) << 16 | std::uint32_t(y) << 8 | 0x40u;
            }
            argb[std::size_t(y) * std::size_t(width) + std::size_t(x)] = p;
        }
    return argb;
}

TEST(DeflatedPng, LibpngReadsEveryPixelAndItsAlphaBack) {
    struct Case {
        int width, height;
    };
    // One pixel; a web-app icon; one whose rows reach beyond deflate's 32 KiB window.
    for (Case c : {Case{1, 1}, Case{192, 192}, Case{400, 300}}) {
        const std::vector<std::uint32_t> argb = IconLikePicture(c.width, c.height);
        const std::vector<std::uint8_t> bytes = EncodeDeflatedPng(c.width, c.height, argb);
        const ReadBack back = ReadWithLibpng(bytes, PNG_FORMAT_RGBA);
        ASSERT_EQ(back.error, "") << c.width << "x" << c.height;
        EXPECT_EQ(back.width, c.width);
        EXPECT_EQ(back.height, c.height);
        const std::vector<std::uint8_t>& rgba = back.samples;
        ASSERT_EQ(rgba.size(), argb.size() * 4);
        for (std::size_t i = 0; i < argb.size(); ++i) {
            const std::uint32_t p = argb[i];
            const std::uint32_t back = std::uint32_t(rgba[i * 4 + 3]) << 24 |
                                       std::uint32_t(rgba[i * 4]) << 16 |
                                       std::uint32_t(rgba[i * 4 + 1]) << 8 | rgba[i * 4 + 2];
            ASSERT_EQ(back, p) << c.width << "x" << c.height << ", pixel " << i;
        }
        // Deflated, the icon-like picture is smaller than its stored rows.
        if (c.width > 1) {
            EXPECT_LT(bytes.size(), argb.size() * 4) << c.width << "x" << c.height;
        }
    }
}

} // namespace
