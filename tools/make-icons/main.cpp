// make-icons: writes the program's icons and its cursor as files for the platforms that want them
// outside the program: PNG files for the desktop's icon theme and the web app, and the Windows
// icon and cursor files the resource compiler builds into radozu.exe.
//
//   make-icons --theme FOLDER SIZE...   FOLDER/<size>x<size>/apps/radozu.png for each size
//   make-icons --ico FILE SIZE...       the frame icon (128) at those sizes as one .ico file
//   make-icons --document-ico FILE      the document icon (129), as the program holds it
//   make-icons --cursor FILE            the play view's cursor (141) as a .cur file
//
// The frame icon at a size the program holds as pixel art (16 and 32, the window's own icon) is
// that art; at any other size it is drawn at that size by the sprite sheet's flag drawing.

#include "app/Images.h"
#include "app/ResourceIds.h"
#include "tools/make-icons/IconFiles.h"
#include "tools/make-sprites/FlagIcon.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

bool IsPixelArt(UINT id, int size) {
    for (const IconArt& art : GetIconArt()) {
        if (art.id == id && art.width == size && art.height == size)
            return true;
    }
    return false;
}

PixelImage FrameIcon(int size) {
    if (IsPixelArt(IDR_MAINFRAME, size)) {
        const IconImage* image = FindIconImage(IDR_MAINFRAME, size);
        return {size, size, {image->argb.begin(), image->argb.end()}};
    }
    return {size, size, DrawFlagIcon(size)};
}

std::vector<int> ParseSizes(int argc, char** argv, int first) {
    std::vector<int> sizes;
    for (int k = first; k < argc; ++k) {
        char* end = nullptr;
        const long size = std::strtol(argv[k], &end, 10);
        if (end == argv[k] || *end != '\0' || size < 1 || size > 1024)
            throw std::invalid_argument(std::string("not an icon size: ") + argv[k]);
        sizes.push_back(int(size));
    }
    if (sizes.empty())
        throw std::invalid_argument("no sizes given");
    return sizes;
}

int ShowUsage() {
    std::fprintf(stderr, "usage: make-icons --theme FOLDER SIZE... | --ico FILE SIZE... |\n"
                         "                  --document-ico FILE | --cursor FILE\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3)
        return ShowUsage();
    const std::string_view mode = argv[1];
    const std::filesystem::path target = argv[2];
    try {
        if (mode == "--theme") {
            for (int size : ParseSizes(argc, argv, 3)) {
                const std::string name = std::to_string(size) + "x" + std::to_string(size);
                const std::filesystem::path folder = target / name / "apps";
                std::filesystem::create_directories(folder);
                WriteFileBytes(folder / "radozu.png", EncodePng(FrameIcon(size)));
            }
        } else if (mode == "--ico") {
            std::vector<PixelImage> images;
            for (int size : ParseSizes(argc, argv, 3))
                images.push_back(FrameIcon(size));
            WriteFileBytes(target, BuildIconFile(images));
        } else if (mode == "--document-ico" && argc == 3) {
            std::vector<PixelImage> images;
            for (const IconResource& icon : GetIconResources()) {
                if (icon.id != IDI_DOCUMENT)
                    continue;
                for (const IconImage& image : icon.images)
                    images.push_back({image.width, image.height, {image.argb.begin(), image.argb.end()}});
            }
            WriteFileBytes(target, BuildIconFile(images));
        } else if (mode == "--cursor" && argc == 3) {
            WriteFileBytes(target, BuildCursorFile(GetGameCursor()));
        } else {
            return ShowUsage();
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "make-icons: %s\n", error.what());
        return 1;
    }
    return 0;
}
