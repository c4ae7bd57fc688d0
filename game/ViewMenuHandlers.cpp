#include "game/ResourceIds.h"
#include "framework/CMenu.h"
#include "framework/Runtime.h"
#include "game/CTobrell01View.h"
#include "game/CTobrell01Doc.h"

// The menu handlers of the play view: the rules box, the arrow switch and the game cursor.

namespace {
// The rules, as the program shows them. The indents are ideographic spaces (shown here as ＿),
// and the text ends with a line feed and one ASCII space.
constexpr const char kHowToPlay[] =
    // ＿＿＿指示に従って、旗を上げ下げして下さい。
    "\x81@\x81@\x81@\x8ew\x8e\xa6\x82\xc9\x8f]\x82\xc1\x82\xc4\x81\x41\x8a\xf8\x82\xf0\x8f\xe3\x82\xb0\x89\xba\x82\xb0\x82\xb5\x82\xc4\x89\xba\x82\xb3\x82\xa2\x81\x42\n"
    // (empty line)
    "\n"
    // １度「上げて」と言われたら、
    "\x82P\x93x\x81u\x8f\xe3\x82\xb0\x82\xc4\x81v\x82\xc6\x8c\xbe\x82\xed\x82\xea\x82\xbd\x82\xe7\x81\x41\n"
    // ＿＿＿＿＿＿＿＿「下げて」と言われるまで下げてはいけません。
    "\x81@\x81@\x81@\x81@\x81@\x81@\x81@\x81@\x81u\x89\xba\x82\xb0\x82\xc4\x81v\x82\xc6\x8c\xbe\x82\xed\x82\xea\x82\xe9\x82\xdc\x82\xc5\x89\xba\x82\xb0\x82\xc4\x82\xcd\x82\xa2\x82\xaf\x82\xdc\x82\xb9\x82\xf1\x81\x42\n"
    // (empty line)
    "\n"
    // ＿＿＿＿＿＿＿＿＿操作方法
    "\x81@\x81@\x81@\x81@\x81@\x81@\x81@\x81@\x81@\x91\x80\x8d\xec\x95\xfb\x96@\n"
    // (empty line)
    "\n"
    // ＿＿＿ゲームの開始＿マウス左ボタンのダブルクリック
    "\x81@\x81@\x81@\x83Q\x81[\x83\x80\x82\xcc\x8aJ\x8en\x81@\x83}\x83\x45\x83X\x8d\xb6\x83{\x83^\x83\x93\x82\xcc\x83_\x83u\x83\x8b\x83N\x83\x8a\x83\x62\x83N\n"
    // ＿＿＿赤＿マウスの左ボタン or キーボードのＦ
    "\x81@\x81@\x81@\x90\xd4\x81@\x83}\x83\x45\x83X\x82\xcc\x8d\xb6\x83{\x83^\x83\x93 or \x83L\x81[\x83{\x81[\x83h\x82\xcc\x82\x65\n"
    // ＿＿＿白＿マウスの右ボタン or キーボードのＪ
    "\x81@\x81@\x81@\x94\x92\x81@\x83}\x83\x45\x83X\x82\xcc\x89\x45\x83{\x83^\x83\x93 or \x83L\x81[\x83{\x81[\x83h\x82\xcc\x82i\n"
    // (empty line)
    "\n"
    // ＿＿旗を上げ続けるには、ボタンを押しっ放しにします。
    "\x81@\x81@\x8a\xf8\x82\xf0\x8f\xe3\x82\xb0\x91\xb1\x82\xaf\x82\xe9\x82\xc9\x82\xcd\x81\x41\x83{\x83^\x83\x93\x82\xf0\x89\x9f\x82\xb5\x82\xc1\x95\xfa\x82\xb5\x82\xc9\x82\xb5\x82\xdc\x82\xb7\x81\x42\n"
    // (empty line)
    "\n"
    // ＿＿＿（詳しくは、ドキュメントをご覧になって下さい）
    "\x81@\x81@\x81@\x81i\x8f\xda\x82\xb5\x82\xad\x82\xcd\x81\x41\x83h\x83L\x83\x85\x83\x81\x83\x93\x83g\x82\xf0\x82\xb2\x97\x97\x82\xc9\x82\xc8\x82\xc1\x82\xc4\x89\xba\x82\xb3\x82\xa2\x81j\n"
    // (empty line)
    "\n"
    // (empty line)
    "\n"
    // 注：Beep音を使用しています。
    "\x92\x8d\x81\x46\x42\x65\x65p\x89\xb9\x82\xf0\x8eg\x97p\x82\xb5\x82\xc4\x82\xa2\x82\xdc\x82\xb7\x81\x42\n"
    // ＿＿ Beep音が聞こえる環境にしておいて下さい。
    "\x81@\x81@ Beep\x89\xb9\x82\xaa\x95\xb7\x82\xb1\x82\xa6\x82\xe9\x8a\xc2\x8b\xab\x82\xc9\x82\xb5\x82\xc4\x82\xa8\x82\xa2\x82\xc4\x89\xba\x82\xb3\x82\xa2\x81\x42\n"
    // (one space)
    " ";
} // namespace

void CTobrell01View::OnHowToPlay() { MessageBox(kHowToPlay, nullptr, MB_OK); }

// The arrow state has two records, the menu's check marks and m_bShowArrows; both commands set
// them together, and neither looks at the game state.
void CTobrell01View::OnArrowShow() {
    CMenu* menu = GetParent()->GetMenu();
    menu->CheckMenuItem(ID_ARROW_SHOW, MF_BYCOMMAND | MF_CHECKED);
    menu->CheckMenuItem(ID_ARROW_HIDE, MF_BYCOMMAND | MF_UNCHECKED);
    m_bShowArrows = 1;
    GetDocument()->UpdateAllViews(nullptr, 0, nullptr);
}

void CTobrell01View::OnArrowHide() {
    CMenu* menu = GetParent()->GetMenu();
    menu->CheckMenuItem(ID_ARROW_SHOW, MF_BYCOMMAND | MF_UNCHECKED);
    menu->CheckMenuItem(ID_ARROW_HIDE, MF_BYCOMMAND | MF_CHECKED);
    m_bShowArrows = 0;
    GetDocument()->UpdateAllViews(nullptr, 0, nullptr);
}

// Over the client area the game cursor replaces the class arrow; the borders, the menu and the
// status bar keep the system's cursors.
BOOL CTobrell01View::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
    if (nHitTest == HTCLIENT) {
        AppRuntime::SetCursor(m_hCursor);
        return FALSE;
    }
    return CView::OnSetCursor(pWnd, nHitTest, message);
}
