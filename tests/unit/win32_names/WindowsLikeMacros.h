#pragma once
// The macros that <windows.h> (mingw-w64's, with UNICODE) defines for names the framework uses
// too, written as that header writes them, for a test that includes them before the framework's
// headers. The helper macros they expand to (__MSABI_LONG, __MINGW_NAME_AW, LOBYTE, MAKELONG,
// MB_ICONHAND, ...) are spelled out here as well; the typedefs they need are the system's where
// they are the framework's own types too, and so cannot clash.

#include <cstdint>

typedef int BOOL;
typedef unsigned char BYTE;
typedef unsigned short WORD;
#if defined(_WIN32) || __SIZEOF_LONG__ == 4
// Where long has 32 bits (Windows, WebAssembly) the framework's types are long, as the system's.
typedef unsigned long DWORD;
typedef long LONG;
#else
// Here long has 64 bits; the framework's 32-bit types are the ones the system's are on Windows.
typedef std::uint32_t DWORD;
typedef std::int32_t LONG;
#endif
typedef DWORD COLORREF;
typedef std::intptr_t LPARAM;

#ifndef __MSABI_LONG
#define __MSABI_LONG(x) x##l
#endif
#ifndef __MINGW_NAME_AW
#define __MINGW_NAME_AW(func) func##W
#endif
#define LOBYTE(w) ((BYTE)(((DWORD)(w)) & 0xff))
#define MAKELONG(a, b) ((LONG)(((WORD)(((DWORD)(a)) & 0xffff)) | ((DWORD)((WORD)(((DWORD)(b)) & 0xffff))) << 16))
#define MB_ICONHAND __MSABI_LONG(0x00000010)
#define MB_ICONASTERISK __MSABI_LONG(0x00000040)

#define BI_RGB __MSABI_LONG(0)
#define BLACKONWHITE 1
#define BS_DEFPUSHBUTTON __MSABI_LONG(0x00000001)
#define CLR_INVALID 0xFFFFFFFF
#define COLORONCOLOR 3
#define CreateWindow __MINGW_NAME_AW(CreateWindow)
#define DIB_RGB_COLORS 0
#define DS_MODALFRAME __MSABI_LONG(0x80)
#define DS_SETFONT __MSABI_LONG(0x40)
#define DefWindowProc __MINGW_NAME_AW(DefWindowProc)
#define ES_AUTOHSCROLL __MSABI_LONG(0x0080)
#define FALSE 0
#define FALT 0x10
#define FCONTROL 0x08
#define FNOINVERT 0x02
#define FSHIFT 0x04
#define FVIRTKEY TRUE
#define GetBValue(rgb) (LOBYTE((rgb)>>16))
#define GetDlgItemText __MINGW_NAME_AW(GetDlgItemText)
#define GetGValue(rgb) (LOBYTE(((WORD)(rgb)) >> 8))
#define GetRValue(rgb) (LOBYTE(rgb))
#define HALFTONE 4
#define HTBORDER 18
#define HTCAPTION 2
#define HTCLIENT 1
#define HTNOWHERE 0
#define IDCANCEL 2
#define IDOK 1
#define LoadCursor __MINGW_NAME_AW(LoadCursor)
#define LoadString __MINGW_NAME_AW(LoadString)
#define MAKELPARAM(l,h) ((LPARAM)(DWORD)MAKELONG(l,h))
#define MB_ICONEXCLAMATION __MSABI_LONG(0x00000030)
#define MB_ICONINFORMATION MB_ICONASTERISK
#define MB_ICONMASK __MSABI_LONG(0x000000F0)
#define MB_ICONQUESTION __MSABI_LONG(0x00000020)
#define MB_ICONSTOP MB_ICONHAND
#define MB_OK __MSABI_LONG(0x00000000)
#define MF_BYCOMMAND __MSABI_LONG(0x00000000)
#define MF_CHECKED __MSABI_LONG(0x00000008)
#define MF_UNCHECKED __MSABI_LONG(0x00000000)
#define MK_CONTROL 0x0008
#define MK_LBUTTON 0x0001
#define MK_RBUTTON 0x0002
#define MK_SHIFT 0x0004
#define MessageBox __MINGW_NAME_AW(MessageBox)
#define OPAQUE 2
#define PS_SOLID 0
#define PostMessage __MINGW_NAME_AW(PostMessage)
#define RGB(r,g,b) ((COLORREF)(((BYTE)(r)|((WORD)((BYTE)(g))<<8))|(((DWORD)(BYTE)(b))<<16)))
#define SRCCOPY (DWORD)0x00CC0020
#define SS_ICON __MSABI_LONG(0x00000003)
#define SS_LEFT __MSABI_LONG(0x00000000)
#define SS_NOPREFIX __MSABI_LONG(0x00000080)
#define SW_HIDE 0
#define SW_MINIMIZE 6
#define SW_RESTORE 9
#define SW_SHOW 5
#define SW_SHOWMINIMIZED 2
#define SW_SHOWNORMAL 1
#define SendMessage __MINGW_NAME_AW(SendMessage)
#define SetDlgItemText __MINGW_NAME_AW(SetDlgItemText)
#define TRANSPARENT 1
#define TRUE 1
#define TextOut __MINGW_NAME_AW(TextOut)
#define TranslateAccelerator __MINGW_NAME_AW(TranslateAccelerator)
#define VK_CONTROL 0x11
#define VK_ESCAPE 0x1B
#define VK_MULTIPLY 0x6A
#define VK_NUMPAD6 0x66
#define VK_RETURN 0x0D
#define WHITEONBLACK 2
#define WM_CLOSE 0x0010
#define WM_COMMAND 0x0111
#define WM_CREATE 0x0001
#define WM_DESTROY 0x0002
#define WM_KEYDOWN 0x0100
#define WM_KEYUP 0x0101
#define WM_LBUTTONDBLCLK 0x0203
#define WM_LBUTTONDOWN 0x0201
#define WM_LBUTTONUP 0x0202
#define WM_MOUSEMOVE 0x0200
#define WM_PAINT 0x000F
#define WM_RBUTTONDBLCLK 0x0206
#define WM_RBUTTONDOWN 0x0204
#define WM_RBUTTONUP 0x0205
#define WM_SETCURSOR 0x0020
#define WM_SIZE 0x0005
#define WM_TIMER 0x0113
#define WS_BORDER __MSABI_LONG(0x00800000)
#define WS_CAPTION __MSABI_LONG(0x00C00000)
#define WS_CHILD __MSABI_LONG(0x40000000)
#define WS_EX_CLIENTEDGE __MSABI_LONG(0x00000200)
#define WS_GROUP __MSABI_LONG(0x00020000)
#define WS_MAXIMIZEBOX __MSABI_LONG(0x00010000)
#define WS_MINIMIZE __MSABI_LONG(0x20000000)
#define WS_MINIMIZEBOX __MSABI_LONG(0x00020000)
#define WS_OVERLAPPED __MSABI_LONG(0x00000000)
#define WS_OVERLAPPEDWINDOW (WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX)
#define WS_POPUP __MSABI_LONG(0x80000000)
#define WS_SYSMENU __MSABI_LONG(0x00080000)
#define WS_TABSTOP __MSABI_LONG(0x00010000)
#define WS_THICKFRAME __MSABI_LONG(0x00040000)
#define WS_VISIBLE __MSABI_LONG(0x10000000)
#define wsprintf __MINGW_NAME_AW(wsprintf)
