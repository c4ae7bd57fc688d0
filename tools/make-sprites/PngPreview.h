#pragma once
// Writes a true-colour PNG so that a drawing can be looked at without the game.

#include "tools/dib/DibFile.h"

#include <filesystem>
#include <span>

// Pixels top row first. Throws std::runtime_error when the file cannot be written.
void WritePngPreview(const std::filesystem::path& path, int width, int height,
                     std::span<const Rgb> pixels);
