// radozu-sheet-writer <file>...: writes the sprite sheet KELDOVAR.DIB to each file named. It
// stands in for make-sprites where there is no PNG library for make-sprites' previews (the
// browser build, where it runs under node during the build); the bytes are the same.

#include "tools/make-sprites/SheetDrawing.h"

#include <cstdio>
#include <vector>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: radozu-sheet-writer <file>...\n");
        return 2;
    }
    const std::vector<BYTE> sheet = BuildSpriteSheet();
    for (int i = 1; i < argc; ++i) {
        std::FILE* out = std::fopen(argv[i], "wb");
        const bool ok =
            out != nullptr && std::fwrite(sheet.data(), 1, sheet.size(), out) == sheet.size();
        if (out == nullptr || std::fclose(out) != 0 || !ok) {
            std::fprintf(stderr, "radozu-sheet-writer: cannot write %s\n", argv[i]);
            return 1;
        }
    }
    return 0;
}
