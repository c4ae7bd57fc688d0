// make-icons: writes the program's frame icon (IDR_MAINFRAME) as PNG files for the desktop's
// icon theme, one per size the icon resource holds, from the very pixels the window shows.
//
//   make-icons OUTPUT-FOLDER      writes OUTPUT-FOLDER/<size>x<size>/apps/radozu.png

#include "app/Images.h"
#include "app/ResourceIds.h"

#include <png.h>

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Straight (not premultiplied) RGBA, as PNG wants it.
void WriteIconPng(const std::filesystem::path& path, const IconImage& image) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        throw std::runtime_error("cannot open " + path.string() + " for writing");
    // Made before setjmp: libpng's error jump comes back here.
    std::vector<png_byte> row(std::size_t(image.width) * 4);
    // With no error handlers given, libpng reports a failure by jumping to the setjmp point, not
    // by returning a code.
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // The order matters: the jump buffer lives inside png, so setjmp runs only once both structs
    // exist. It returns zero at first and nonzero when a later png call fails, so creation and
    // write errors share this cleanup. The destroy call accepts null structs.
    if (png == nullptr || info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        throw std::runtime_error("cannot write " + path.string());
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, png_uint_32(image.width), png_uint_32(image.height), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const std::uint32_t argb =
                image.argb[std::size_t(y) * std::size_t(image.width) + std::size_t(x)];
            png_byte* out = &row[std::size_t(x) * 4];
            // Shifts pick the channels by value, so host byte order does not matter: 0x80FF4020 is
            // written as FF 40 20 80, with alpha moved from first to last.
            out[0] = png_byte(argb >> 16);
            out[1] = png_byte(argb >> 8);
            out[2] = png_byte(argb);
            out[3] = png_byte(argb >> 24);
        }
        // libpng is done with the row when this returns, so one buffer serves the whole image.
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Closing flushes what stdio still buffers, so a full disk may show up only here.
    if (std::fclose(file) != 0)
        throw std::runtime_error("cannot write " + path.string());
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-icons OUTPUT-FOLDER\n");
        return 2;
    }
    try {
        for (const IconResource& icon : GetIconResources()) {
            if (icon.id != IDR_MAINFRAME)
                continue;
            for (const IconImage& image : icon.images) {
                const std::string size =
                    std::to_string(image.width) + "x" + std::to_string(image.height);
                const std::filesystem::path folder = std::filesystem::path(argv[1]) / size / "apps";
                // Creates missing parents and accepts an existing folder, so a second run
                // overwrites the earlier files.
                std::filesystem::create_directories(folder);
                WriteIconPng(folder / "radozu.png", image);
            }
        }
    } catch (const std::exception& error) {
        // Images written before the failure stay on disk.
        std::fprintf(stderr, "make-icons: %s\n", error.what());
        return 1;
    }
    return 0;
}
