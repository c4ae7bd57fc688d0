// WritePngPreview for builds without a PNG library (the Windows build): the same picture as an
// uncompressed PNG.

#include "tools/make-sprites/PngPreview.h"
#include "tools/make-sprites/PngEncoder.h"

#include <fstream>
#include <stdexcept>

void WritePngPreview(const std::filesystem::path& path, int width, int height,
                     std::span<const Rgb> pixels) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file)
        throw std::runtime_error("cannot open " + path.string() + " for writing");
    const std::vector<std::uint8_t> bytes = EncodeStoredPng(width, height, pixels);
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    file.close();
    if (!file)
        throw std::runtime_error("cannot write " + path.string());
}
