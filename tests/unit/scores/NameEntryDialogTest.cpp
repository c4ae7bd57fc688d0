// The name-entry dialog: its template, and what the player can type into it and get out of it,
// run in the headless backend by a program that has nothing but the dialog.

#include "app/ResourceIds.h"
#include "framework/CWinApp.h"
#include "framework/Ids.h"
#include "platform/headless/HeadlessBackend.h"
#include "game/CNameEntryDlg.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using Step = HeadlessBackend::DialogStep;

// InitInstance makes no window and only reports success, so the dialog a test runs is the one
// thing on the backend.
class CDialogOnlyApp : public CWinApp {
public:
    BOOL InitInstance() override { return TRUE; }
};

// The arrays and the Resources object are static, so the returned reference stays valid after the
// call. The dialog comes from GetNameEntryTemplate, the same template that the first test checks
// field by field.
const Resources& DialogOnlyResources() {
    static constexpr StringResource strings[] = {{AFX_IDS_APP_TITLE, "radozu"}};
    static const DialogTemplate dialogs[] = {GetNameEntryTemplate()};
    static const Resources resources = {strings, {}, {}, dialogs, {}, {}};
    return resources;
}

class NameEntryDialogTest : public ::testing::Test {
protected:
    // A failed ASSERT in SetUp makes GoogleTest skip the test body, so no dialog is run on an app
    // that did not start.
    void SetUp() override { ASSERT_TRUE(m_app.Start(m_backend, DialogOnlyResources(), {"test"})); }

    // Runs the dialog with the player's steps; returns DoModal's result and the name.
    std::pair<int, std::string> Run(std::vector<Step> steps) {
        // The responder must be in place before DoModal, since no real player is there to answer.
        // It holds its own copy of the steps, because it stays set in the backend after Run
        // returns.
        m_backend.SetDialogResponder([steps](const DialogTemplate&) {
            return HeadlessBackend::DialogAnswer{false, steps};
        });
        // Declared before the dialog, so the dialog is destroyed first, while the app scope still
        // holds.
        AfxAppScope scope(&m_app);
        CNameEntryDlg dialog;
        const int result = dialog.DoModal();
        return {result, dialog.m_strName.Str()};
    }

    // Declared before m_app, so the app that was started on this backend is destroyed first.
    HeadlessBackend m_backend;
    CDialogOnlyApp m_app;
};

TEST(NameEntryTemplate, SizeStyleFontAndControls) {
    const DialogTemplate& t = GetNameEntryTemplate();
    EXPECT_EQ(t.id, 142u);
    EXPECT_EQ(t.cx, 167);
    EXPECT_EQ(t.cy, 93);
    EXPECT_EQ(t.style & (WS_POPUP | DS_MODALFRAME), WS_POPUP | DS_MODALFRAME);
    EXPECT_EQ(t.style & (WS_CAPTION | WS_SYSMENU), 0u);
    EXPECT_STREQ(t.caption, "");
    // The bytes are Shift-JIS. The literal is split before "b" because b is a hex digit: unsplit,
    // \x83b would be read as one escape, too large for a char.
    EXPECT_STREQ(t.fontName, "\x82l\x82r \x82o\x83S\x83V\x83"
                             "b\x83N"); // ＭＳ Ｐゴシック
    EXPECT_EQ(t.pointSize, 9);

    struct Expected {
        int id;
        DialogControlKind kind;
        const char* text;
        short x, y, cx, cy;
        DWORD style;
    };
    // Row i is compared with item i, so the order of the template's controls is checked too, and
    // each style must match exactly, not just in some bits.
    const Expected controls[] = {
        {IDOK, DialogControlKind::DefPushButton, "OK", 25, 61, 50, 14,
         WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON},
        {IDCANCEL, DialogControlKind::PushButton, "\x93\xbd\x96\xbc\x8a\xf3\x96]", 89, 61, 50, 14,
         WS_VISIBLE | WS_TABSTOP}, // 匿名希望
        {IDC_NAME_EDIT, DialogControlKind::Edit, "", 30, 35, 102, 14,
         WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL},
        {-1, DialogControlKind::Static, "\x96\xbc\x91O\x82\xf0\x93o\x98^\x82\xb5\x82\xdc\x82\xb7",
         51, 18, 69, 8, WS_VISIBLE | WS_GROUP}, // 名前を登録します
    };
    // This has to stop the test on a mismatch: the loop runs over the template's items and would
    // read past the end of controls if there were more of them.
    ASSERT_EQ(t.items.size(), std::size(controls));
    for (std::size_t i = 0; i < t.items.size(); ++i) {
        SCOPED_TRACE(i);
        const DialogItemTemplate& item = t.items[i];
        EXPECT_EQ(item.id, controls[i].id);
        EXPECT_EQ(item.kind, controls[i].kind);
        EXPECT_STREQ(item.text, controls[i].text);
        EXPECT_EQ(item.x, controls[i].x);
        EXPECT_EQ(item.y, controls[i].y);
        EXPECT_EQ(item.cx, controls[i].cx);
        EXPECT_EQ(item.cy, controls[i].cy);
        EXPECT_EQ(item.style, controls[i].style);
    }
}

TEST_F(NameEntryDialogTest, OpensEmptyWithTheFocusOnOkAndTheLimitSet) {
    auto [result, name] = Run({Step::Press(IDOK)});
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(name, "");
    ASSERT_EQ(m_backend.Dialogs().size(), 1u);
    const auto& record = m_backend.Dialogs()[0];
    EXPECT_EQ(record.templateId, 142u);
    EXPECT_EQ(record.initialFocus, IDOK);
    // at() throws when no limit was set for the edit control, which also fails the test.
    EXPECT_EQ(record.limits.at(IDC_NAME_EDIT), 40);
}

struct TypingCase {
    const char* what;
    std::string typed;
    std::string stored;
};

// These two strings must stay above kTypingCases, which copies them: globals in one file are
// initialized in the order of their definitions.
const std::string kForty(40, 'a');
const std::string kTwentyWide = [] {
    std::string s;
    for (int i = 0; i < 20; ++i)
        s += "\x82\xa0"; // あ
    return s;
}();

// The limit counts bytes, not characters. After 39 bytes a double-byte character would make 41, so
// it is refused whole, with no half of it stored; a single byte typed next still fits as the
// fortieth.
const TypingCase kTypingCases[] = {
    {"a short name", "AB", "AB"},
    {"forty single bytes", kForty, kForty},
    {"a forty-first byte is refused", kForty + "b", kForty},
    {"twenty double-byte characters", kTwentyWide, kTwentyWide},
    {"a twenty-first double-byte character is refused", kTwentyWide + "\x82\xa2", kTwentyWide},
    {"a double-byte character that would make 41 bytes", std::string(39, 'c') + "\x82\xa0",
     std::string(39, 'c')},
    {"a single byte after a refused double-byte character still fits",
     std::string(39, 'c') + "\x82\xa0" + "d", std::string(39, 'c') + "d"},
};

// Each case runs a new dialog on the same app, so no text carries over from one to the next.
TEST_F(NameEntryDialogTest, TheEditControlTakesAtMostFortyBytes) {
    for (const TypingCase& c : kTypingCases) {
        SCOPED_TRACE(c.what);
        auto [result, name] = Run({Step::Type(IDC_NAME_EDIT, c.typed.c_str()), Step::Press(IDOK)});
        EXPECT_EQ(result, IDOK);
        EXPECT_EQ(name, c.stored);
    }
}

TEST_F(NameEntryDialogTest, ALongerTextIsRefusedOnOkAndTheDialogStaysOpen) {
    // A program, not the player, can put more into the control than the limit.
    auto [result, name] =
        Run({Step::SetText(IDC_NAME_EDIT, (kForty + "z").c_str()), Step::Press(IDOK),
             Step::SetText(IDC_NAME_EDIT, "ok now"), Step::Press(IDOK)});
    ASSERT_EQ(m_backend.Boxes().size(), 1u);
    const auto& box = m_backend.Boxes()[0];
    // 40 文字以内で入力してください。
    EXPECT_EQ(box.text.Str(), "40 \x95\xb6\x8e\x9a\x88\xc8\x93\xe0\x82\xc5\x93\xfc\x97\xcd\x82\xb5"
                              "\x82\xc4\x82\xad\x82\xbe\x82\xb3\x82\xa2\x81\x42");
    EXPECT_EQ(box.type & MB_ICONMASK, MB_ICONEXCLAMATION);
    // The braces make a list of one element, so exactly one focus change is expected: back to the
    // edit control after the refusal. The opening focus is recorded apart, in initialFocus.
    EXPECT_EQ(m_backend.Dialogs()[0].focusChanges, std::vector<int>{IDC_NAME_EDIT});
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(name, "ok now");
}

// The text is in the control when the dialog closes, yet m_strName stays empty: only OK copies it
// out.
TEST_F(NameEntryDialogTest, CancelExchangesNothing) {
    auto [result, name] = Run({Step::Type(IDC_NAME_EDIT, "typed"), Step::Press(IDCANCEL)});
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(name, "");
    EXPECT_TRUE(m_backend.Boxes().empty());
}

} // namespace
