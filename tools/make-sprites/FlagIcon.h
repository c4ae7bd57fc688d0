#pragma once
// The program's frame icon drawn at any size: the red flag of the sprite sheet, standing upright
// with its cloth flying to the right, on a transparent ground. Drawn with the sheet's own flag
// drawing, so a 512-pixel icon is as sharp as a 24-pixel one is clear. The same pixels come out
// on every run and host.

#include <cstdint>
#include <vector>

// size x size pixels (size at least 1), straight 0xAARRGGBB, top row first.
std::vector<std::uint32_t> DrawFlagIcon(int size);

