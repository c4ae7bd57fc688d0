/*
 * Describes the About box as a constant template and passes its id to the base class, which leaves
 * the class with no behaviour of its own.
 */
#include "app/CAboutDlg.h"

#include "app/ResourceIds.h"
#include "framework/Messages.h"

namespace {
// Positions and sizes are in dialog units. The items with id -1 are not meant to be looked up;
// only the button has an id of its own, IDOK.
constexpr DialogItemTemplate kAboutItems[] = {
    {-1, DialogControlKind::Icon, "", 34, 21, 21, 21, SS_ICON, IDR_MAINFRAME},
    // とぶれるの旗上げゲーム Ver.1.02
    {-1, DialogControlKind::Static, "\x82\xc6\x82\xd4\x82\xea\x82\xe9\x82\xcc\x8a\xf8\x8f\xe3\x82\xb0\x83Q\x81[\x83\x80 Ver.1.02", 64, 23, 132, 8, SS_NOPREFIX | WS_GROUP, 0},
    // 感想待ってます(^o^)
    {IDOK, DialogControlKind::DefPushButton, "\x8a\xb4\x91z\x91\xd2\x82\xc1\x82\xc4\x82\xdc\x82\xb7(^o^)", 49, 95, 117, 26,
     BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP, 0},
    // 作：radozu 開発チーム
    {-1, DialogControlKind::Static, "\x8d\xec\x81\x46radozu \x8aJ\x94\xad\x83`\x81[\x83\x80", 73, 37, 110, 8, WS_GROUP, 0},
    // ご感想は README に書いた窓口までお寄せください
    {-1, DialogControlKind::Static, "\x82\xb2\x8a\xb4\x91z\x82\xcd README \x82\xc9\x8f\x91\x82\xa2\x82\xbd\x91\x8b\x8c\xfb\x82\xdc\x82\xc5\x82\xa8\x8a\xf1\x82\xb9\x82\xad\x82\xbe\x82\xb3\x82\xa2", 16, 57, 189, 8, WS_GROUP, 0},
};
// Without WS_CAPTION the box has no title bar to close it by. Dialog units scale with the font
// given here, so another font resizes the whole box.
constexpr DialogTemplate kAboutTemplate = {
    IDD_ABOUTBOX, WS_POPUP | DS_MODALFRAME | DS_SETFONT, 220, 140, "",
    "\x82l\x82r \x96\xbe\x92\xa9", 9, kAboutItems, // ＭＳ 明朝
};
} // namespace

const DialogTemplate& GetAboutTemplate() { return kAboutTemplate; }

CAboutDlg::CAboutDlg() : CDialog(IDD_ABOUTBOX) {}

void CAboutDlg::DoDataExchange(CDataExchange* pDX) { CDialog::DoDataExchange(pDX); }
