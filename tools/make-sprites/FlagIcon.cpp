#include "tools/make-sprites/FlagIcon.h"

#include "tools/make-sprites/FlagDrawing.h"

#include <array>
#include <stdexcept>

namespace {

// The icon is laid out on a square 100 units wide; the flag's own shape is in the sheet's units
// (its outline and stick are as thick as on the sheet, relative to the cloth).
constexpr double kIconUnits = 100;

// Small pictures need finer sampling for their edges to be smooth; large ones have pixels enough.
int SamplesFor(int size) {
    return size <= 64 ? 8 : size <= 256 ? 4 : 2;
}

} // namespace

std::vector<std::uint32_t> DrawFlagIcon(int size) {
    if (size < 1) {
        throw std::invalid_argument("an icon needs at least one pixel");
    }
    SpriteCanvas canvas(size, size, SamplesFor(size));
    const double scale = size / kIconUnits;
    // The stick upright 20 units from the left edge, its knob 4 units below the top, its butt
    // 2 units above the bottom; mirrored so that the cloth flies to the right.
    const FlagShape flag{{0, 60}, {0, -1}, 50, 34, 66, 50, kRedCloth, kRedClothFold, 0, 6};
    DrawFlag(canvas, flag, FlagPlacement{{20 * scale, 0}, scale, true});
    return canvas.ReduceArgb();
}
