#pragma once
// Fixtures for the paint tests: a sprite sheet of noise, so that a copy from the wrong place or
// of the wrong size changes pixels, and a program started with it at a chosen client size.
//
// The sheet: 1250 x 333 pixels, every pixel a pseudo-random colour index from 1 to 250 whose
// colours all have blue 100, so none of them is black, white, red, olive, blue or a test's
// background. Frame 4 (the pose every game begins in) also holds pure black where the arrow
// tests need it, in frame pixels (x from the frame's left edge, y from the top row):
//  - a 5 x 5 block at (66..70, 150..154), inside the shaft of a red arrow;
//  - a line across the red shaft at row 185, x 50 to 100, which cuts the shaft's lower end off
//    from the seed;
//  - one pixel at (175, 166), the seed of a white arrow.

#include "framework/Types.h"
#include "framework/gdi/CDC.h"
#include "framework/gdi/Surface.h"
#include "sprites/SpriteFrames.h"
#include "tests/support/GameHarness.h"

#include <memory>
#include <vector>

struct BlackRect {
    int left, top, right, bottom; // frame pixels, right and bottom exclusive
};
inline constexpr BlackRect kBlackBlock = {66, 150, 71, 155};
inline constexpr BlackRect kBlackLine = {50, 185, 101, 186};
inline constexpr BlackRect kBlackSeed = {175, 166, 176, 167};

const std::vector<BYTE>& GetNoiseSheetBytes();
// The colour of the sheet at column x, row y counted from the top.
COLORREF GetSheetColour(int x, int y);
// The colour of frame `pose` at frame pixel (x, y), y from the top.
COLORREF GetFrameColour(int pose, int x, int y);

// The sheet's info header and pixel rows, for drawing references with a CDC.
const BITMAPINFO* GetNoiseSheetInfo();
const BYTE* GetNoiseSheetPixels();
// StretchDIBits of the sheet in HALFTONE mode, as the paint draws it.
void DrawSheet(CDC& dc, int xDest, int yDest, int wDest, int hDest, int xSrc, int ySrc, int wSrc,
               int hSrc);
// The full paint of a pose at a client size: the frame stretched over the whole surface.
Surface DrawFullFrame(int pose, int width, int height);

// A program started in a fresh directory with the noise sheet and a view of width x height.
std::unique_ptr<GameHarness> StartWithNoiseSheet(int width = 250, int height = 333);

// The view's surface as the last paint left it.
const Surface& ViewSurface(GameHarness& h);
// Invalidates the view (erasing or not) and runs until it is painted.
bool Repaint(GameHarness& h, BOOL bErase);

// The first pixel in [left, right) x [top, bottom) where two surfaces differ, as text ("" when
// none differs), for readable failures.
std::string FirstDifference(const Surface& actual, const Surface& expected, int left, int top,
                            int right, int bottom);
inline std::string FirstDifference(const Surface& actual, const Surface& expected) {
    return FirstDifference(actual, expected, 0, 0, expected.Width(), expected.Height());
}
