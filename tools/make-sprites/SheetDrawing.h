#pragma once
// The game's sprite sheet: the flag holder in its five poses, drawn from scratch, side by side in
// one 8-bit bitmap of 1250 x 333 pixels. Frame n (1 to 5) is pose n: resting, red up, both up,
// both down, white up. The red flag is always in the left half of a frame, the white in the right,
// and no flag ever enters a frame's top-left 150 x 80 pixels, where the game writes its texts.
// The same bytes come out on every run and host.

#include "sprites/SpriteFrames.h"
#include "tools/dib/DibFile.h"

#include <vector>

// Pose numbers, also the frame numbers of the sheet.
enum class FlagPose { Resting = 1, RedUp = 2, BothUp = 3, BothDown = 4, WhiteUp = 5 };

struct SpriteSheetPicture {
    int width = 0;
    int height = 0;
    std::vector<Rgb> palette;  // 256 entries
    std::vector<BYTE> indices; // width * height, top row first
};

// One frame in true colour (250 x 333, top row first), before the colours are reduced.
std::vector<Rgb> DrawPoseFrame(FlagPose pose);

// All five frames, reduced to one 256-colour palette.
SpriteSheetPicture DrawSpriteSheet();

// The bytes of KELDOVAR.DIB.
std::vector<BYTE> BuildSpriteSheet();
