#pragma once
// Where the paints take the flag holder's pictures from: the sprite sheet holds five frames of
// 250 x 333 pixels side by side, frame n (the pose number, 1 to 5) from column (n - 1) * 250,
// with source rows counted from the bottom row of the bitmap. The geometry is fixed, whatever
// the file's header says; the loader has made sure the file holds it.

#include "framework/Types.h"
#include "framework/gdi/Dib.h"

inline constexpr int kFrameWidth = 250;
inline constexpr int kFrameHeight = 333;
inline constexpr int kFrameCount = 5;
// The whole sheet: the frames side by side, as tall as one.
inline constexpr int kSheetWidth = kFrameCount * kFrameWidth;
inline constexpr int kSheetHeight = kFrameHeight;

// Column of the first pixel of a pose's frame.
constexpr int GetFrameLeft(LONG nPose) {
    return int((nPose - 1) * kFrameWidth);
}

// The pixel rows of the sheet held in memory: the file's bytes from bfOffBits (offset 10) on.
inline const BYTE* GetSpritePixels(const BYTE* pSpriteFile) {
    return pSpriteFile + ReadUInt32LE(pSpriteFile + 10);
}
