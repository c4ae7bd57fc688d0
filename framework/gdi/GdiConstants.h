#pragma once
#include "framework/Win32MacroGuard.h"
// The numbers of the drawing calls: stretch modes, background modes, pen styles, colour use and
// raster operations. The values are the classic system's, because the program passes them as
// it always did.

#include "framework/Types.h"

// SetStretchBltMode. BLACKONWHITE and WHITEONBLACK are accepted (a device context starts in
// BLACKONWHITE) and, on a true-colour surface, draw like COLORONCOLOR.
inline constexpr int BLACKONWHITE = 1;
inline constexpr int WHITEONBLACK = 2;
inline constexpr int COLORONCOLOR = 3;
inline constexpr int HALFTONE = 4;

// SetBkMode.
inline constexpr int TRANSPARENT = 1;
inline constexpr int OPAQUE = 2;

// Pen styles: only solid pens exist here.
inline constexpr int PS_SOLID = 0;

// StretchDIBits.
inline constexpr UINT DIB_RGB_COLORS = 0;
inline constexpr DWORD SRCCOPY = 0x00CC0020;

inline constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;
