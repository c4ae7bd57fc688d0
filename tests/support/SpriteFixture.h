#pragma once
// SpriteFixture: a small, valid KELDOVAR.DIB for tests, built with the bitmap writer: 1250 x 333
// pixels, 8 bits, five frames of 250 x 333 side by side. Frame n (1 to 5) is filled with palette
// index n, except its top-left 150 x 80 pixels (the corner that a partial paint renews), which
// hold index 5 + n; every other palette entry is a grey. The colours are distinct, so a test can
// tell from a pixel which frame and which part of it was drawn.

#include "framework/Types.h"
#include "sprites/SpriteFrames.h"

#include <vector>

inline constexpr int kSpriteCornerWidth = 150;
inline constexpr int kSpriteCornerHeight = 80;

// The colour of frame n's body and of its corner.
COLORREF GetSpriteFrameColour(int frame);
COLORREF GetSpriteCornerColour(int frame);

// The whole file (built once per process).
const std::vector<BYTE>& GetSpriteFixtureBytes();
