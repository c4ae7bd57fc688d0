#pragma once
// Reduces a true-colour picture to 256 colours by median cut over its own colours, then maps every
// pixel to the nearest palette entry. Integer arithmetic and fixed tie-breaking throughout, so the
// same picture always gives the same palette and indices.

#include "tools/dib/DibFile.h"

#include <span>
#include <vector>

struct QuantizedPicture {
    std::vector<Rgb> palette;  // exactly 256 entries
    std::vector<BYTE> indices; // one per pixel, same order as the input
};

QuantizedPicture QuantizeColours(std::span<const Rgb> pixels);
