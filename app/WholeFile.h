#pragma once
// Whole small files of the play folder (the sprite sheet and the record of its copy), read and
// put in place through the file-system seam.

#include "framework/FileSystem.h"

#include <string>

// Reads the whole file at path into bytes.
FileResult ReadWholeFile(const std::string& path, std::string& bytes);

// Puts bytes at path through a temporary file beside it, given mode and flushed to the disk
// before it takes the name, so an interrupted start leaves the old file or the new one.
FileResult ReplaceWholeFile(const std::string& path, const std::string& bytes, unsigned mode);
