#pragma once
// The program's resource and command ids, shared by the shell's resource tables and the
// backends: the shell's own below, the play view's from game/ResourceIds.h.

#include "framework/Ids.h"
#include "framework/Types.h"
#include "game/ResourceIds.h"

inline constexpr UINT IDR_MAINFRAME = 128;
inline constexpr UINT IDI_DOCUMENT = 129; // a document-page icon the program never shows
inline constexpr UINT IDD_ABOUTBOX = 100;
