// The framework's headers survive the macros of <windows.h>: with the system's macros for the
// same names defined first (WindowsLikeMacros.h), every framework header compiles, each
// constant keeps the value the system gives it, RGB and its friends compute the same colours,
// and the member functions keep their own names (PostMessage, not PostMessageW).

#include "tests/unit/win32_names/WindowsLikeMacros.h"

// The system's values, taken while its macros are still in force.
namespace system_values {
// Each constant stores what the macro expands to at this point, since after the framework's
// headers are read the plain name may stand for something else. The the_ prefix makes one longer
// token, which the preprocessor leaves alone; a constant named plainly BI_RGB would have its own
// name replaced by the macro's text. The inner parentheses make the cast cover the whole
// expansion, even one written as an unbracketed combination of flags.
constexpr long long the_BI_RGB = (long long)(BI_RGB);
constexpr long long the_BLACKONWHITE = (long long)(BLACKONWHITE);
constexpr long long the_BS_DEFPUSHBUTTON = (long long)(BS_DEFPUSHBUTTON);
// The wide type matters here. The system's 0xFFFFFFFF is unsigned and is kept as 4294967295;
// stored in a signed 32-bit constant it would turn into -1, and a framework constant of the wrong
// signedness could then pass as equal.
constexpr long long the_CLR_INVALID = (long long)(CLR_INVALID);
constexpr long long the_COLORONCOLOR = (long long)(COLORONCOLOR);
constexpr long long the_DIB_RGB_COLORS = (long long)(DIB_RGB_COLORS);
constexpr long long the_DS_MODALFRAME = (long long)(DS_MODALFRAME);
constexpr long long the_DS_SETFONT = (long long)(DS_SETFONT);
constexpr long long the_ES_AUTOHSCROLL = (long long)(ES_AUTOHSCROLL);
constexpr long long the_FALSE = (long long)(FALSE);
constexpr long long the_FALT = (long long)(FALT);
constexpr long long the_FCONTROL = (long long)(FCONTROL);
constexpr long long the_FNOINVERT = (long long)(FNOINVERT);
constexpr long long the_FSHIFT = (long long)(FSHIFT);
constexpr long long the_FVIRTKEY = (long long)(FVIRTKEY);
constexpr long long the_HALFTONE = (long long)(HALFTONE);
constexpr long long the_HTBORDER = (long long)(HTBORDER);
constexpr long long the_HTCAPTION = (long long)(HTCAPTION);
constexpr long long the_HTCLIENT = (long long)(HTCLIENT);
constexpr long long the_HTNOWHERE = (long long)(HTNOWHERE);
constexpr long long the_IDCANCEL = (long long)(IDCANCEL);
constexpr long long the_IDOK = (long long)(IDOK);
constexpr long long the_MB_ICONEXCLAMATION = (long long)(MB_ICONEXCLAMATION);
constexpr long long the_MB_ICONINFORMATION = (long long)(MB_ICONINFORMATION);
// The mask goes with the icon values around it, which are numbers in a field and not separate
// bits: the exclamation icon, 0x30, is the stop icon's 0x10 and the question icon's 0x20 together.
// Code has to mask first and then compare, so mask and icons must agree with the system as a set.
constexpr long long the_MB_ICONMASK = (long long)(MB_ICONMASK);
constexpr long long the_MB_ICONQUESTION = (long long)(MB_ICONQUESTION);
constexpr long long the_MB_ICONSTOP = (long long)(MB_ICONSTOP);
constexpr long long the_MB_OK = (long long)(MB_OK);
constexpr long long the_MF_BYCOMMAND = (long long)(MF_BYCOMMAND);
constexpr long long the_MF_CHECKED = (long long)(MF_CHECKED);
// Zero is a real value in these lists. The unchecked state is the absence of the MF_CHECKED bit,
// so no mask can find it; comparing whole numbers, as the assertions below do, covers such
// constants as well as the ones that have a bit set.
constexpr long long the_MF_UNCHECKED = (long long)(MF_UNCHECKED);
constexpr long long the_MK_CONTROL = (long long)(MK_CONTROL);
constexpr long long the_MK_LBUTTON = (long long)(MK_LBUTTON);
constexpr long long the_MK_RBUTTON = (long long)(MK_RBUTTON);
constexpr long long the_MK_SHIFT = (long long)(MK_SHIFT);
constexpr long long the_OPAQUE = (long long)(OPAQUE);
constexpr long long the_PS_SOLID = (long long)(PS_SOLID);
constexpr long long the_SRCCOPY = (long long)(SRCCOPY);
constexpr long long the_SS_ICON = (long long)(SS_ICON);
constexpr long long the_SS_LEFT = (long long)(SS_LEFT);
constexpr long long the_SS_NOPREFIX = (long long)(SS_NOPREFIX);
constexpr long long the_SW_HIDE = (long long)(SW_HIDE);
constexpr long long the_SW_MINIMIZE = (long long)(SW_MINIMIZE);
constexpr long long the_SW_RESTORE = (long long)(SW_RESTORE);
constexpr long long the_SW_SHOW = (long long)(SW_SHOW);
constexpr long long the_SW_SHOWMINIMIZED = (long long)(SW_SHOWMINIMIZED);
constexpr long long the_SW_SHOWNORMAL = (long long)(SW_SHOWNORMAL);
constexpr long long the_TRANSPARENT = (long long)(TRANSPARENT);
constexpr long long the_TRUE = (long long)(TRUE);
constexpr long long the_VK_CONTROL = (long long)(VK_CONTROL);
constexpr long long the_VK_ESCAPE = (long long)(VK_ESCAPE);
constexpr long long the_VK_MULTIPLY = (long long)(VK_MULTIPLY);
constexpr long long the_VK_NUMPAD6 = (long long)(VK_NUMPAD6);
constexpr long long the_VK_RETURN = (long long)(VK_RETURN);
constexpr long long the_WHITEONBLACK = (long long)(WHITEONBLACK);
constexpr long long the_WM_CLOSE = (long long)(WM_CLOSE);
constexpr long long the_WM_COMMAND = (long long)(WM_COMMAND);
constexpr long long the_WM_CREATE = (long long)(WM_CREATE);
constexpr long long the_WM_DESTROY = (long long)(WM_DESTROY);
constexpr long long the_WM_KEYDOWN = (long long)(WM_KEYDOWN);
constexpr long long the_WM_KEYUP = (long long)(WM_KEYUP);
// The list runs by name and not by number. The three left button messages are neighbours in the
// system's numbering, down 0x0201, up 0x0202 and double click 0x0203, so each is recorded
// separately; two of them exchanged would still look plausible as a range.
constexpr long long the_WM_LBUTTONDBLCLK = (long long)(WM_LBUTTONDBLCLK);
constexpr long long the_WM_LBUTTONDOWN = (long long)(WM_LBUTTONDOWN);
constexpr long long the_WM_LBUTTONUP = (long long)(WM_LBUTTONUP);
constexpr long long the_WM_MOUSEMOVE = (long long)(WM_MOUSEMOVE);
constexpr long long the_WM_PAINT = (long long)(WM_PAINT);
constexpr long long the_WM_RBUTTONDBLCLK = (long long)(WM_RBUTTONDBLCLK);
constexpr long long the_WM_RBUTTONDOWN = (long long)(WM_RBUTTONDOWN);
constexpr long long the_WM_RBUTTONUP = (long long)(WM_RBUTTONUP);
constexpr long long the_WM_SETCURSOR = (long long)(WM_SETCURSOR);
constexpr long long the_WM_SIZE = (long long)(WM_SIZE);
constexpr long long the_WM_TIMER = (long long)(WM_TIMER);
constexpr long long the_WS_BORDER = (long long)(WS_BORDER);
// The caption style contains the border style: 0x00C00000 includes the 0x00800000 of WS_BORDER. A
// test for the caption has to compare both bits, because a non-zero result of the mask is also
// what a window with only a border gives.
constexpr long long the_WS_CAPTION = (long long)(WS_CAPTION);
constexpr long long the_WS_CHILD = (long long)(WS_CHILD);
constexpr long long the_WS_EX_CLIENTEDGE = (long long)(WS_EX_CLIENTEDGE);
// One bit can carry two names. The system gives WS_GROUP and WS_MINIMIZEBOX the same 0x00020000,
// and WS_TABSTOP and WS_MAXIMIZEBOX the same 0x00010000; which meaning applies depends on the kind
// of window. Equal values among these constants are therefore no slip.
constexpr long long the_WS_GROUP = (long long)(WS_GROUP);
constexpr long long the_WS_MAXIMIZEBOX = (long long)(WS_MAXIMIZEBOX);
constexpr long long the_WS_MINIMIZE = (long long)(WS_MINIMIZE);
constexpr long long the_WS_MINIMIZEBOX = (long long)(WS_MINIMIZEBOX);
constexpr long long the_WS_OVERLAPPED = (long long)(WS_OVERLAPPED);
// This style is a combination, and in the system's headers it is spelled with the other WS_ names.
// Such a macro is expanded where it is used, so it has to be recorded while those names still have
// the system's meaning. Its parts add up as 0x00C00000 + 0x00080000 + 0x00040000 + 0x00020000 +
// 0x00010000 = 0x00CF0000.
constexpr long long the_WS_OVERLAPPEDWINDOW = (long long)(WS_OVERLAPPEDWINDOW);
// The popup style is the top bit of a 32-bit word, 0x80000000. In long long it stays the positive
// 2147483648, so a framework constant that had become a negative int would be told apart from it.
constexpr long long the_WS_POPUP = (long long)(WS_POPUP);
constexpr long long the_WS_SYSMENU = (long long)(WS_SYSMENU);
constexpr long long the_WS_TABSTOP = (long long)(WS_TABSTOP);
constexpr long long the_WS_THICKFRAME = (long long)(WS_THICKFRAME);
constexpr long long the_WS_VISIBLE = (long long)(WS_VISIBLE);
// Three different bytes are used so that an exchange of channels shows. Red goes into the lowest
// byte, green into the next and blue into the third: 0x12 | 0x34 << 8 | 0x56 << 16 = 0x00563412.
// From here the names need no the_ prefix, as Rgb and the others are not spelled like the macros
// they record.
constexpr long long Rgb = (long long)RGB(0x12, 0x34, 0x56);
// The argument is the colour the line above packs, so the three extractions undo it: red is 0x12,
// green 0x34 and blue 0x56.
constexpr long long RedOf = (long long)GetRValue(0x00563412);
constexpr long long GreenOf = (long long)GetGValue(0x00563412);
constexpr long long BlueOf = (long long)GetBValue(0x00563412);
// The first argument becomes the low word and the second the high word, giving 0x56781234. The top
// bit is clear, so the value stays positive even where LPARAM has 32 bits.
constexpr long long Packed = (long long)MAKELPARAM(0x1234, 0x5678);
} // namespace system_values

#include "framework/AtomicFile.h"
#include "framework/Backend.h"
#include "framework/BackendEvents.h"
#include "framework/CCmdTarget.h"
#include "framework/CDialog.h"
#include "framework/CDocument.h"
#include "framework/CException.h"
#include "framework/CFile.h"
#include "framework/CFileException.h"
#include "framework/CFrameWnd.h"
#include "framework/CMenu.h"
#include "framework/CObject.h"
#include "framework/CPaintDC.h"
#include "framework/CStatusBar.h"
#include "framework/CString.h"
#include "framework/CView.h"
#include "framework/CWinApp.h"
#include "framework/CWnd.h"
#include "framework/Cp932.h"
#include "framework/Diagnostics.h"
#include "framework/FileSystem.h"
#include "framework/FrameworkStrings.h"
#include "framework/Ids.h"
#include "framework/MessageMap.h"
#include "framework/MessageQueue.h"
#include "framework/Messages.h"
#include "framework/PosixFileSystem.h"
#include "framework/Resources.h"
#include "framework/Runtime.h"
#include "framework/Types.h"
#include "framework/gdi/CBrush.h"
#include "framework/gdi/CDC.h"
#include "framework/gdi/CGdiObject.h"
#include "framework/gdi/CPalette.h"
#include "framework/gdi/CPaletteObject.h"
#include "framework/gdi/CPen.h"
#include "framework/gdi/Dib.h"
#include "framework/gdi/DibStretcher.h"
#include "framework/gdi/FloodFiller.h"
#include "framework/gdi/GdiConstants.h"
#include "framework/gdi/GdiObjectQuota.h"
#include "framework/gdi/LinePainter.h"
#include "framework/gdi/Surface.h"
#include "framework/gdi/SystemFont.h"
#include "framework/gdi/SystemFontGlyphs.h"

#include <gtest/gtest.h>

// From here the plain name has the meaning the framework's headers leave it with, while the
// constant on the right was fixed before they were read. The order of the two blocks is what makes
// this a comparison: a value recorded after the includes would only be compared with itself. A new
// constant needs a line in both blocks, which keep the same order. A mismatch stops the
// compilation, so no test run is needed to see it, and the message names the constant.
static_assert((long long)(BI_RGB) == system_values::the_BI_RGB,
              "BI_RGB differs from the system's value");
static_assert((long long)(BLACKONWHITE) == system_values::the_BLACKONWHITE,
              "BLACKONWHITE differs from the system's value");
static_assert((long long)(BS_DEFPUSHBUTTON) == system_values::the_BS_DEFPUSHBUTTON,
              "BS_DEFPUSHBUTTON differs from the system's value");
// Both sides are widened before they are compared, so signedness counts as well as the bits. A
// framework constant of type int with the value -1 has the same 32 bits as 0xFFFFFFFF, but widens
// to -1 and not to 4294967295, and is rejected here.
static_assert((long long)(CLR_INVALID) == system_values::the_CLR_INVALID,
              "CLR_INVALID differs from the system's value");
static_assert((long long)(COLORONCOLOR) == system_values::the_COLORONCOLOR,
              "COLORONCOLOR differs from the system's value");
static_assert((long long)(DIB_RGB_COLORS) == system_values::the_DIB_RGB_COLORS,
              "DIB_RGB_COLORS differs from the system's value");
static_assert((long long)(DS_MODALFRAME) == system_values::the_DS_MODALFRAME,
              "DS_MODALFRAME differs from the system's value");
static_assert((long long)(DS_SETFONT) == system_values::the_DS_SETFONT,
              "DS_SETFONT differs from the system's value");
static_assert((long long)(ES_AUTOHSCROLL) == system_values::the_ES_AUTOHSCROLL,
              "ES_AUTOHSCROLL differs from the system's value");
// The cast also lets the two sides have different types. A macro, a typed constant or an unscoped
// enumerator with the same number passes, since only the value is compared.
static_assert((long long)(FALSE) == system_values::the_FALSE,
              "FALSE differs from the system's value");
static_assert((long long)(FALT) == system_values::the_FALT, "FALT differs from the system's value");
static_assert((long long)(FCONTROL) == system_values::the_FCONTROL,
              "FCONTROL differs from the system's value");
static_assert((long long)(FNOINVERT) == system_values::the_FNOINVERT,
              "FNOINVERT differs from the system's value");
static_assert((long long)(FSHIFT) == system_values::the_FSHIFT,
              "FSHIFT differs from the system's value");
static_assert((long long)(FVIRTKEY) == system_values::the_FVIRTKEY,
              "FVIRTKEY differs from the system's value");
static_assert((long long)(HALFTONE) == system_values::the_HALFTONE,
              "HALFTONE differs from the system's value");
static_assert((long long)(HTBORDER) == system_values::the_HTBORDER,
              "HTBORDER differs from the system's value");
static_assert((long long)(HTCAPTION) == system_values::the_HTCAPTION,
              "HTCAPTION differs from the system's value");
static_assert((long long)(HTCLIENT) == system_values::the_HTCLIENT,
              "HTCLIENT differs from the system's value");
static_assert((long long)(HTNOWHERE) == system_values::the_HTNOWHERE,
              "HTNOWHERE differs from the system's value");
static_assert((long long)(IDCANCEL) == system_values::the_IDCANCEL,
              "IDCANCEL differs from the system's value");
static_assert((long long)(IDOK) == system_values::the_IDOK, "IDOK differs from the system's value");
static_assert((long long)(MB_ICONEXCLAMATION) == system_values::the_MB_ICONEXCLAMATION,
              "MB_ICONEXCLAMATION differs from the system's value");
static_assert((long long)(MB_ICONINFORMATION) == system_values::the_MB_ICONINFORMATION,
              "MB_ICONINFORMATION differs from the system's value");
static_assert((long long)(MB_ICONMASK) == system_values::the_MB_ICONMASK,
              "MB_ICONMASK differs from the system's value");
static_assert((long long)(MB_ICONQUESTION) == system_values::the_MB_ICONQUESTION,
              "MB_ICONQUESTION differs from the system's value");
static_assert((long long)(MB_ICONSTOP) == system_values::the_MB_ICONSTOP,
              "MB_ICONSTOP differs from the system's value");
static_assert((long long)(MB_OK) == system_values::the_MB_OK,
              "MB_OK differs from the system's value");
static_assert((long long)(MF_BYCOMMAND) == system_values::the_MF_BYCOMMAND,
              "MF_BYCOMMAND differs from the system's value");
static_assert((long long)(MF_CHECKED) == system_values::the_MF_CHECKED,
              "MF_CHECKED differs from the system's value");
static_assert((long long)(MF_UNCHECKED) == system_values::the_MF_UNCHECKED,
              "MF_UNCHECKED differs from the system's value");
static_assert((long long)(MK_CONTROL) == system_values::the_MK_CONTROL,
              "MK_CONTROL differs from the system's value");
static_assert((long long)(MK_LBUTTON) == system_values::the_MK_LBUTTON,
              "MK_LBUTTON differs from the system's value");
static_assert((long long)(MK_RBUTTON) == system_values::the_MK_RBUTTON,
              "MK_RBUTTON differs from the system's value");
static_assert((long long)(MK_SHIFT) == system_values::the_MK_SHIFT,
              "MK_SHIFT differs from the system's value");
static_assert((long long)(OPAQUE) == system_values::the_OPAQUE,
              "OPAQUE differs from the system's value");
static_assert((long long)(PS_SOLID) == system_values::the_PS_SOLID,
              "PS_SOLID differs from the system's value");
static_assert((long long)(SRCCOPY) == system_values::the_SRCCOPY,
              "SRCCOPY differs from the system's value");
static_assert((long long)(SS_ICON) == system_values::the_SS_ICON,
              "SS_ICON differs from the system's value");
static_assert((long long)(SS_LEFT) == system_values::the_SS_LEFT,
              "SS_LEFT differs from the system's value");
static_assert((long long)(SS_NOPREFIX) == system_values::the_SS_NOPREFIX,
              "SS_NOPREFIX differs from the system's value");
static_assert((long long)(SW_HIDE) == system_values::the_SW_HIDE,
              "SW_HIDE differs from the system's value");
static_assert((long long)(SW_MINIMIZE) == system_values::the_SW_MINIMIZE,
              "SW_MINIMIZE differs from the system's value");
static_assert((long long)(SW_RESTORE) == system_values::the_SW_RESTORE,
              "SW_RESTORE differs from the system's value");
static_assert((long long)(SW_SHOW) == system_values::the_SW_SHOW,
              "SW_SHOW differs from the system's value");
static_assert((long long)(SW_SHOWMINIMIZED) == system_values::the_SW_SHOWMINIMIZED,
              "SW_SHOWMINIMIZED differs from the system's value");
static_assert((long long)(SW_SHOWNORMAL) == system_values::the_SW_SHOWNORMAL,
              "SW_SHOWNORMAL differs from the system's value");
static_assert((long long)(TRANSPARENT) == system_values::the_TRANSPARENT,
              "TRANSPARENT differs from the system's value");
static_assert((long long)(TRUE) == system_values::the_TRUE, "TRUE differs from the system's value");
static_assert((long long)(VK_CONTROL) == system_values::the_VK_CONTROL,
              "VK_CONTROL differs from the system's value");
static_assert((long long)(VK_ESCAPE) == system_values::the_VK_ESCAPE,
              "VK_ESCAPE differs from the system's value");
static_assert((long long)(VK_MULTIPLY) == system_values::the_VK_MULTIPLY,
              "VK_MULTIPLY differs from the system's value");
static_assert((long long)(VK_NUMPAD6) == system_values::the_VK_NUMPAD6,
              "VK_NUMPAD6 differs from the system's value");
static_assert((long long)(VK_RETURN) == system_values::the_VK_RETURN,
              "VK_RETURN differs from the system's value");
static_assert((long long)(WHITEONBLACK) == system_values::the_WHITEONBLACK,
              "WHITEONBLACK differs from the system's value");
static_assert((long long)(WM_CLOSE) == system_values::the_WM_CLOSE,
              "WM_CLOSE differs from the system's value");
static_assert((long long)(WM_COMMAND) == system_values::the_WM_COMMAND,
              "WM_COMMAND differs from the system's value");
static_assert((long long)(WM_CREATE) == system_values::the_WM_CREATE,
              "WM_CREATE differs from the system's value");
static_assert((long long)(WM_DESTROY) == system_values::the_WM_DESTROY,
              "WM_DESTROY differs from the system's value");
static_assert((long long)(WM_KEYDOWN) == system_values::the_WM_KEYDOWN,
              "WM_KEYDOWN differs from the system's value");
static_assert((long long)(WM_KEYUP) == system_values::the_WM_KEYUP,
              "WM_KEYUP differs from the system's value");
static_assert((long long)(WM_LBUTTONDBLCLK) == system_values::the_WM_LBUTTONDBLCLK,
              "WM_LBUTTONDBLCLK differs from the system's value");
static_assert((long long)(WM_LBUTTONDOWN) == system_values::the_WM_LBUTTONDOWN,
              "WM_LBUTTONDOWN differs from the system's value");
static_assert((long long)(WM_LBUTTONUP) == system_values::the_WM_LBUTTONUP,
              "WM_LBUTTONUP differs from the system's value");
static_assert((long long)(WM_MOUSEMOVE) == system_values::the_WM_MOUSEMOVE,
              "WM_MOUSEMOVE differs from the system's value");
static_assert((long long)(WM_PAINT) == system_values::the_WM_PAINT,
              "WM_PAINT differs from the system's value");
static_assert((long long)(WM_RBUTTONDBLCLK) == system_values::the_WM_RBUTTONDBLCLK,
              "WM_RBUTTONDBLCLK differs from the system's value");
static_assert((long long)(WM_RBUTTONDOWN) == system_values::the_WM_RBUTTONDOWN,
              "WM_RBUTTONDOWN differs from the system's value");
static_assert((long long)(WM_RBUTTONUP) == system_values::the_WM_RBUTTONUP,
              "WM_RBUTTONUP differs from the system's value");
static_assert((long long)(WM_SETCURSOR) == system_values::the_WM_SETCURSOR,
              "WM_SETCURSOR differs from the system's value");
static_assert((long long)(WM_SIZE) == system_values::the_WM_SIZE,
              "WM_SIZE differs from the system's value");
static_assert((long long)(WM_TIMER) == system_values::the_WM_TIMER,
              "WM_TIMER differs from the system's value");
static_assert((long long)(WS_BORDER) == system_values::the_WS_BORDER,
              "WS_BORDER differs from the system's value");
static_assert((long long)(WS_CAPTION) == system_values::the_WS_CAPTION,
              "WS_CAPTION differs from the system's value");
static_assert((long long)(WS_CHILD) == system_values::the_WS_CHILD,
              "WS_CHILD differs from the system's value");
static_assert((long long)(WS_EX_CLIENTEDGE) == system_values::the_WS_EX_CLIENTEDGE,
              "WS_EX_CLIENTEDGE differs from the system's value");
static_assert((long long)(WS_GROUP) == system_values::the_WS_GROUP,
              "WS_GROUP differs from the system's value");
static_assert((long long)(WS_MAXIMIZEBOX) == system_values::the_WS_MAXIMIZEBOX,
              "WS_MAXIMIZEBOX differs from the system's value");
static_assert((long long)(WS_MINIMIZE) == system_values::the_WS_MINIMIZE,
              "WS_MINIMIZE differs from the system's value");
static_assert((long long)(WS_MINIMIZEBOX) == system_values::the_WS_MINIMIZEBOX,
              "WS_MINIMIZEBOX differs from the system's value");
static_assert((long long)(WS_OVERLAPPED) == system_values::the_WS_OVERLAPPED,
              "WS_OVERLAPPED differs from the system's value");
// The combination is checked as well as its parts, since a framework definition that left out one
// style would still pass the assertions for the single names. Without WS_THICKFRAME, for example,
// it would be 0x00CB0000 and not 0x00CF0000.
static_assert((long long)(WS_OVERLAPPEDWINDOW) == system_values::the_WS_OVERLAPPEDWINDOW,
              "WS_OVERLAPPEDWINDOW differs from the system's value");
static_assert((long long)(WS_POPUP) == system_values::the_WS_POPUP,
              "WS_POPUP differs from the system's value");
static_assert((long long)(WS_SYSMENU) == system_values::the_WS_SYSMENU,
              "WS_SYSMENU differs from the system's value");
static_assert((long long)(WS_TABSTOP) == system_values::the_WS_TABSTOP,
              "WS_TABSTOP differs from the system's value");
static_assert((long long)(WS_THICKFRAME) == system_values::the_WS_THICKFRAME,
              "WS_THICKFRAME differs from the system's value");
static_assert((long long)(WS_VISIBLE) == system_values::the_WS_VISIBLE,
              "WS_VISIBLE differs from the system's value");
// The arguments must stay the same as those used for Rgb above, or the two sides describe
// different colours. Standing in a static_assert also requires the framework's RGB to be usable in
// a constant expression, whether it is a macro or a function.
static_assert((long long)RGB(0x12, 0x34, 0x56) == system_values::Rgb);
static_assert((long long)GetRValue(0x00563412) == system_values::RedOf);
static_assert((long long)GetGValue(0x00563412) == system_values::GreenOf);
static_assert((long long)GetBValue(0x00563412) == system_values::BlueOf);

namespace {

// The member functions are found under their own names, so a file that saw the system's macros
// links against the same functions as every other.
TEST(Win32Names, MembersKeepTheirOwnNames) {
    // The pointer's full type is written out, with no auto, so the compiler checks result,
    // parameters and constness, and would pick the matching overload if the name had several.
    // Taking the address also makes the program refer to the function: for a non-virtual member, a
    // name changed by a macro in this file would leave the linker looking for a function that the
    // other files do not define.
    LRESULT (CWnd::*send)(UINT, WPARAM, LPARAM) = &CWnd::SendMessage;
    BOOL (CWnd::*post)(UINT, WPARAM, LPARAM) = &CWnd::PostMessage;
    int (CWnd::*box)(const char*, const char*, UINT) = &CWnd::MessageBox;
    LRESULT (CWnd::*defaultProcedure)(UINT, WPARAM, LPARAM) = &CWnd::DefWindowProc;
    // The const after the parameter list is part of the pointer's type. If the member lost its
    // const, this initialisation would no longer compile.
    CString (CDialog::*getText)(int) const = &CDialog::GetDlgItemText;
    void (CDialog::*setText)(int, const char*) = &CDialog::SetDlgItemText;
    CString (CWinApp::*loadString)(UINT) const = &CWinApp::LoadString;
    HCURSOR (CWinApp::*loadCursor)(UINT) const = &CWinApp::LoadCursor;
    BOOL (CDC::*textOut)(int, int, const CString&) = &CDC::TextOut;
    // This name suffers more than a changed suffix under the system's macros. There CreateWindow
    // leads to a macro that takes eleven arguments, so a declaration or call with two would fail
    // in the preprocessor.
    WindowId (Backend::*createWindow)(CWnd&, const WindowDesc&) = &Backend::CreateWindow;
    // The address of an existing member is not null, so the proof lies in having compiled and
    // linked this far. The comparisons put the pointers to use and give the test something to
    // report.
    EXPECT_NE(send, nullptr);
    EXPECT_NE(post, nullptr);
    EXPECT_NE(box, nullptr);
    EXPECT_NE(defaultProcedure, nullptr);
    EXPECT_NE(getText, nullptr);
    EXPECT_NE(setText, nullptr);
    EXPECT_NE(loadString, nullptr);
    EXPECT_NE(loadCursor, nullptr);
    EXPECT_NE(textOut, nullptr);
    EXPECT_NE(createWindow, nullptr);
}

// Repeats the colour check on values computed in the running test, and adds what the assertions
// above leave out: MAKELPARAM and wsprintf.
TEST(Win32Names, TheFrameworksHelpersGiveTheSystemsResults) {
    // The recorded long long is converted back to COLORREF, so both operands have the framework's
    // own type and no mixed signed and unsigned comparison arises.
    EXPECT_EQ(RGB(0x12, 0x34, 0x56), COLORREF(system_values::Rgb));
    EXPECT_EQ(MAKELPARAM(0x1234, 0x5678), LPARAM(system_values::Packed));
    // Literal numbers are used here, so this check does not depend on the recorded macros. Code
    // that compares a BOOL with TRUE relies on the value being exactly 1.
    EXPECT_EQ(TRUE, 1);
    EXPECT_EQ(FALSE, 0);
    // The formatted text needs five bytes with its terminator. The call is not told the size of
    // the buffer, so a longer format needs a larger array here.
    char buffer[16];
    // The result counts the characters written without the terminator: two for 42, one for the
    // dash and one for x. The narrow strings matter too, since the system's macro can turn this
    // name into the wide-character function.
    EXPECT_EQ(wsprintf(buffer, "%d-%s", 42, "x"), 4);
    // The buffer has no content until the call above has filled it, so this check must follow. It
    // compares the characters, not the addresses, and would notice a wrong text that happened to
    // have the right length.
    EXPECT_STREQ(buffer, "42-x");
}

} // namespace
