#pragma once
// The sprite sheet KELDOVAR.DIB as bytes: the checks that make every read of a paint safe. The
// sheet holds the five poses side by side in one 8-bit bottom-up bitmap (see SpriteFrames.h).

#include "framework/Types.h"

#include <cstdint>
#include <string>

inline constexpr const char kSpriteFileName[] = "KELDOVAR.DIB";

// A sheet that cannot be drawn safely: one line on standard error, so that a player can tell a
// broken file from a missing one, and then the same failure as an unreadable file
// (CFileException invalidFile naming the sheet), which makes the creation of the view fail.
[[noreturn]] void RejectSpriteFile(const std::string& problem);

// Rejects a sheet of `length` bytes unless everything a paint will read from it lies inside:
// the info header, the 256 colour-table entries, and the pixel rows, both those the fixed frame
// geometry reaches and those the header describes.
void CheckSpriteFile(const BYTE* file, std::uint64_t length);
