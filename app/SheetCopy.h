#pragma once
// SheetCopy: the copy of the installed sprite sheet that the program makes in a player's folder,
// and its upgrade. Beside the copy the program keeps a record of the copy's SHA-256 digest
// (kSheetRecordName). At a later start, a sheet whose digest is still the recorded one is the
// program's own copy, never changed by the player: when a new version has installed a different
// sheet, that copy is replaced by it. A sheet the player put there, or changed, or any sheet of
// a folder without the record (one made before the record existed), is never touched: only the
// record proves that the program made it.

#include "framework/FileSystem.h"

#include <string>
#include <string_view>

// The record's name in the play folder.
inline constexpr const char* kSheetRecordName = ".KELDOVAR.DIB.copy";

// Records the sheet now in folder as the program's own copy. Best effort: without the record
// the copy is only never upgraded.
FileResult RecordSheetCopy(const std::string& folder);

// Replaces folder's sheet by installed when the sheet is the program's unchanged copy and the
// two differ. Returns the line for the player (what was replaced, or why it could not be), or
// an empty text when nothing was to be done.
std::string UpdateSheetCopy(const std::string& folder, const std::string& installed);

// The SHA-256 digest of bytes in lower-case hexadecimal.
std::string Sha256Hex(std::string_view bytes);
