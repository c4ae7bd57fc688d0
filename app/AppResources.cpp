/*
 * Holds the menus, accelerators, texts and version block as constant tables and hands them out
 * through two getters. The menu tables nest, so each one is defined before the table that points
 * to it. A command's id ties together its menu item, its accelerator and its prompt text. Japanese
 * texts are Shift-JIS bytes, with their reading in the comment beside them. The dialog templates,
 * cursor and icons come from elsewhere and are joined to these tables on the first request.
 */
#include "app/AppResources.h"

#include "app/CAboutDlg.h"
#include "app/Images.h"
#include "app/ResourceIds.h"
#include "framework/Messages.h"
#include "game/CNameEntryDlg.h"

namespace {

using Kind = MenuItemTemplate::Kind;

// A hex escape takes every hex digit that follows it, so a trail byte that is a digit or a letter
// from A to F must be escaped too: \x83\x43 is one character, while \x83C would be read as a
// single oversized escape.
constexpr MenuItemTemplate kArrowMenu[] = {
    {Kind::Command, "\x95\x5c\x8e\xa6(&V)\tCtrl+Q", ID_ARROW_SHOW, false, {}}, // 表示(&V)\tCtrl+Q
    {Kind::Command, "\x94\xf1\x95\x5c\x8e\xa6(&N)\tCtrl+W", ID_ARROW_HIDE, true, {}},  // 非表示(&N)\tCtrl+W
};

// The text after \t is only a label; the key itself works through kAcceleratorEntries, so a
// shortcut has to be changed in both places. The separator and the popup carry id 0 because
// neither sends a command.
constexpr MenuItemTemplate kGameMenu[] = {
    {Kind::Command, "\x83Q\x81[\x83\x80\x8aJ\x8en(&N)\tCtrl+A", ID_FILE_NEW, false, {}}, // ゲーム開始(&N)\tCtrl+A
    {Kind::Command, "\x83Q\x81[\x83\x80\x8fI\x97\xb9(&E)\tCtrl+X", ID_APP_EXIT, false, {}},  // ゲーム終了(&E)\tCtrl+X
    {Kind::Separator, "", 0, false, {}},
    {Kind::Command, "\x83n\x83\x43\x83X\x83R\x83\x41(&H)\tCtrl+S", ID_HIGHSCORE, false, {}}, // ハイスコア(&H)\tCtrl+S
    {Kind::Popup, "\x96\xee\x88\xf3(&A)", 0, false, kArrowMenu},   // 矢印(&A)
};

constexpr MenuItemTemplate kHelpMenu[] = {
    {Kind::Command, "\x97V\x82\xd1\x95\xfb(&H)\tCtrl+H", ID_HOWTOPLAY, false, {}}, // 遊び方(&H)\tCtrl+H
    {Kind::Command, "\x82\xb1\x82\xcc\x83\x5c\x83t\x83g\x82\xc9\x82\xc2\x82\xa2\x82\xc4(&V)\tCtrl+V", ID_APP_ABOUT, false, {}}, // このソフトについて(&V)\tCtrl+V
};

constexpr MenuItemTemplate kMenuBar[] = {
    {Kind::Popup, "\x83Q\x81[\x83\x80(&G)", 0, false, kGameMenu}, // ゲーム(&G)
    {Kind::Popup, "\x83w\x83\x8b\x83v(&H)", 0, false, kHelpMenu}, // ヘルプ(&H)
};

constexpr MenuResource kMenus[] = {{IDR_MAINFRAME, kMenuBar}};

// Every entry: a virtual key with Ctrl, without menu highlighting.
constexpr BYTE kCtrl = FVIRTKEY | FCONTROL | FNOINVERT;
// With FVIRTKEY the character is a virtual-key code, which for letters equals the capital: 'A' is
// 0x41, but 'a' would be 0x61, the keypad's 1. Each command in the menus has one entry.
constexpr AcceleratorEntry kAcceleratorEntries[] = {
    {kCtrl, 'A', ID_FILE_NEW},   {kCtrl, 'H', ID_HOWTOPLAY},  {kCtrl, 'Q', ID_ARROW_SHOW},
    {kCtrl, 'S', ID_HIGHSCORE},  {kCtrl, 'V', ID_APP_ABOUT},  {kCtrl, 'W', ID_ARROW_HIDE},
    {kCtrl, 'X', ID_APP_EXIT},
};
// Shares IDR_MAINFRAME with the menu bar and the title string, since the document template is
// given that single id for all of them.
constexpr AcceleratorTable kAccelerators[] = {{IDR_MAINFRAME, kAcceleratorEntries}};

constexpr StringResource kStrings[] = {
    // window title, then the document-template fields
    {IDR_MAINFRAME, "\x82\xc6\x82\xd4\x82\xea\x82\xe9\x82\xcc\x8a\xf8\x8f\xe3\x82\xb0\x83Q\x81[\x83\x80 Ver.1.02\n\nradozu\n\n\nRadozu.Document\nradozu Document"}, // とぶれるの旗上げゲーム Ver.1.02\n\nradozu\n\n\nRadozu.Document\nradozu Document
    // the caption of every box
    {AFX_IDS_APP_TITLE, "radozu"}, // radozu
    // the idle prompt
    {AFX_IDS_IDLEMESSAGE, "\x83\x8c\x83\x66\x83\x42"}, // レディ
    {ID_FILE_NEW, "\x83Q\x81[\x83\x80\x82\xf0\x8aJ\x8en\x82\xb5\x82\xdc\x82\xb7\n\x90V\x8bK\x83Q\x81[\x83\x80"}, // ゲームを開始します\n新規ゲーム
    {ID_APP_EXIT, "\x83\x45\x83\x42\x83\x93\x83h\x83\x45\x82\xf0\x95\xc2\x82\xb6\x82\xdc\x82\xb7\n\x8fI\x97\xb9"}, // ウィンドウを閉じます\n終了
    {ID_HIGHSCORE, "\x83n\x83\x43\x83X\x83R\x83\x41\x83x\x83X\x83g\x82T\x82\xf0\x95\x5c\x8e\xa6\x82\xb5\x82\xdc\x82\xb7"}, // ハイスコアベスト５を表示します
    {ID_ARROW_SHOW, "\x96\xee\x88\xf3\x82\xf0\x95\x5c\x8e\xa6\x82\xb7\x82\xe9\x82\xe6\x82\xa4\x82\xc9\x90\xdd\x92\xe8\x82\xb5\x82\xdc\x82\xb7"}, // 矢印を表示するように設定します
    {ID_ARROW_HIDE, "\x96\xee\x88\xf3\x82\xf0\x95\x5c\x8e\xa6\x82\xb5\x82\xc8\x82\xa2\x82\xe6\x82\xa4\x82\xc9\x90\xdd\x92\xe8\x82\xb5\x82\xdc\x82\xb7"}, // 矢印を表示しないように設定します
    {ID_HOWTOPLAY, "\x97V\x82\xd1\x95\xfb\x82\xf0\x95\x5c\x8e\xa6\x82\xb5\x82\xdc\x82\xb7\nHow To Play"}, // 遊び方を表示します\nHow To Play
    {ID_APP_ABOUT, "\xca\xde\xb0\xbc\xde\xae\xdd\x8f\xee\x95\xf1\n\xca\xde\xb0\xbc\xde\xae\xdd\x8f\xee\x95\xf1"}, // ﾊﾞｰｼﾞｮﾝ情報\nﾊﾞｰｼﾞｮﾝ情報
    // commands no menu offers
    {ID_FILE_PRINT_PREVIEW, "\x88\xf3\x8d\xfc\xb2\xd2\xb0\xbc\xde\x82\xf0\x95\x5c\x8e\xa6\x82\xb5\x82\xdc\x82\xb7\n\x88\xf3\x8d\xfc\xcc\xdf\xda\xcb\xde\xad\xb0"}, // 印刷ｲﾒｰｼﾞを表示します\n印刷ﾌﾟﾚﾋﾞｭｰ
    {AFX_IDW_STATUS_BAR, "\xbd\xc3\xb0\xc0\xbd \xca\xde\xb0\x82\xcc\x95\x5c\x8e\xa6/\x94\xf1\x95\x5c\x8e\xa6\n\xbd\xc3\xb0\xc0\xbd \xca\xde\xb0"}, // ｽﾃｰﾀｽ ﾊﾞｰの表示/非表示\nｽﾃｰﾀｽ ﾊﾞｰ
    {61445, "\x88\xf3\x8d\xfc\xcc\xdf\xda\xcb\xde\xad\xb0\x82\xf0\x95\xc2\x82\xb6\x82\xdc\x82\xb7\n\xcc\xdf\xda\xcb\xde\xad\xb0\x82\xcc\xb7\xac\xdd\xbe\xd9"}, // 印刷ﾌﾟﾚﾋﾞｭｰを閉じます\nﾌﾟﾚﾋﾞｭｰのｷｬﾝｾﾙ
    // status-bar indicators
    {ID_INDICATOR_EXT, "EXT"}, // EXT
    {ID_INDICATOR_CAPS, "CAP"}, // CAP
    {ID_INDICATOR_NUM, "NUM"}, // NUM
    {ID_INDICATOR_SCRL, "SCRL"}, // SCRL
    {ID_INDICATOR_OVR, "\x8f\xe3\x8f\x91"}, // 上書
    {ID_INDICATOR_REC, "\x8bL\x98^"}, // 記録
    {ID_INDICATOR_KANA, "\xb6\xc5"}, // ｶﾅ
    // prompts of the system menu
    {61184, "\xb3\xa8\xdd\xc4\xde\xb3\x82\xcc\xbb\xb2\xbd\xde\x82\xf0\x95\xcf\x8dX"}, // ｳｨﾝﾄﾞｳのｻｲｽﾞを変更
    {61185, "\xb3\xa8\xdd\xc4\xde\xb3\x82\xcc\x88\xca\x92u\x82\xf0\x95\xcf\x8dX"}, // ｳｨﾝﾄﾞｳの位置を変更
    {61186, "\xb3\xa8\xdd\xc4\xde\xb3\x82\xf0\xb1\xb2\xba\xdd\x89\xbb\x82\xb7\x82\xe9"}, // ｳｨﾝﾄﾞｳをｱｲｺﾝ化する
    {61187, "\xb3\xa8\xdd\xc4\xde\xb3\x82\xf0\x8d\xc5\x91\xe5\x95\x5c\x8e\xa6\x82\xc9\x82\xb7\x82\xe9"}, // ｳｨﾝﾄﾞｳを最大表示にする
    {61188, "\x8e\x9f\x82\xcc\xb3\xa8\xdd\xc4\xde\xb3\x82\xc9\x90\xd8\x82\xe8\x91\xd6\x82\xa6\x82\xe9"}, // 次のｳｨﾝﾄﾞｳに切り替える
    {61189, "\x91O\x82\xcc\xb3\xa8\xdd\xc4\xde\xb3\x82\xc9\x90\xd8\x82\xe8\x91\xd6\x82\xa6\x82\xe9"}, // 前のｳｨﾝﾄﾞｳに切り替える
    {61190, "\x8d\xec\x8b\xc6\x92\x86\x82\xcc\xb3\xa8\xdd\xc4\xde\xb3\x82\xf0\x95\xc2\x82\xb6\x81\x41\x95\xcf\x8dX\x82\xb5\x82\xbd\xcc\xa7\xb2\xd9\x82\xcc\x95\xdb\x91\xb6\x82\xf0\x8ew\x8e\xa6"}, // 作業中のｳｨﾝﾄﾞｳを閉じ、変更したﾌｧｲﾙの保存を指示
    {61202, "\xb3\xa8\xdd\xc4\xde\xb3\x82\xf0\x92\xca\x8f\xed\x82\xcc\xbb\xb2\xbd\xde\x82\xc9\x96\xdf\x82\xb7"}, // ｳｨﾝﾄﾞｳを通常のｻｲｽﾞに戻す
    {61203, "\xb1\xcc\xdf\xd8\xb9\xb0\xbc\xae\xdd\x82\xcc\x90\xd8\x82\xe8\x91\xd6\x82\xa6"}, // ｱﾌﾟﾘｹｰｼｮﾝの切り替え
};

// The numbers run in pairs: an even one holds a name and the next odd one its value, so 4 and 5
// give FileVersion 3.2. The product version is also spelled out in the window title and the About
// box, which must change along with it.
constexpr StringResource kVersionStrings[] = {
    {0, "CompanyName"}, {1, "radozu"},
    {2, "FileDescription"}, {3, "\x83Q\x81[\x83\x80"}, // ゲーム
    {4, "FileVersion"}, {5, "3.2"},
    {6, "InternalName"}, {7, "radozu"},
    {8, "LegalCopyright"}, {9, "radozu"},
    {10, "OriginalFilename"}, {11, "radozu"},
    {12, "ProductName"}, {13, "radozu"},
    {14, "ProductVersion"}, {15, "1.02"},
};
constexpr VersionInfo kVersion = {{3, 2, 0, 0}, {1, 2, 0, 0}, kVersionStrings};

} // namespace

const VersionInfo& GetAppVersionInfo() { return kVersion; }

const Resources& GetAppResources() {
    // Built on first use, so the templates of other files are complete by then.
    static const DialogTemplate dialogs[] = {GetAboutTemplate(), GetNameEntryTemplate()};
    // Filled by position, with the cursor before the icons. The dialogs array is static and
    // declared first, so it is built before this object and does not vanish when the call returns.
    static const Resources resources = {
        kStrings, kMenus, kAccelerators, dialogs, GetCursorResources(), GetIconResources(),
    };
    return resources;
}
