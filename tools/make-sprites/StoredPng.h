#pragma once
// EncodeStoredPng: a true-colour PNG whose image data is stored without compression (deflate's
// stored blocks), for builds that have no PNG library (the Windows build). Any PNG reader shows
// it; it is only larger than a compressed one.

#include "tools/dib/DibFile.h"

#include <cstdint>
#include <span>
#include <vector>

// Pixels top row first; width * height of them.
std::vector<std::uint8_t> EncodeStoredPng(int width, int height, std::span<const Rgb> pixels);
