// The score file: its exact bytes, what the reader makes of every kind of content, and a save
// that leaves the old file or the whole new one whatever fails.

#include "scores/HighScoreFile.h"
#include "framework/CFile.h"
#include "framework/CFileException.h"
#include "tests/support/FaultInjectingFileSystem.h"
#include "framework/PosixFileSystem.h"
#include "tests/unit/scores/ScoreTestSupport.h"

#include <cerrno>
#include <functional>
#include <sys/stat.h>

namespace {

using namespace std::string_literals;

// The first ranked game of a fresh directory: 25 points for "AB".
const TableRows kExampleRows = {{25, 0, 0, 0, 0}, {"AB", "", "", "", ""}};
// The s suffix builds the string from the literal's full length, so the embedded zero bytes count
// as content. The size adds up as marker 1, first record 10 + 2 + 1, then four records of 10 + 0 +
// 1: 1 + 13 + 44 = 58 bytes.
const std::string kExampleBytes = "q        25AB\0"s
                                  "         0\0"
                                  "         0\0"
                                  "         0\0"
                                  "         0\0"s;

// The span is a view that owns nothing, so the string must outlive its use. A temporary passed
// straight into a call lasts until that full expression ends, which is long enough for
// ParseString.
std::span<const BYTE> AsBytes(const std::string& s) {
    return {reinterpret_cast<const BYTE*>(s.data()), s.size()};
}

void ParseString(const std::string& content, HighScoreFile::Table& table) {
    HighScoreFile::ParseTable(AsBytes(content), table);
}

// ------------------------------------------------------------------------------ the format

TEST(HighScoreFileFormat, TheExampleTableIsFiftyEightBytes) {
    HighScoreFile::Table table;
    FillTable(table, kExampleRows);
    const std::vector<BYTE> bytes = HighScoreFile::FormatTable(table);
    EXPECT_EQ(bytes.size(), 58u);
    EXPECT_EQ(AsString(bytes), kExampleBytes);
}

// The marker stands once, before the first record. Each score is right-aligned in ten places and
// each name ends in a zero byte, so an empty name still takes one byte.
TEST(HighScoreFileFormat, FieldsKeepTheirWidthAndNamesTheirBytes) {
    // ああ in code page 932, a ten-digit score, and a negative one from a damaged file, whose
    // eleven characters are cut to the field's ten.
    const TableRows rows = {{2147483647, 1000000001, 59, -5, -2147483647 - 1},
                            {"\x82\xa0\x82\xa0", "top", "", "x y", "neg"}};
    HighScoreFile::Table table;
    FillTable(table, rows);
    EXPECT_EQ(AsString(HighScoreFile::FormatTable(table)), "q2147483647\x82\xa0\x82\xa0\0"s
                                                           "1000000001top\0"s
                                                           "        59\0"s
                                                           "        -5x y\0"s
                                                           "-214748364neg\0"s);
}

// ------------------------------------------------------------------------------ the reader

struct ReadCase {
    // Names the row in the failure trace, since all rows run inside one test.
    const char* what;
    // A std::string rather than a char pointer, because many rows hold zero bytes that would
    // otherwise end the content early.
    std::string content;
    TableRows expected;
};

// Records two to five in their empty form, 11 bytes each. They carry no marker, so a row using
// them has to supply the "q" and the complete first record, closing zero included.
const std::string kFourEmpty = "         0\0         0\0         0\0         0\0"s;
const TableRows kZero = {{0, 0, 0, 0, 0}, {"", "", "", "", ""}};

// The rows pin down a positional reading of the score: each of the ten places has a fixed weight,
// and a byte that is not a digit, or is missing, counts as zero in its place. So "       4 2"
// gives 4 * 100 + 0 * 10 + 2 = 402, and the cut field "      12" gives 1 * 1000 + 2 * 100 = 1200.
// A minus sign is such a zero too. Sums wrap at 32 bits: 3000000000 - 4294967296 = -1294967296. A
// wrong marker yields the zero table, whatever follows it.
const ReadCase kReadCases[] = {
    {"the example", kExampleBytes, kExampleRows},
    {"eight spaces and 42",
     "q        42A\0"s + kFourEmpty,
     {{42, 0, 0, 0, 0}, {"A", "", "", "", ""}}},
    {"leading zeros", "q0000000042A\0"s + kFourEmpty, {{42, 0, 0, 0, 0}, {"A", "", "", "", ""}}},
    {"a minus sign", "q       -42A\0"s + kFourEmpty, {{42, 0, 0, 0, 0}, {"A", "", "", "", ""}}},
    {"a plus sign", "q       +42A\0"s + kFourEmpty, {{42, 0, 0, 0, 0}, {"A", "", "", "", ""}}},
    {"a space between digits",
     "q       4 2A\0"s + kFourEmpty,
     {{402, 0, 0, 0, 0}, {"A", "", "", "", ""}}},
    {"letters among digits",
     "q  ab12xyz9A\0"s + kFourEmpty,
     {{120009, 0, 0, 0, 0}, {"A", "", "", "", ""}}},
    {"bytes from 0x80 up and a zero byte in the field",
     "q\x82\xa0\0\xff     7A\0"s + kFourEmpty,
     {{7, 0, 0, 0, 0}, {"A", "", "", "", ""}}},
    {"the largest signed score",
     "q2147483647A\0"s + kFourEmpty,
     {{2147483647, 0, 0, 0, 0}, {"A", "", "", "", ""}}},
    {"a leading 3 wraps negative",
     "q3000000000A\0"s + kFourEmpty,
     {{-1294967296, 0, 0, 0, 0}, {"A", "", "", "", ""}}},
    {"2^32 wraps to zero",
     "q4294967296A\0"s + kFourEmpty,
     {{0, 0, 0, 0, 0}, {"A", "", "", "", ""}}},
    {"all nines wrap",
     "q9999999999A\0"s + kFourEmpty,
     {{1410065407, 0, 0, 0, 0}, {"A", "", "", "", ""}}},
    {"five full records",
     "q         5e\0         4d\0         3c\0         2b\0         1a\0"s,
     {{5, 4, 3, 2, 1}, {"e", "d", "c", "b", "a"}}},
    {"an empty file", "", kZero},
    {"only the marker", "q", kZero},
    {"a short score field: the missing places are zero",
     "q      12",
     {{1200, 0, 0, 0, 0}, {"", "", "", "", ""}}},
    {"a name cut by the end of the file",
     "q        25AB",
     {{25, 0, 0, 0, 0}, {"AB", "", "", "", ""}}},
    {"the file ends inside the third record",
     "q         5e\0         4d\0       3"s,
     {{5, 4, 300, 0, 0}, {"e", "d", "", "", ""}}},
    {"a wrong marker hides a well-formed table", "Q        25AB\0"s + kFourEmpty, kZero},
    {"a zero byte as marker", "\0        25AB\0"s + kFourEmpty, kZero},
    {"a name longer than forty bytes",
     "q        25"s + std::string(60, 'n') + "\0"s + kFourEmpty,
     {{25, 0, 0, 0, 0},
      {"nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn", "", "", "", ""}}},
    {"bytes after the fifth name are ignored", kExampleBytes + "old tail\0         9x\0"s,
     kExampleRows},
};

// Only the parser runs here, on bytes in memory, so no file or lock can influence the outcome.
TEST(HighScoreFileReader, ReadsEveryKindOfContent) {
    for (const ReadCase& c : kReadCases) {
        SCOPED_TRACE(c.what);
        HighScoreFile::Table expected;
        FillTable(expected, c.expected);
        HighScoreFile::Table table;
        ParseString(c.content, table);
        EXPECT_TRUE(SameTable(table, expected)) << DescribeTable(table);
    }
}

TEST(HighScoreFileReader, LooksAtTheFirstFourHundredBytesOnly) {
    // A name running past byte 400 ends there; the later records lie beyond and read as empty.
    const std::string longName(500, 'x');
    // Marker and score field fill offsets 0 to 10, so the name starts at 11 and is left with 400 -
    // 11 = 389 of its 500 bytes.
    const std::string content = "q        25"s + longName + "\0         9y\0"s;
    HighScoreFile::Table table;
    ParseString(content, table);
    EXPECT_EQ(table[0].lScore, 25);
    EXPECT_EQ(table[0].strName.GetLength(), 400 - 11);
    // The well-formed record "9y" after the long name must not turn up in any later row.
    for (int i = 1; i < 5; ++i) {
        EXPECT_EQ(table[i].lScore, 0) << i;
        EXPECT_TRUE(table[i].strName.IsEmpty()) << i;
    }

    // A record that starts inside the 400 bytes and ends beyond them: its score field has
    // five bytes inside ("   77" at 395 to 399), the rest and its name lie beyond.
    const std::string nearEnd = "q        25"s + std::string(383, 'z') + "\0   77"s + "77777\0"s;
    // The first name ends at offset 393 and its zero byte sits at 394. The field's five visible
    // places are three spaces and two sevens, at weights 1000000 and 100000, which gives 7700000.
    // Reading on past the limit would give 7777777 instead.
    HighScoreFile::Table cut;
    ParseString(nearEnd, cut);
    EXPECT_EQ(cut[0].strName.GetLength(), 383);
    EXPECT_EQ(cut[1].lScore, 7700000);
    EXPECT_TRUE(cut[1].strName.IsEmpty());
}

// The scores are all non-negative because the round trip holds only for those: the writer prints a
// minus sign, but the reader takes it as a zero place, so -5 would come back as 5.
TEST(HighScoreFileReader, GivesBackWhatTheWriterWrote) {
    const std::string forty(40, 'w');
    HighScoreFile::Table table;
    FillTable(table, {{1000000001, 60, 60, 20, 1},
                      {"\x82\xa0\x82\xa2\x82\xa4", forty.c_str(), "", "B", "c d"}});
    HighScoreFile::Table back;
    ParseString(AsString(HighScoreFile::FormatTable(table)), back);
    EXPECT_TRUE(SameTable(back, table)) << DescribeTable(back);
}

// ------------------------------------------------------------------------------ load

TEST_F(ScoreFileTest, LoadCreatesAMissingFileEmpty) {
    const std::string path = PathOf("KELDOVAR.dat");
    HighScoreFile::Table table;
    // The table starts out full so that the comparison with a fresh one below proves that Load
    // clears every row, rather than leaving the caller's old values standing.
    FillTable(table, {{9, 9, 9, 9, 9}, {"a", "b", "c", "d", "e"}});
    HighScoreFile::Load(path.c_str(), table);
    EXPECT_EQ(ReadBytes(path), std::string());
    HighScoreFile::Table zero;
    EXPECT_TRUE(SameTable(table, zero)) << DescribeTable(table);
}

TEST_F(ScoreFileTest, LoadLeavesAnExistingFileAsItIs) {
    const std::string path = PathOf("KELDOVAR.dat");
    // At 514 bytes the content is longer than the 400 the parser looks at, so a Load that wrote
    // back just what it had parsed would show up as a shortened file.
    const std::string unmarked = "x        25AB\0"s + std::string(500, 'y');
    WriteBytes(path, unmarked);
    HighScoreFile::Table table;
    HighScoreFile::Load(path.c_str(), table);
    EXPECT_EQ(ReadBytes(path), unmarked);
    EXPECT_EQ(table[0].lScore, 0);
}

TEST_F(ScoreFileTest, LoadIsRefusedWhileAnotherOpenerHoldsTheFile) {
    const std::string path = PathOf("KELDOVAR.dat");
    WriteBytes(path, kExampleBytes);
    // The holder itself denies nothing to others, so the refusal has to come from the access that
    // Load asks for. It stays open until the test ends.
    CFile holder(path.c_str(), CFile::modeRead | CFile::shareDenyNone);
    HighScoreFile::Table table;
    try {
        HighScoreFile::Load(path.c_str(), table);
        FAIL() << "no exception";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.m_cause, CFileException::sharingViolation);
    }
}

// ------------------------------------------------------------------------------ save

TEST_F(ScoreFileTest, FirstRankedGameInAFreshDirectoryWritesTheExample) {
    const std::string path = PathOf("KELDOVAR.dat");
    HighScoreFile::Table table;
    // Load has to come first: it creates the missing file, while Save reports fileNotFound for a
    // missing one and does not create it.
    HighScoreFile::Load(path.c_str(), table);
    FillTable(table, kExampleRows);
    HighScoreFile::Save(path.c_str(), table);
    EXPECT_EQ(ReadBytes(path), kExampleBytes);
    // Comparing the whole directory also catches a temporary file that the save left behind.
    EXPECT_EQ(ListDirectory(), std::set<std::string>{"KELDOVAR.dat"});
}

// The old content takes 1 + 50 + 5 + 54 = 110 bytes and the new 1 + 50 + 5 + 6 = 62, so the last
// 48 old bytes must survive. They do no harm on reload, since the parser stops after the fifth
// name.
TEST_F(ScoreFileTest, AShorterSaveKeepsTheOldTailAndReloadsAsSaved) {
    const std::string path = PathOf("KELDOVAR.dat");
    HighScoreFile::Table old;
    FillTable(old, {{90, 80, 70, 60, 50},
                    {"aaaaaaaaaaaaaaaaaaaa", "bbbbbbbbbbbbbbbbbbbb", "cccccccccc", "dd", "ee"}});
    const std::string oldBytes = AsString(HighScoreFile::FormatTable(old));
    WriteBytes(path, oldBytes);

    HighScoreFile::Table table;
    FillTable(table, {{91, 90, 80, 70, 60}, {"", "aaaa", "b", "", "d"}});
    HighScoreFile::Save(path.c_str(), table);

    const std::string newBytes = AsString(HighScoreFile::FormatTable(table));
    // Guards the substr below, which throws std::out_of_range if the start lies past the end of
    // the old bytes.
    ASSERT_LT(newBytes.size(), oldBytes.size());
    EXPECT_EQ(ReadBytes(path), newBytes + oldBytes.substr(newBytes.size()));

    HighScoreFile::Table back;
    HighScoreFile::Load(path.c_str(), back);
    EXPECT_TRUE(SameTable(back, table)) << DescribeTable(back);
}

TEST_F(ScoreFileTest, ALongerSaveReplacesTheWholeOldContent) {
    const std::string path = PathOf("KELDOVAR.dat");
    WriteBytes(path, kExampleBytes);
    HighScoreFile::Table table;
    // The new content takes 1 + 50 + 5 + 49 = 105 bytes against the 58 on disk, so no old tail
    // remains. The 45-byte name also shows that neither writer nor reader cuts names at forty.
    FillTable(table, {{7, 6, 5, 4, 3}, {std::string(45, 'L').c_str(), "x", "y", "z", "w"}});
    HighScoreFile::Save(path.c_str(), table);
    EXPECT_EQ(ReadBytes(path), AsString(HighScoreFile::FormatTable(table)));
    HighScoreFile::Table back;
    HighScoreFile::Load(path.c_str(), back);
    EXPECT_TRUE(SameTable(back, table)) << DescribeTable(back);
}

TEST_F(ScoreFileTest, SaveFollowsALinkAndKeepsThePermissionBits) {
    std::filesystem::create_directory(PathOf("data"));
    const std::string target = PathOf("data/scores.dat");
    WriteBytes(target, kExampleBytes + "tail"s);
    // Sets the mode explicitly, because the mode a new file gets depends on the umask of the
    // process running the test.
    ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
    // The link's target is relative, so it resolves from the directory holding the link and not
    // from the working directory. A save that follows the link has to respect that.
    std::filesystem::create_symlink("data/scores.dat", PathOf("KELDOVAR.dat"));

    HighScoreFile::Table table;
    FillTable(table, {{30, 25, 0, 0, 0}, {"C", "AB", "", "", ""}});
    HighScoreFile::Save(PathOf("KELDOVAR.dat").c_str(), table);

    // Renaming new content onto the link's own path would replace the link with a regular file.
    // The rename has to hit the target.
    EXPECT_TRUE(std::filesystem::is_symlink(PathOf("KELDOVAR.dat")));
    const std::string newBytes = AsString(HighScoreFile::FormatTable(table));
    // The new table takes 59 bytes and the example 58, so the new content covers the "t" of "tail"
    // and "ail" remains.
    EXPECT_EQ(ReadBytes(target),
              newBytes + ("tail"s).substr(newBytes.size() - kExampleBytes.size()));
    struct stat st {};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    // The mask drops the file type bits and keeps the permissions together with set-uid, set-gid
    // and sticky.
    EXPECT_EQ(st.st_mode & 07777u, 0640u);
}

// A file system that runs a probe just before the new content is renamed into place.
class ProbeAtRename : public FaultInjectingFileSystem {
public:
    using FaultInjectingFileSystem::FaultInjectingFileSystem;
    // May stay empty, in which case Rename just forwards.
    std::function<void()> probe;
    // The probe runs before the call is forwarded, so at that moment the path still leads to the
    // old file, which is the one that must be locked.
    FileResult Rename(const char* from, const char* to) override {
        if (probe)
            probe();
        return FaultInjectingFileSystem::Rename(from, to);
    }
};

TEST_F(ScoreFileTest, TheFileStaysLockedUntilTheNewContentIsInPlace) {
    const std::string path = PathOf("KELDOVAR.dat");
    WriteBytes(path, kExampleBytes);
    PosixFileSystem real;
    ProbeAtRename probing(real);
    // Keeps the value -1 if the probe does not run or its open succeeds, so either outcome fails
    // the check below.
    int probeCause = -1;
    probing.probe = [&] {
        CFileException error;
        CFile other;
        if (!other.Open(path.c_str(), CFile::modeRead | CFile::shareDenyNone, &error))
            probeCause = error.m_cause;
    };
    HighScoreFile::Table table;
    FillTable(table, kExampleRows);
    {
        // The inner block ends the replacement of the file system before the checks, so the last
        // open no longer goes through the probing one.
        ScopedFileSystem scope(probing);
        HighScoreFile::Save(path.c_str(), table);
    }
    EXPECT_EQ(probeCause, CFileException::sharingViolation);
    // And once the save is over, the file is free again.
    CFile after(path.c_str(), CFile::modeRead | CFile::shareExclusive);
}

// The failure texts, with %1 already replaced by the file's name.
std::string NotFoundText(const std::string& name) {
    // %1 が見つかりません。
    return name + " \x82\xaa\x8c\xa9\x82\xc2\x82\xa9\x82\xe8\x82\xdc\x82\xb9\x82\xf1\x81\x42";
}
// The half-width katakana take a single byte each (\xb1\xb8\xbe\xbd), between characters of two
// bytes.
std::string AccessDeniedText(const std::string& name) {
    // %1 へのｱｸｾｽは拒否されました。
    return name + " \x82\xd6\x82\xcc\xb1\xb8\xbe\xbd\x82\xcd\x8b\x91\x94\xdb\x82\xb3\x82\xea\x82"
                  "\xdc\x82\xb5\x82\xbd\x81\x42";
}
// The plain L is the second byte of a two-byte character. It is not a hexadecimal digit, so it can
// follow \x97 directly without being drawn into the escape.
std::string SharingText(const std::string& name) {
    // %1 へのｱｸｾｽ中に共有違反が発生しました。
    return name + " \x82\xd6\x82\xcc\xb1\xb8\xbe\xbd\x92\x86\x82\xc9\x8b\xa4\x97L\x88\xe1\x94\xbd"
                  "\x82\xaa\x94\xad\x90\xb6\x82\xb5\x82\xdc\x82\xb5\x82\xbd\x81\x42";
}
std::string DiskFullText(const std::string& name) {
    // %1 へのｱｸｾｽ中にﾃﾞｨｽｸがいっぱいになりました。
    return name + " \x82\xd6\x82\xcc\xb1\xb8\xbe\xbd\x92\x86\x82\xc9\xc3\xde\xa8\xbd\xb8\x82\xaa"
                  "\x82\xa2\x82\xc1\x82\xcf\x82\xa2\x82\xc9\x82\xc8\x82\xe8\x82\xdc\x82\xb5\x82\xbd"
                  "\x81\x42";
}
// The second byte \x5c has the value of a backslash, so it is written as an escape; a bare one
// would start an escape sequence of its own.
std::string GenericText(const std::string& name) {
    // %1 へのｱｸｾｽ中に予期しないｴﾗｰが発生しました。
    return name + " \x82\xd6\x82\xcc\xb1\xb8\xbe\xbd\x92\x86\x82\xc9\x97\x5c\x8a\xfa\x82\xb5\x82"
                  "\xc8\x82\xa2\xb4\xd7\xb0\x82\xaa\x94\xad\x90\xb6\x82\xb5\x82\xdc\x82\xb5\x82\xbd"
                  "\x81\x42";
}

// One way for Save to fail, with the cause and message it must report and the file content it must
// leave.
struct SaveFailure {
    const char* what;
    bool fileExists;
    bool heldByAnother;
    FileOperation failKind; // with failAt 0: nothing injected
    // Counts from 1, among the operations of failKind.
    std::size_t failAt;
    // An errno value, passed through PosixError when the fault is set. Not used when failAt is 0.
    int error;
    int cause;
    // Builds the expected message. It receives the full path given to Save, not the bare file
    // name.
    std::string (*text)(const std::string&);
    // Faults from then on strike the rewrite in place too, after the replacement gave up.
    FaultInjectingFileSystem::Persistence persistence = FaultInjectingFileSystem::Persistence::Once;
    // A flush that fails comes after the bytes went in: the file shows the new table then.
    bool oldKept = true;
};

constexpr auto kFromThenOn = FaultInjectingFileSystem::Persistence::FromThenOn;

// The first and fourth rows need no injected fault, since the real file system produces those
// failures. Different errno values share a cause: EACCES and EROFS give accessDenied, ENOSPC and
// EDQUOT give diskFull, while EIO falls to genericException. The write and flush rows need a
// lasting fault, because a single one could be made good by the rewrite in place.
const SaveFailure kSaveFailures[] = {
    {"missing file", false, false, FileOperation::Open, 0, 0, CFileException::fileNotFound,
     NotFoundText},
    {"access refused at the open", true, false, FileOperation::Open, 1, EACCES,
     CFileException::accessDenied, AccessDeniedText},
    {"read-only file system", true, false, FileOperation::Open, 1, EROFS,
     CFileException::accessDenied, AccessDeniedText},
    {"held open by another opener", true, true, FileOperation::Open, 0, 0,
     CFileException::sharingViolation, SharingText},
    {"no room on the disk at all", true, false, FileOperation::Write, 1, ENOSPC,
     CFileException::diskFull, DiskFullText, kFromThenOn},
    {"disk full at every flush", true, false, FileOperation::Sync, 1, ENOSPC,
     CFileException::diskFull, DiskFullText, kFromThenOn, false},
    {"no quota left at all", true, false, FileOperation::Write, 1, EDQUOT,
     CFileException::diskFull, DiskFullText, kFromThenOn},
    {"input/output errors at every write", true, false, FileOperation::Write, 1, EIO,
     CFileException::genericException, GenericText, kFromThenOn},
};

TEST_F(ScoreFileTest, EverySaveFailureIsReportedByItsCauseAndLeavesTheOldFile) {
    const std::string path = PathOf("KELDOVAR.dat");
    const std::string oldBytes = kExampleBytes + "old tail"s;
    HighScoreFile::Table table;
    FillTable(table, {{30, 25, 0, 0, 0}, {"C", "AB", "", "", ""}});
    for (const SaveFailure& c : kSaveFailures) {
        SCOPED_TRACE(c.what);
        // Clears what the previous row left, so that each row starts from its own fileExists.
        // Removing a missing file is no error.
        std::filesystem::remove(path);
        if (c.fileExists)
            WriteBytes(path, oldBytes);
        // Declared outside the try block so that the holder stays open during the whole Save. It
        // is also opened before the faulty file system is installed, so its open cannot use up the
        // injected fault.
        std::optional<CFile> holder;
        if (c.heldByAnother)
            holder.emplace(path.c_str(), CFile::modeRead | CFile::shareDenyNone);

        PosixFileSystem real;
        FaultInjectingFileSystem faulty(real);
        if (c.failAt != 0)
            faulty.FailOperation(c.failKind, c.failAt, PosixError(c.error), c.persistence);
        try {
            // Lives inside the try block, so unwinding puts the previous file system back before
            // the handler and the checks run.
            ScopedFileSystem scope(faulty);
            HighScoreFile::Save(path.c_str(), table);
            // ADD_FAILURE lets the loop go on to the remaining rows, where FAIL would leave the
            // test at once.
            ADD_FAILURE() << "no exception";
        } catch (const CFileException& e) {
            EXPECT_EQ(e.m_cause, c.cause);
            EXPECT_EQ(e.m_strFileName, path.c_str());
            EXPECT_EQ(e.GetErrorMessage().Str(), c.text(path));
        }
        holder.reset();
        const std::string newBytes = AsString(HighScoreFile::FormatTable(table));
        // The old content is 58 + 8 = 66 bytes and the new 59. Where the new table went in, the
        // file therefore ends in "ld tail", the last 7 old bytes.
        if (c.fileExists)
            EXPECT_EQ(ReadBytes(path),
                      c.oldKept ? oldBytes : newBytes + oldBytes.substr(newBytes.size()));
        else
            EXPECT_FALSE(std::filesystem::exists(path)) << "the save must not create the file";
        std::set<std::string> expected;
        if (c.fileExists)
            expected.insert("KELDOVAR.dat");
        EXPECT_EQ(ListDirectory(), expected) << "a temporary file was left behind";
    }
}

TEST_F(ScoreFileTest, AFailureAtAnySingleOperationLeavesTheOldTableOrTheNewOne) {
    const std::string path = PathOf("KELDOVAR.dat");
    HighScoreFile::Table oldTable;
    FillTable(oldTable, {{90, 80, 70, 60, 50}, {"ninety", "eighty", "seventy", "sixty", "fifty"}});
    const std::string oldBytes = AsString(HighScoreFile::FormatTable(oldTable)) + "tail"s;
    HighScoreFile::Table newTable;
    FillTable(newTable, {{91, 90, 80, 70, 60}, {"N", "ninety", "eighty", "seventy", "sixty"}});

    PosixFileSystem real;
    // A first run without faults counts the operations of a successful save, which sets the range
    // of positions to fail below. Its log supplies their names.
    FaultInjectingFileSystem counting(real);
    WriteBytes(path, oldBytes);
    {
        ScopedFileSystem scope(counting);
        HighScoreFile::Save(path.c_str(), newTable);
    }
    const std::size_t operations = counting.GetOperationCount();
    // A count near zero would let the loops below pass while testing next to nothing.
    ASSERT_GE(operations, 8u);

    for (int error : {EIO, ENOSPC, EACCES}) {
        for (std::size_t n = 1; n <= operations; ++n) {
            // Operations are numbered from 1 and the log is indexed from 0, hence n - 1.
            SCOPED_TRACE("error " + std::to_string(error) + " at operation " + std::to_string(n) +
                         " (" + GetFileOperationName(counting.GetLog()[n - 1]) + ")");
            // Every round needs the old content back, because the round before may have put the
            // new table there.
            WriteBytes(path, oldBytes);
            FaultInjectingFileSystem faulty(real);
            // This overload takes the position in the sequence of all operations, whatever their
            // kind.
            faulty.FailOperation(n, PosixError(error));
            bool failed = false;
            try {
                ScopedFileSystem scope(faulty);
                HighScoreFile::Save(path.c_str(), newTable);
            } catch (const CFileException&) {
                failed = true;
            }
            HighScoreFile::Table loaded;
            // Runs after the faulty file system is gone, so the reading itself cannot fail by
            // injection. If the save had lost the file, Load would create an empty one and return
            // zeros, which match neither table.
            HighScoreFile::Load(path.c_str(), loaded);
            const bool isOld = SameTable(loaded, oldTable);
            const bool isNew = SameTable(loaded, newTable);
            // A mixture, such as a first row of 91 above the old rows, matches neither table and
            // fails here.
            EXPECT_TRUE(isOld || isNew) << DescribeTable(loaded);
            // A save that reports success has really put the new table there.
            if (!failed) {
                // The reverse is not required: a save that threw may still show the new table, as
                // when a flush fails after the bytes went in.
                EXPECT_TRUE(isNew);
            }
            EXPECT_EQ(ListDirectory(), std::set<std::string>{"KELDOVAR.dat"});
        }
    }
}

} // namespace
