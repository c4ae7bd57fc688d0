#pragma once
// The frame icon (128) at one size, as every file outside the program carries it: at a size the
// program holds as pixel art (16 and 32, the window's own icon) that art, at any other size the
// sprite sheet's flag drawn at that size.

#include "tools/make-icons/IconFiles.h"

PixelImage GetFrameIcon(int size);

// The document icon (129) at the sizes the program holds.
std::vector<PixelImage> GetDocumentIcon();
