// site-icons: writes the frame icon as the PNG files the web app manifest names, icon-<size>.png
// for each size given, drawn at that size as every file outside the program carries it
// (GetFrameIcon, as make-icons draws the desktop's). The browser build has no PNG library, so
// the files come from the program's own encoder (EncodeDeflatedPng).
//
//   site-icons OUTPUT-FOLDER SIZE...

#include "tools/make-icons/FrameIcon.h"
#include "tools/make-sprites/PngEncoder.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: site-icons OUTPUT-FOLDER SIZE...\n");
        return 2;
    }
    for (int i = 2; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        if (size < 1 || size > 1024) {
            std::fprintf(stderr, "site-icons: not an icon size: %s\n", argv[i]);
            return 1;
        }
        const std::vector<std::uint32_t> pixels = GetFrameIcon(size).argb;
        const std::string path = std::string(argv[1]) + "/icon-" + std::to_string(size) + ".png";
        const std::vector<std::uint8_t> png = EncodeDeflatedPng(size, size, pixels);
        std::FILE* file = std::fopen(path.c_str(), "wb");
        if (file == nullptr || std::fwrite(png.data(), 1, png.size(), file) != png.size() ||
            std::fclose(file) != 0) {
            std::fprintf(stderr, "site-icons: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
