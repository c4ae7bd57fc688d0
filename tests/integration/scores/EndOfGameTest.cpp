// Whole games that end: the verdict box, the name dialog, the rewritten score file, a save
// that fails, and the listing opened during a game, all through the program's own input in
// the headless backend.

#include "app/ResourceIds.h"
#include "tests/support/FaultInjectingFileSystem.h"
#include "framework/FileSystem.h"
#include "tests/support/GameHarness.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>

namespace {

using namespace std::string_literals;
using Step = HeadlessBackend::DialogStep;
using DialogAnswer = HeadlessBackend::DialogAnswer;

const std::string kExampleBytes = "q        25AB\0"s
                                  "         0\0"
                                  "         0\0"
                                  "         0\0"
                                  "         0\0"s;
const char kAnonymous[] = "\x93\xbd\x96\xbc"; // 匿名
const char kError[] = "\x83G\x83\x89\x81[";   // エラー

std::string AsString(const std::vector<BYTE>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}
std::span<const BYTE> AsBytes(const std::string& s) {
    return {reinterpret_cast<const BYTE*>(s.data()), s.size()};
}

std::string Record(LONG score, const std::string& name) {
    char field[16];
    std::snprintf(field, sizeof field, "%10ld", long(score));
    return field + name + '\0';
}

// "Score：25\n\n＿＿＿＿Ｇｏｏｄ！\n\nThe highest score！", the verdict of 25 over a best of 0.
std::string GoodHighestVerdict(LONG s) {
    return "Score\x81\x46" + std::to_string(s) +
           "\n\n\x81@\x81@\x81@\x81@\x82"
           "f\x82\x8f\x82\x8f"
           "\x82\x84\x81I\n\nThe highest score\x81I";
}
// "Score：<s>\n\nThe highest score.", a low score over a lower best.
std::string HighestVerdict(LONG s) {
    return "Score\x81\x46" + std::to_string(s) + "\n\nThe highest score.";
}
// "Score：<s>\n\n＿Ｓｏｒｒｙ..."
std::string SorryVerdict(LONG s) {
    return "Score\x81\x46" + std::to_string(s) +
           "\n\n\x81@\x82r\x82\x8f\x82\x92\x82\x92\x82\x99...";
}

// ＿＿＿ハイスコア＿ベスト５＿＿＿＿＿\n\n＿＿得点＿＿名前\n
const std::string kListingHead =
    "\x81@\x81@\x81@\x83n\x83"
    "C\x83X\x83R\x83"
    "A\x81@\x83x\x83X\x83g"
    "\x82T\x81@\x81@\x81@\x81@\x81@\n\n\x81@\x81@\x93\xbe\x93_\x81@\x81@"
    "\x96\xbc\x91O\n";
const std::string kZeroListing = kListingHead + "         0 : \n         0 : \n         0 : \n"
                                                "         0 : \n         0 : ";

// Answers the name dialog by typing name and pressing OK.
HeadlessBackend::DialogResponder TypeName(std::string name) {
    return [name](const DialogTemplate&) {
        return DialogAnswer{false, {Step::Type(IDC_NAME_EDIT, name.c_str()), Step::Press(IDOK)}};
    };
}

// Plays a game to the given score and lets the next deadline pass with a wrong flag.
void PlayGame(GameHarness& h, int score) {
    ASSERT_TRUE(h.StartGame());
    if (score > 0) {
        ASSERT_TRUE(h.ObeyCommands(score));
    }
    ASSERT_TRUE(h.MissDeadline());
}

// Which file the name leads to, and when it was last written, as the system reports them.
struct FileIdentity {
    std::uint64_t node;
    std::filesystem::file_time_type modified;
};
FileIdentity IdentityOf(const char* name) {
    FileInfo info;
    EXPECT_FALSE(GetSystemFileSystem().GetPathInfo(name, info)) << name;
    return {info.node, std::filesystem::last_write_time(name)};
}

TEST(EndOfGame, ARankedGameAsksTheNameAndWritesTheFile) {
    GameHarness h;
    ASSERT_TRUE(h.IsStarted());
    EXPECT_EQ(h.ReadFile("KELDOVAR.dat"), std::vector<BYTE>()); // created empty at start-up
    CTobrell01View* view = h.View();
    h.Backend().SetDialogResponder(TypeName("AB"));

    // What the view looks like when the verdict box opens; the box stays up a while, so the
    // repaint asked for before it happens behind it.
    LONG stateAtBox = 0;
    bool invalidAtBox = false;
    h.Backend().SetBoxResponder([&](const HeadlessBackend::BoxRecord&) {
        stateAtBox = view->m_nGameState;
        invalidAtBox = h.Backend().IsInvalid(view->m_hWnd);
        return HeadlessBackend::BoxAnswer{300, IDOK};
    });
    PlayGame(h, 25);

    ASSERT_EQ(h.Backend().Boxes().size(), 2u); // "Get ready" and the verdict
    const auto& box = h.Backend().Boxes().back();
    EXPECT_EQ(box.text.Str(), GoodHighestVerdict(25));
    EXPECT_EQ(box.caption, "radozu");
    EXPECT_EQ(box.type, MB_OK);
    EXPECT_EQ(box.owner, h.Frame()->m_hWnd);
    EXPECT_EQ(stateAtBox, GAME_OVER);
    EXPECT_TRUE(invalidAtBox);

    ASSERT_EQ(h.Backend().Dialogs().size(), 1u);
    EXPECT_EQ(h.Backend().Dialogs()[0].templateId, IDD_NAME_ENTRY);
    EXPECT_GE(h.Backend().Dialogs()[0].openedAt, box.closedAt);
    EXPECT_EQ(AsString(h.ReadFile("KELDOVAR.dat")), kExampleBytes);
    EXPECT_EQ(view->m_nTopScore, 25);
    EXPECT_EQ(view->m_aHighScores[0].lScore, 25);
    EXPECT_EQ(view->m_aHighScores[0].strName, "AB");
    EXPECT_EQ(view->m_nGameState, GAME_OVER);
    // The last step asks for a repaint with the final table.
    EXPECT_TRUE(h.Backend().IsInvalid(view->m_hWnd));
}

TEST(EndOfGame, AGameThatIsNotRankedAsksNothingAndLeavesTheFile) {
    GameHarness::Options options;
    options.start = false;
    GameHarness h(options);
    const std::string table = "q"s + Record(90, "a") + Record(80, "b") + Record(70, "c") +
                              Record(60, "d") + Record(50, "e") + "tail";
    h.WriteFile("KELDOVAR.dat", AsBytes(table));
    ASSERT_TRUE(h.Start());
    const FileIdentity before = IdentityOf("KELDOVAR.dat");

    PlayGame(h, 3);

    EXPECT_EQ(h.Backend().Boxes().back().text.Str(), SorryVerdict(3));
    EXPECT_TRUE(h.Backend().Dialogs().empty());
    EXPECT_EQ(AsString(h.ReadFile("KELDOVAR.dat")), table);
    const FileIdentity after = IdentityOf("KELDOVAR.dat");
    EXPECT_EQ(after.node, before.node);
    EXPECT_TRUE(after.modified == before.modified);
    EXPECT_EQ(h.View()->m_nTopScore, 90);
    EXPECT_EQ(h.View()->m_nGameState, GAME_OVER);
}

TEST(EndOfGame, AScoreOfZeroOnTheEmptyTableIsNotRanked) {
    GameHarness h;
    PlayGame(h, 0);
    EXPECT_EQ(h.Backend().Boxes().back().text.Str(), SorryVerdict(0));
    EXPECT_TRUE(h.Backend().Dialogs().empty());
    EXPECT_EQ(h.ReadFile("KELDOVAR.dat"), std::vector<BYTE>());
}

// "KELDOVAR.dat が見つかりません。" and "KELDOVAR.dat へのｱｸｾｽ中にﾃﾞｨｽｸがいっぱいになりました。"
const std::string kNotFoundBox = "KELDOVAR.dat \x82\xaa\x8c\xa9\x82\xc2\x82\xa9\x82\xe8\x82\xdc\x82"
                                 "\xb9\x82\xf1\x81\x42";
const std::string kDiskFullBox = "KELDOVAR.dat \x82\xd6\x82\xcc\xb1\xb8\xbe\xbd\x92\x86\x82\xc9\xc3"
                                 "\xde\xa8\xbd\xb8\x82\xaa\x82\xa2\x82\xc1\x82\xcf\x82\xa2\x82\xc9"
                                 "\x82\xc8\x82\xe8\x82\xdc\x82\xb5\x82\xbd\x81\x42";

TEST(EndOfGame, AFileDeletedWhileTheProgramRunsIsReportedMissing) {
    GameHarness h;
    std::filesystem::remove(h.Directory() / "KELDOVAR.dat");
    h.Backend().SetDialogResponder(TypeName("AB"));
    PlayGame(h, 4);

    const auto& boxes = h.Backend().Boxes();
    ASSERT_GE(boxes.size(), 2u);
    EXPECT_EQ(boxes[boxes.size() - 2].text.Str(), HighestVerdict(4));
    EXPECT_EQ(boxes.back().text.Str(), kNotFoundBox);
    EXPECT_EQ(boxes.back().type & MB_ICONMASK, MB_ICONSTOP);
    EXPECT_EQ(boxes.back().caption, "radozu");
    EXPECT_FALSE(h.FileExists("KELDOVAR.dat")) << "the save must not create the file";
    EXPECT_EQ(h.View()->m_aHighScores[0].lScore, 4);
    EXPECT_EQ(h.View()->m_aHighScores[0].strName, "AB");
    EXPECT_EQ(h.View()->m_nGameState, GAME_OVER);
}

TEST(EndOfGame, AFailedSaveKeepsTheTableAndTheNextGameIsNormal) {
    GameHarness h;
    CTobrell01View* view = h.View();
    FaultInjectingFileSystem faulty(GetSystemFileSystem());
    ScopedFileSystem scope(faulty);
    // A disk with no room at all: neither a second copy nor the rewrite in place fits.
    faulty.FailOperation(FileOperation::Write, 1, FileResult(FileError::DiskFull),
                         FaultInjectingFileSystem::Persistence::FromThenOn);

    h.Backend().SetDialogResponder(TypeName("AB"));
    h.Backend().SetBoxResponder([](const HeadlessBackend::BoxRecord&) {
        return HeadlessBackend::BoxAnswer{300, IDOK};
    });
    PlayGame(h, 5);

    const auto& boxes = h.Backend().Boxes();
    EXPECT_EQ(boxes[boxes.size() - 2].text.Str(), HighestVerdict(5));
    EXPECT_EQ(boxes.back().text.Str(), kDiskFullBox);
    EXPECT_EQ(boxes.back().type & MB_ICONMASK, MB_ICONSTOP);
    EXPECT_EQ(h.ReadFile("KELDOVAR.dat"), std::vector<BYTE>()) << "the old file is untouched";
    EXPECT_EQ(view->m_aHighScores[0].lScore, 5);
    EXPECT_EQ(view->m_aHighScores[0].strName, "AB");
    EXPECT_EQ(view->m_nTopScore, 5);
    EXPECT_EQ(view->m_nGameState, GAME_OVER);
    // The last repaint was skipped: the one asked for before the verdict was painted behind the
    // box, and nothing asked for another since.
    EXPECT_FALSE(h.Backend().IsInvalid(view->m_hWnd));

    // Room again on the disk: the next game ranks below the first and is saved with both entries.
    faulty.Reset();
    h.Backend().SetDialogResponder(TypeName("C"));
    PlayGame(h, 3);
    EXPECT_EQ(AsString(h.ReadFile("KELDOVAR.dat")), "q"s + Record(5, "AB") + Record(3, "C") +
                                                        Record(0, "") + Record(0, "") +
                                                        Record(0, ""));
    EXPECT_EQ(h.Backend().Boxes().back().text.Str(), SorryVerdict(3));
}

struct NameCase {
    const char* what;
    DialogAnswer answer;
    std::string stored;
};

TEST(EndOfGame, EveryOutcomeOfTheNameDialogGivesAName) {
    const std::string forty(40, 'x');
    std::string twentyWide;
    for (int i = 0; i < 20; ++i)
        twentyWide += "\x82\xa0"; // あ
    const NameCase cases[] = {
        {"OK with an empty name", {false, {Step::Press(IDOK)}}, ""},
        {"the anonymous button, whatever was typed",
         {false, {Step::Type(IDC_NAME_EDIT, "typed"), Step::Press(IDCANCEL)}},
         kAnonymous},
        {"a dialog that cannot be created", {true, {}}, kError},
        {"a forty-first byte is refused",
         {false, {Step::Type(IDC_NAME_EDIT, (forty + "y").c_str()), Step::Press(IDOK)}},
         forty},
        {"a twenty-first double-byte character is refused",
         {false, {Step::Type(IDC_NAME_EDIT, (twentyWide + "\x82\xa2").c_str()), Step::Press(IDOK)}},
         twentyWide},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.what);
        GameHarness h;
        h.Backend().SetDialogResponder([&](const DialogTemplate&) { return c.answer; });
        PlayGame(h, 2);
        EXPECT_EQ(h.View()->m_aHighScores[0].strName.Str(), c.stored);
        EXPECT_EQ(AsString(h.ReadFile("KELDOVAR.dat")), "q"s + Record(2, c.stored) + Record(0, "") +
                                                            Record(0, "") + Record(0, "") +
                                                            Record(0, ""));
        // The listing shows the stored name after the colon of the first line.
        h.Backend().Command(ID_HIGHSCORE);
        h.Backend().RunFor(0);
        EXPECT_EQ(h.Backend().Boxes().back().text.Str(), kListingHead + "         2 : " + c.stored +
                                                             "\n         0 : \n         0 : \n"
                                                             "         0 : \n         0 : ");
    }
}

TEST(Listing, ShownInEveryGameState) {
    GameHarness h;
    CTobrell01View* view = h.View();
    h.Backend().Command(ID_HIGHSCORE);
    h.Backend().RunFor(0);
    ASSERT_FALSE(h.Backend().Boxes().empty());
    EXPECT_EQ(view->m_nGameState, GAME_IDLE);
    const auto& box = h.Backend().Boxes().back();
    EXPECT_EQ(box.text.Str(), kZeroListing);
    EXPECT_EQ(std::string(view->m_szMessage), kZeroListing);
    EXPECT_EQ(box.caption, "radozu");
    EXPECT_EQ(box.type, MB_OK);
    EXPECT_EQ(box.owner, h.Frame()->m_hWnd);

    h.Backend().SetDialogResponder(TypeName("\x82\xc6\x82\xd4")); // とぶ
    PlayGame(h, 1);
    h.Backend().ControlKey('S'); // the accelerator
    h.Backend().RunFor(0);
    EXPECT_EQ(h.Backend().Boxes().back().text.Str(),
              kListingHead + "         1 : \x82\xc6\x82\xd4\n         0 : \n         0 : \n"
                             "         0 : \n         0 : ");
}

TEST(Listing, OpenDuringAGameTheGameGoesOnAndCanEnd) {
    GameHarness h;
    CTobrell01View* view = h.View();
    ASSERT_TRUE(h.StartGame());
    ASSERT_TRUE(h.ObeyCommands(2));

    // The listing stays open for a virtual minute; the flags cannot move meanwhile, so the game
    // ends at the first command that asks for a change, with its verdict over the listing.
    LONG tickAtListing = -1;
    h.Backend().SetBoxResponder([&](const HeadlessBackend::BoxRecord& box) {
        if (box.depth == 1 && box.text.Str().rfind(kListingHead, 0) == 0) {
            tickAtListing = view->m_nTick;
            return HeadlessBackend::BoxAnswer{60000, IDOK};
        }
        return HeadlessBackend::BoxAnswer{0, IDOK};
    });
    h.Backend().SetDialogResponder([](const DialogTemplate&) {
        return DialogAnswer{false, {Step::Press(IDCANCEL)}};
    });
    const std::size_t before = h.Backend().Boxes().size();
    h.Backend().Command(ID_HIGHSCORE);
    h.Backend().RunFor(0);

    EXPECT_EQ(view->m_nGameState, GAME_OVER);
    const auto& boxes = h.Backend().Boxes();
    ASSERT_EQ(boxes.size(), before + 2);
    // Records are kept in the order the boxes opened: the listing, then the verdict inside it.
    const auto& listing = boxes[before];
    const auto& verdict = boxes[before + 1];
    EXPECT_EQ(listing.text.Str().rfind(kListingHead, 0), 0u);
    EXPECT_EQ(verdict.depth, 2);
    EXPECT_EQ(verdict.text.Str().find("Score\x81\x46"), 0u);
    EXPECT_GT(verdict.openedAt, listing.openedAt);
    EXPECT_LT(verdict.closedAt, listing.closedAt);
    EXPECT_GE(tickAtListing, 0);
    EXPECT_GE(view->m_nScore, 2);
    // The game was ranked (the table was empty), so the name was asked inside the listing too.
    ASSERT_EQ(h.Backend().Dialogs().size(), 1u);
    EXPECT_EQ(view->m_aHighScores[0].strName, kAnonymous);
    EXPECT_EQ(view->m_aHighScores[0].lScore, view->m_nScore);
}

} // namespace
