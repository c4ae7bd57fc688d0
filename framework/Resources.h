#pragma once
#include "framework/Win32MacroGuard.h"
// Resources: the program's menus, accelerators, strings, dialog templates, cursors and icons as
// plain constant tables. The application hands one Resources to CWinApp; the framework and the
// backends look items up by id. Nothing here is parsed from a file.

#include "framework/CString.h"
#include "framework/Types.h"

#include <cstdint>
#include <span>

struct StringResource {
    UINT id;
    const char* text; // code page 932
};

struct MenuItemTemplate {
    enum class Kind { Command, Popup, Separator };
    Kind kind;
    const char* text; // "&" marks the mnemonic, "\t" separates the accelerator label
    UINT id;          // command id (Command)
    bool checked;     // initial check mark (Command)
    std::span<const MenuItemTemplate> children; // Popup
};

struct MenuResource {
    UINT id;
    std::span<const MenuItemTemplate> items; // the menu bar, left to right
};

inline constexpr BYTE FVIRTKEY = 0x01;
inline constexpr BYTE FNOINVERT = 0x02;
inline constexpr BYTE FSHIFT = 0x04;
inline constexpr BYTE FCONTROL = 0x08;
inline constexpr BYTE FALT = 0x10;

struct AcceleratorEntry {
    BYTE flags;   // FVIRTKEY | FCONTROL | ...
    WORD key;     // virtual-key code ('A' = 65)
    WORD command; // command id sent as WM_COMMAND
};

struct AcceleratorTable {
    UINT id;
    std::span<const AcceleratorEntry> entries;
};

enum class DialogControlKind { PushButton, DefPushButton, Edit, Static, Icon };

// Control and dialog styles the backends honour.
inline constexpr DWORD ES_AUTOHSCROLL = 0x0080;
inline constexpr DWORD SS_LEFT = 0x0000;
inline constexpr DWORD SS_ICON = 0x0003;
inline constexpr DWORD SS_NOPREFIX = 0x0080;
inline constexpr DWORD BS_DEFPUSHBUTTON = 0x0001;
inline constexpr DWORD DS_MODALFRAME = 0x0080;
inline constexpr DWORD DS_SETFONT = 0x0040;

struct DialogItemTemplate {
    int id; // -1 for a static without id
    DialogControlKind kind;
    const char* text; // for an Icon: unused
    short x, y, cx, cy; // dialog units
    DWORD style;        // WS_TABSTOP, WS_GROUP, WS_BORDER, ES_AUTOHSCROLL, ...
    UINT iconId;        // for an Icon
};

struct DialogTemplate {
    UINT id;
    DWORD style;
    short cx, cy; // dialog units
    const char* caption;
    const char* fontName; // code page 932
    WORD pointSize;
    std::span<const DialogItemTemplate> items; // template order, which is the tab order
};

// A monochrome cursor as pixel art, one string per row: '.' transparent, 'W' white, 'B' black,
// 'I' inverts the screen beneath.
struct CursorResource {
    UINT id;
    int width, height;
    int hotX, hotY;
    std::span<const char* const> rows;
};

struct IconImage {
    int width, height;
    std::span<const std::uint32_t> argb; // width * height pixels, 0xAARRGGBB, top row first
};

struct IconResource {
    UINT id;
    std::span<const IconImage> images; // one per size
};

struct VersionInfo {
    WORD fileVersion[4];
    WORD productVersion[4];
    std::span<const StringResource> strings; // name/value pairs keyed by index
};

struct Resources {
    std::span<const StringResource> strings;
    std::span<const MenuResource> menus;
    std::span<const AcceleratorTable> accelerators;
    std::span<const DialogTemplate> dialogs;
    std::span<const CursorResource> cursors;
    std::span<const IconResource> icons;

    // Each returns null when the id is not there.
    const char* FindString(UINT id) const;
    const MenuResource* FindMenu(UINT id) const;
    const AcceleratorTable* FindAccelerators(UINT id) const;
    const DialogTemplate* FindDialog(UINT id) const;
    const CursorResource* FindCursor(UINT id) const;
    const IconResource* FindIcon(UINT id) const;
};
