// Win32MacroGuard.h: the framework's names that the Windows system headers also define, as
// macros, are taken back for the framework. <windows.h> never meets the framework's headers in
// the program (the Windows backend keeps it in translation units of its own behind a neutral
// interface), but should a file include both, the system's macros must not rename a member
// function (CWnd::PostMessage would become PostMessageW in that file only), break a definition
// (`inline constexpr UINT WM_TIMER = ...`) or turn RGB into a cast. Every framework header that
// declares or uses one of these names includes this file first; it has no include guard on
// purpose, so that a <windows.h> included between two framework headers is undone again.
//
// The values are the same as the system's (a compile test checks each one against a header that
// defines the macros as <windows.h> does), so code that sees the macro still gets the right
// number. The list is the set of names that both the framework's headers and mingw-w64's
// <windows.h> define; the test win32_names_check recomputes it when mingw-w64 is installed.
// (No #pragma once.)

#undef BI_RGB
#undef BLACKONWHITE
#undef BS_DEFPUSHBUTTON
#undef CLR_INVALID
#undef COLORONCOLOR
#undef CreateWindow
#undef DIB_RGB_COLORS
#undef DS_MODALFRAME
#undef DS_SETFONT
#undef DefWindowProc
#undef ES_AUTOHSCROLL
#undef FALSE
#undef FALT
#undef FCONTROL
#undef FNOINVERT
#undef FSHIFT
#undef FVIRTKEY
#undef GetBValue
#undef GetDlgItemText
#undef GetGValue
#undef GetRValue
#undef HALFTONE
#undef HTBORDER
#undef HTCAPTION
#undef HTCLIENT
#undef HTNOWHERE
#undef IDCANCEL
#undef IDOK
#undef LoadCursor
#undef LoadString
#undef MAKELPARAM
#undef MB_ICONEXCLAMATION
#undef MB_ICONINFORMATION
#undef MB_ICONMASK
#undef MB_ICONQUESTION
#undef MB_ICONSTOP
#undef MB_OK
#undef MF_BYCOMMAND
#undef MF_CHECKED
#undef MF_UNCHECKED
#undef MK_CONTROL
#undef MK_LBUTTON
#undef MK_RBUTTON
#undef MK_SHIFT
#undef MessageBox
#undef OPAQUE
#undef PS_SOLID
#undef PostMessage
#undef RGB
#undef SRCCOPY
#undef SS_ICON
#undef SS_LEFT
#undef SS_NOPREFIX
#undef SW_HIDE
#undef SW_MINIMIZE
#undef SW_RESTORE
#undef SW_SHOW
#undef SW_SHOWMINIMIZED
#undef SW_SHOWNORMAL
#undef SendMessage
#undef SetDlgItemText
#undef TRANSPARENT
#undef TRUE
#undef TextOut
#undef TranslateAccelerator
#undef VK_CONTROL
#undef VK_ESCAPE
#undef VK_MULTIPLY
#undef VK_NUMPAD6
#undef VK_RETURN
#undef WHITEONBLACK
#undef WM_CLOSE
#undef WM_COMMAND
#undef WM_CREATE
#undef WM_DESTROY
#undef WM_KEYDOWN
#undef WM_KEYUP
#undef WM_LBUTTONDBLCLK
#undef WM_LBUTTONDOWN
#undef WM_LBUTTONUP
#undef WM_MOUSEMOVE
#undef WM_PAINT
#undef WM_RBUTTONDBLCLK
#undef WM_RBUTTONDOWN
#undef WM_RBUTTONUP
#undef WM_SETCURSOR
#undef WM_SIZE
#undef WM_TIMER
#undef WS_BORDER
#undef WS_CAPTION
#undef WS_CHILD
#undef WS_EX_CLIENTEDGE
#undef WS_GROUP
#undef WS_MAXIMIZEBOX
#undef WS_MINIMIZE
#undef WS_MINIMIZEBOX
#undef WS_OVERLAPPED
#undef WS_OVERLAPPEDWINDOW
#undef WS_POPUP
#undef WS_SYSMENU
#undef WS_TABSTOP
#undef WS_THICKFRAME
#undef WS_VISIBLE
#undef wsprintf
