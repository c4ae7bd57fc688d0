/*
 * Streams the picture through libpng row by row, packing each row into one reused buffer. libpng
 * reports errors by jumping rather than returning, and the code turns that jump into a C++
 * exception after releasing the structs and the file.
 */
#include "tools/make-sprites/PngPreview.h"

#include <png.h>

#include <cstdio>
#include <stdexcept>
#include <vector>

void WritePngPreview(const std::filesystem::path& path, int width, int height,
                     std::span<const Rgb> pixels) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        throw std::runtime_error("cannot open " + path.string() + " for writing");
    }
    // Made before setjmp: libpng's error jump comes back here, and a jump must not skip the
    // destructor of anything made after it.
    std::vector<png_byte> row(std::size_t(width) * 3);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // The tests run left to right because setjmp needs a live png struct. An error in a later
    // libpng call lands here again with a non-zero value and takes the same cleanup path.
    if (png == nullptr || info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        throw std::runtime_error("cannot write " + path.string());
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Rgb& p = pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)];
            row[std::size_t(x) * 3] = p.r;
            row[std::size_t(x) * 3 + 1] = p.g;
            row[std::size_t(x) * 3 + 2] = p.b;
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Buffered bytes may reach the disk only now, so a full disk can first show here.
    if (std::fclose(file) != 0) {
        throw std::runtime_error("cannot write " + path.string());
    }
}
