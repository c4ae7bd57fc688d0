#pragma once
// Safe rewriting of a file that a program keeps its data in: the atomic replacement of the
// whole content, the rewrite of a file's start that chooses between replacement and the classic
// in-place rewrite, and the removal of temporary files that a save killed half-way left behind.

#include "framework/Types.h"

#include <span>

class CFile;

// Replaces the content of the existing file at path (relative to the current directory) with
// bytes. A symbolic link is followed to its final target, which is replaced and the link kept.
// The new content is written to a temporary file beside the target (named after it, with this
// process's id, and locked while it exists), given the target's owner, group and permission
// bits, put on the disk and renamed over the target; then the directory is put on the disk.
// On failure the temporary file is removed, the old file is untouched (unless only a step after
// the rename failed, when the new content is already in place) and a CFileException is thrown
// with the cause of the failed step and path as its file name.
//
// The caller may hold the file open with an exclusive CFile lock while this runs, and should:
// the lock does not hinder the rename (a lock belongs to the open file, not to its name), and
// holding it until the replacement is done keeps another instance of the program from opening
// the old file half-way and from interleaving a save of its own.
void ReplaceFileContents(const char* path, std::span<const BYTE> bytes);

// Writes bytes over the start of file, the regular file open for writing (and locked) under the
// name path, keeping whatever lies beyond them. First it makes sure that the name still leads
// to the file held (another saver may have renamed a new file over it between the open and the
// lock): if not, file is opened and locked again at the name, a few times at most, after which
// the save fails as a sharing violation; so the content written is always the one at the name.
// The result is always the classic in-place
// rewrite's, byte for byte. Where a replacement gives that very result, it is done by atomic
// replacement, so a crash or a full disk cannot leave a mixture of old and new: the file has one
// link, its old bytes beyond the new ones can be read, a temporary file can be made and written
// beside it and given the file's owner, group and bits. Otherwise (other hard links, a file of
// another owner, a folder the saver may not write, a file it may not read, a disk too full for
// a second copy) the file is rewritten in place: the part beyond the old end first, then the
// start, then put on the disk. Leftover temporary files of dead saves are removed first. The file
// is closed at the end (its lock held until the new content is in place). Raises CFileException
// with path as the file name; then the file holds its old content, except when an in-place write
// failed half-way, as with the classic program.
void RewriteFileStart(CFile& file, const char* path, std::span<const BYTE> bytes);

// Removes the temporary files that saves of the file at path left behind when they died: those
// beside it named as ReplaceFileContents names them and whose lock nobody holds any more. A save
// in progress keeps its own. Nothing is reported; what cannot be removed stays.
void RemoveLeftoverTemporaries(const char* path);
