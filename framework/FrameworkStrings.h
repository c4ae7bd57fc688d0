#pragma once
// The framework's own string table: the texts the framework itself shows (a failed document
// creation, a failed data exchange, a file, memory or drawing-object failure), as code page 932
// bytes under fixed identifiers. The program's own strings live in its resources, not here.

#include "framework/CString.h"
#include "framework/Types.h"

// Identifiers from 0xF000 up belong to the framework; the program's string table stays below.
inline constexpr UINT AFX_IDP_FAILED_TO_CREATE_DOC = 0xF100;
inline constexpr UINT AFX_IDP_PARSE_STRING_SIZE = 0xF110;
inline constexpr UINT AFX_IDP_FAILED_MEMORY_ALLOC = 0xF120;
inline constexpr UINT AFX_IDP_FAILED_RESOURCE = 0xF121;
inline constexpr UINT AFX_IDP_FILE_NOT_FOUND = 0xF130;
inline constexpr UINT AFX_IDP_FILE_ACCESS_DENIED = 0xF131;
inline constexpr UINT AFX_IDP_FILE_SHARING = 0xF132;
inline constexpr UINT AFX_IDP_FILE_DISKFULL = 0xF133;
inline constexpr UINT AFX_IDP_FILE_GENERIC = 0xF134;

// The text stored under id; an empty string for an id the table does not hold.
CString LoadFrameworkString(UINT id);

// The text stored under id with every "%1" replaced by arg1 (a null arg1 counts as empty).
// "%" and "1" are below every trail byte of code page 932, so a bytewise search cannot match
// inside a double-byte character.
CString FormatMessageText(UINT id, const char* arg1);
