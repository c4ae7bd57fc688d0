#pragma once
// ReplaceFileContents: rewrites a file so that, whatever fails and wherever the program stops,
// the file holds either its old content or the whole new one, never a mixture or a short file.

#include "framework/Types.h"

#include <span>

// Replaces the content of the existing file at path (relative to the current directory) with
// bytes. A symbolic link is followed to its final target, which is replaced and the link
// kept. The new content is written to a temporary file beside the target, put on the disk,
// given the target's permission bits and renamed over the target; then the directory is put on
// the disk. On failure the temporary file is removed, the old file is untouched (unless only
// the final directory flush failed, when the new content is already in place) and a
// CFileException is thrown with the cause of the failed step and path as its file name.
//
// The caller may hold the file open with an exclusive CFile lock while this runs, and should:
// the lock does not hinder the rename (a lock belongs to the open file, not to its name), and
// holding it until the replacement is done keeps another instance of the program from opening
// the old file half-way and from interleaving a save of its own.
void ReplaceFileContents(const char* path, std::span<const BYTE> bytes);
