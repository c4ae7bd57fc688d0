/*
 * Turns pictures held in memory into the bytes of PNG, icon and cursor files. The icon and cursor
 * builders check their input and finish the image bodies before writing the header and directory,
 * because a directory entry records its body's size and offset. Smaller icon pictures become
 * bottom-up bitmaps followed by a mask, while a side of 256 sends the picture through EncodePng.
 * Bad input and libpng failures both reach the caller as exceptions, so no partial file is
 * returned.
 */
#include "tools/make-icons/IconFiles.h"

#include <png.h>

#include <stdexcept>
#include <string>

namespace {

// Keeps the low 16 bits only, low byte first: 0x1234 is written as 34 12.
void PutWord(std::vector<BYTE>& out, unsigned value) {
    out.push_back(BYTE(value));
    out.push_back(BYTE(value >> 8));
}
void PutDword(std::vector<BYTE>& out, std::uint32_t value) {
    PutWord(out, value & 0xFFFF);
    PutWord(out, value >> 16);
}

// libpng calls this with each piece of output; the io pointer is the vector that EncodePng
// registered through png_set_write_fn.
void AppendPngBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<BYTE>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// A BITMAPINFOHEADER as icons and cursors store it: the height counts the picture and its mask.
void PutBitmapHeader(std::vector<BYTE>& out, int width, int height, int bits, int colours,
                     std::uint32_t imageBytes) {
    PutDword(out, 40);
    PutDword(out, std::uint32_t(width));
    PutDword(out, std::uint32_t(height * 2));
    PutWord(out, 1);
    PutWord(out, unsigned(bits));
    PutDword(out, 0); // BI_RGB
    PutDword(out, imageBytes);
    PutDword(out, 0);
    PutDword(out, 0);
    PutDword(out, std::uint32_t(colours));
    PutDword(out, 0);
}

// Bytes of one row of a 1-bit mask, padded to whole 32-bit words.
int MaskStride(int width) {
    // Rounds up before multiplying: a width of 16 gives 47 / 32 * 4 = 4 bytes, a width of 33 gives
    // 64 / 32 * 4 = 8.
    return (width + 31) / 32 * 4;
}

std::vector<BYTE> IconImageBytes(const PixelImage& image) {
    // A PNG body stands alone, with no bitmap header and no mask, since its alpha channel carries
    // the transparency.
    if (image.width >= 256 || image.height >= 256)
        return EncodePng(image);
    const int stride = MaskStride(image.width);
    std::vector<BYTE> out;
    // The byte count covers pixels and mask: 16 x 16 gives 1024 + 4 * 16 = 1088. The colour count
    // is 0 because 32-bit pixels need no palette.
    PutBitmapHeader(out, image.width, image.height, 32, 0,
                    std::uint32_t(image.width * image.height * 4 + stride * image.height));
    // Bitmap rows are stored bottom first while argb starts at the top, so y counts down. The mask
    // loop must use the same order to stay aligned with the picture.
    for (int y = image.height - 1; y >= 0; --y) {
        for (int x = 0; x < image.width; ++x) {
            const std::uint32_t argb = image.argb[std::size_t(y * image.width + x)];
            PutDword(out, argb); // B, G, R, A in the file's byte order
        }
    }
    // The mask marks the fully transparent pixels, for the few readers that ignore alpha.
    for (int y = image.height - 1; y >= 0; --y) {
        std::vector<BYTE> row(std::size_t(stride), 0);
        // The leftmost pixel takes the highest bit of its byte: x = 10 sets 0x20 in byte 1.
        for (int x = 0; x < image.width; ++x) {
            if ((image.argb[std::size_t(y * image.width + x)] >> 24) == 0)
                row[std::size_t(x / 8)] |= BYTE(0x80 >> (x % 8));
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

} // namespace

std::vector<BYTE> EncodePng(const PixelImage& image) {
    // The pixel loops index argb without further checks, so its size must match exactly. Both
    // sides are widened before multiplying to keep the product out of int range limits.
    if (image.width < 1 || image.height < 1 ||
        image.argb.size() != std::size_t(image.width) * std::size_t(image.height))
        throw std::invalid_argument("a picture's pixels do not match its size");
    std::vector<BYTE> out;
    // Made before setjmp: libpng's error jump comes back here.
    std::vector<png_byte> row(std::size_t(image.width) * 4);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // setjmp returns 0 on the first pass; a later libpng error lands here again with a nonzero
    // value. Creation failures and encoding errors therefore share one cleanup before the throw.
    if (png == nullptr || info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("cannot encode a PNG picture");
    }
    png_set_write_fn(png, &out, AppendPngBytes, nullptr);
    png_set_IHDR(png, info, png_uint_32(image.width), png_uint_32(image.height), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // PNG rows run top first, as argb does, so nothing is flipped here.
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const std::uint32_t argb = image.argb[std::size_t(y * image.width + x)];
            png_byte* pixel = &row[std::size_t(x) * 4];
            // PNG wants the bytes as R, G, B, A, so 0x80FF4020 becomes FF 40 20 80.
            pixel[0] = png_byte(argb >> 16);
            pixel[1] = png_byte(argb >> 8);
            pixel[2] = png_byte(argb);
            pixel[3] = png_byte(argb >> 24);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

std::vector<BYTE> BuildIconFile(const std::vector<PixelImage>& images) {
    if (images.empty())
        throw std::invalid_argument("an icon file needs at least one picture");
    std::vector<std::vector<BYTE>> bodies;
    for (const PixelImage& image : images) {
        // A directory entry has one byte per side, with 0 standing for 256, so larger pictures
        // cannot be described.
        if (image.width < 1 || image.width > 256 || image.height < 1 || image.height > 256 ||
            image.argb.size() != std::size_t(image.width) * std::size_t(image.height))
            throw std::invalid_argument("an icon picture of " + std::to_string(image.width) +
                                        " x " + std::to_string(image.height) + " pixels");
        bodies.push_back(IconImageBytes(image));
    }
    std::vector<BYTE> out;
    PutWord(out, 0);
    PutWord(out, 1); // an icon
    PutWord(out, unsigned(images.size()));
    // The first body follows the 6-byte header and the 16-byte entries: three pictures give 6 + 48
    // = 54. Entries and bodies must keep the same order for the offsets to hold.
    std::uint32_t offset = std::uint32_t(6 + 16 * images.size());
    for (std::size_t k = 0; k < images.size(); ++k) {
        out.push_back(BYTE(images[k].width & 0xFF)); // 256 is written 0
        out.push_back(BYTE(images[k].height & 0xFF));
        out.push_back(0); // no palette
        out.push_back(0);
        PutWord(out, 1);  // planes
        PutWord(out, 32); // bits per pixel
        PutDword(out, std::uint32_t(bodies[k].size()));
        PutDword(out, offset);
        offset += std::uint32_t(bodies[k].size());
    }
    for (const std::vector<BYTE>& body : bodies)
        out.insert(out.end(), body.begin(), body.end());
    return out;
}

// Produces a file with a single one-bit image, turning each art character into one bit in each of
// two planes.
std::vector<BYTE> BuildCursorFile(const CursorResource& cursor) {
    if (cursor.width < 1 || cursor.width > 256 || cursor.height < 1 || cursor.height > 256 ||
        cursor.rows.size() != std::size_t(cursor.height))
        throw std::invalid_argument("a cursor's art does not match its size");
    const int stride = MaskStride(cursor.width);
    // Colour plane (XOR) and mask (AND): black 0/0, white 1/0, transparent 0/1, inverting 1/1.
    std::vector<BYTE> colour(std::size_t(stride * cursor.height), 0);
    std::vector<BYTE> mask(std::size_t(stride * cursor.height), 0);
    for (int y = 0; y < cursor.height; ++y) {
        const std::string row = cursor.rows[std::size_t(y)];
        if (row.size() != std::size_t(cursor.width))
            throw std::invalid_argument("a cursor row of the wrong length");
        // Rows are stored bottom first: with a height of 32 and a stride of 4, art row 0 starts at
        // byte 124.
        const std::size_t stored = std::size_t((cursor.height - 1 - y) * stride);
        for (int x = 0; x < cursor.width; ++x) {
            const BYTE bit = BYTE(0x80 >> (x % 8));
            const char c = row[std::size_t(x)];
            if (c == 'W' || c == 'I')
                colour[stored + std::size_t(x / 8)] |= bit;
            if (c == '.' || c == 'I')
                mask[stored + std::size_t(x / 8)] |= bit;
            // 'B' sets neither bit, so it has to be named here to be told apart from an unknown
            // character.
            if (c != 'W' && c != 'I' && c != '.' && c != 'B')
                throw std::invalid_argument(std::string("a cursor pixel '") + c + "'");
        }
    }
    std::vector<BYTE> body;
    PutBitmapHeader(body, cursor.width, cursor.height, 1, 2,
                    std::uint32_t(colour.size() + mask.size()));
    // Colour bits index this table, so white must come second to match the bit set for 'W'.
    PutDword(body, 0x00000000); // palette: black, white
    PutDword(body, 0x00FFFFFF);
    body.insert(body.end(), colour.begin(), colour.end());
    body.insert(body.end(), mask.begin(), mask.end());

    std::vector<BYTE> out;
    PutWord(out, 0);
    PutWord(out, 2); // a cursor
    PutWord(out, 1);
    out.push_back(BYTE(cursor.width & 0xFF));
    out.push_back(BYTE(cursor.height & 0xFF));
    out.push_back(0);
    out.push_back(0);
    // A cursor entry holds the hot spot in the two words where an icon entry has planes and bits
    // per pixel.
    PutWord(out, unsigned(cursor.hotX));
    PutWord(out, unsigned(cursor.hotY));
    PutDword(out, std::uint32_t(body.size()));
    // The body starts after the 6-byte header and one 16-byte entry.
    PutDword(out, 22);
    out.insert(out.end(), body.begin(), body.end());
    return out;
}
