#include "game/CNameEntryDlg.h"

#include "game/ResourceIds.h"
#include "framework/Messages.h"

namespace {

// The controls in template order, which is also the tab order: the focus therefore starts on
// OK, and the player clicks or tabs into the name field.
constexpr DialogItemTemplate kNameEntryItems[] = {
    {IDOK, DialogControlKind::DefPushButton, "OK", 25, 61, 50, 14,
     WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0},
    // 匿名希望
    {IDCANCEL, DialogControlKind::PushButton, "\x93\xbd\x96\xbc\x8a\xf3\x96]", 89, 61, 50, 14,
     WS_VISIBLE | WS_TABSTOP, 0},
    {IDC_NAME_EDIT, DialogControlKind::Edit, "", 30, 35, 102, 14,
     WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 0},
    // 名前を登録します
    {-1, DialogControlKind::Static, "\x96\xbc\x91O\x82\xf0\x93o\x98^\x82\xb5\x82\xdc\x82\xb7", 51,
     18, 69, 8, WS_VISIBLE | WS_GROUP | SS_LEFT, 0},
};

// The dialog font: ＭＳ Ｐゴシック at 9 points.
constexpr char kDialogFont[] = "\x82l\x82r \x82o\x83S\x83V\x83"
                               "b\x83N";

// A pop-up with a modal frame and no title bar.
constexpr DialogTemplate kNameEntryTemplate = {
    IDD_NAME_ENTRY,  WS_POPUP | DS_MODALFRAME | DS_SETFONT, 167, 93, "", kDialogFont, 9,
    kNameEntryItems,
};

} // namespace

const DialogTemplate& GetNameEntryTemplate() {
    return kNameEntryTemplate;
}

// The message map is empty: OK and Cancel do what every dialog does.
BEGIN_MESSAGE_MAP(CNameEntryDlg, CDialog)
END_MESSAGE_MAP()

CNameEntryDlg::CNameEntryDlg(CWnd* pParent) : CDialog(IDD_NAME_ENTRY, pParent) {}

CNameEntryDlg::~CNameEntryDlg() = default;

void CNameEntryDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_NAME_EDIT, m_strName);
    DDV_MaxChars(pDX, m_strName, kMaxNameBytes);
}
