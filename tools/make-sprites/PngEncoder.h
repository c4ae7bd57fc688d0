#pragma once
// PNG files written without a PNG library, for the builds that have none: the Windows build's
// snapshots and previews (EncodeStoredPng) and the browser build's web-app icons
// (EncodeDeflatedPng). Any PNG reader shows either.

#include "tools/dib/DibFile.h"

#include <cstdint>
#include <span>
#include <vector>

// A true-colour PNG whose image data is stored without compression (deflate's stored blocks):
// simple and fast, only larger than a compressed one. Pixels top row first, width * height.
std::vector<std::uint8_t> EncodeStoredPng(int width, int height, std::span<const Rgb> pixels);

// A PNG with straight (not premultiplied) alpha from 0xAARRGGBB pixels, top row first, its data
// deflated with the fixed Huffman codes and greedy matches: an icon's runs of one colour
// compress well with that, and no code tables need writing.
std::vector<std::uint8_t> EncodeDeflatedPng(int width, int height,
                                            std::span<const std::uint32_t> argb);
