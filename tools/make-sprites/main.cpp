// make-sprites <output.dib> [--png preview.png [--zoom N] [--frame N]]
// Draws the flag holder's five poses and writes them as the game's 256-colour sprite sheet; the
// optional PNG shows the same pixels (enlarged N times, nearest pixel; the whole sheet or one
// frame) for looking at the result.

#include "tools/make-sprites/PngPreview.h"
#include "tools/make-sprites/SheetDrawing.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>

namespace {

int ShowUsage() {
    std::fprintf(stderr,
                 "usage: make-sprites <output.dib> [--png preview.png [--zoom N] [--frame N]]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    std::string output;
    std::string preview;
    int zoom = 1;
    int frame = 0; // 0: the whole sheet
    for (int k = 1; k < argc; ++k) {
        const std::string_view arg = argv[k];
        if (arg == "--png" && k + 1 < argc) {
            preview = argv[++k];
        } else if (arg == "--zoom" && k + 1 < argc) {
            zoom = std::atoi(argv[++k]);
            if (zoom < 1 || zoom > 8) {
                return ShowUsage();
            }
        } else if (arg == "--frame" && k + 1 < argc) {
            frame = std::atoi(argv[++k]);
            if (frame < 1 || frame > kFrameCount) {
                return ShowUsage();
            }
        } else if (!arg.empty() && arg[0] != '-' && output.empty()) {
            output = arg;
        } else {
            return ShowUsage();
        }
    }
    if (output.empty()) {
        return ShowUsage();
    }
    try {
        const SpriteSheetPicture picture = DrawSpriteSheet();
        WriteFileBytes(output,
                       BuildDib8(picture.width, picture.height, picture.palette, picture.indices));
        if (!preview.empty()) {
            const int left = frame == 0 ? 0 : (frame - 1) * kFrameWidth;
            const int w = (frame == 0 ? picture.width : kFrameWidth) * zoom;
            const int h = picture.height * zoom;
            std::vector<Rgb> pixels(std::size_t(w) * std::size_t(h));
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) {
                    pixels[std::size_t(y) * std::size_t(w) + std::size_t(x)] =
                        picture.palette[picture.indices[std::size_t(y / zoom) *
                                                            std::size_t(picture.width) +
                                                        std::size_t(left + x / zoom)]];
                }
            }
            WritePngPreview(preview, w, h, pixels);
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "make-sprites: %s\n", error.what());
        return 1;
    }
    return 0;
}
