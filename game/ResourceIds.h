#pragma once
// The resource and command ids the play view and its dialog use: the view's menu commands, the
// name-entry dialog and its edit control, the game cursor. The shell's own ids (the frame's
// resources, the About box) are in app/ResourceIds.h.

#include "framework/Ids.h"
#include "framework/Types.h"

inline constexpr UINT IDD_NAME_ENTRY = 142;
inline constexpr int IDC_NAME_EDIT = 1001;
inline constexpr UINT IDC_GAME_CURSOR = 141;

inline constexpr UINT ID_HOWTOPLAY = 32773;
inline constexpr UINT ID_HIGHSCORE = 32774;
inline constexpr UINT ID_ARROW_SHOW = 32775;
inline constexpr UINT ID_ARROW_HIDE = 32776;
