#pragma once
// The program's resource and command ids, shared by the shell's resource tables, the play view
// and the backends.

#include "framework/Ids.h"
#include "framework/Types.h"

inline constexpr UINT IDR_MAINFRAME = 128;
inline constexpr UINT IDI_DOCUMENT = 129; // a document-page icon the program never shows
inline constexpr UINT IDD_ABOUTBOX = 100;
inline constexpr UINT IDD_NAME_ENTRY = 142;
inline constexpr int IDC_NAME_EDIT = 1001;
inline constexpr UINT IDC_GAME_CURSOR = 141;

inline constexpr UINT ID_HOWTOPLAY = 32773;
inline constexpr UINT ID_HIGHSCORE = 32774;
inline constexpr UINT ID_ARROW_SHOW = 32775;
inline constexpr UINT ID_ARROW_HIDE = 32776;
