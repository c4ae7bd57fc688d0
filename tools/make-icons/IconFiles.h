#pragma once
// The files that carry the program's pictures outside it: PNG images, Windows icon files (.ico,
// one image per size: 32-bit bitmaps with their transparency mask, and PNG for 256 pixels and
// more, as Windows reads them) and Windows cursor files (.cur, monochrome). Every field is
// written little-endian byte by byte, so the files are the same on any host.

#include "framework/Resources.h"
#include "tools/dib/DibFile.h"

#include <cstdint>
#include <vector>

struct PixelImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb; // straight 0xAARRGGBB, top row first
};

std::vector<BYTE> EncodePng(const PixelImage& image);

// Images of at most 256 pixels a side; throws std::invalid_argument otherwise or when empty.
std::vector<BYTE> BuildIconFile(const std::vector<PixelImage>& images);

// The cursor's art: '.' transparent, 'W' white, 'B' black, 'I' inverting; its hot spot kept.
std::vector<BYTE> BuildCursorFile(const CursorResource& cursor);
