// make-icons: writes the program's frame icon as PNG files for the desktop's icon theme and the
// web app, one per size asked for (cmake/Radozu.cmake keeps the lists of sizes).
//
//   make-icons --theme FOLDER SIZE...   FOLDER/<size>x<size>/apps/radozu.png for each size
//
// The frame icon at a size the program holds as pixel art (16 and 32, the window's own icon) is
// that art; at any other size it is drawn at that size by the sprite sheet's flag drawing.

#include "tools/make-icons/FrameIcon.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

int main(int argc, char** argv) {
    if (argc < 4 || std::string_view(argv[1]) != "--theme") {
        std::fprintf(stderr, "usage: make-icons --theme FOLDER SIZE...\n");
        return 2;
    }
    try {
        for (int k = 3; k < argc; ++k) {
            char* end = nullptr;
            const long size = std::strtol(argv[k], &end, 10);
            if (end == argv[k] || *end != '\0' || size < 1 || size > 1024)
                throw std::invalid_argument(std::string("not an icon size: ") + argv[k]);
            const std::string name = std::to_string(size) + "x" + std::to_string(size);
            const std::filesystem::path folder = std::filesystem::path(argv[2]) / name / "apps";
            std::filesystem::create_directories(folder);
            WriteFileBytes(folder / "radozu.png", EncodePng(GetFrameIcon(int(size))));
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "make-icons: %s\n", error.what());
        return 1;
    }
    return 0;
}
