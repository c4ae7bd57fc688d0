// LoadSpriteSheet on its own: a view object without a window, in a temporary directory that holds
// the sheet under test. Broken sheets must be refused with a file exception and one line on
// standard error, and never read outside the buffer (the sanitizer build checks that).

#include "framework/CFile.h"
#include "framework/CFileException.h"
#include "framework/gdi/CPaletteObject.h"
#include "game/CTobrell01View.h"
#include "tests/support/SpriteFixture.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<BYTE>;

// Stores v lowest byte first, as bitmap headers hold their numbers, whatever the byte order of the
// host: 1260 becomes EC 04 00 00. The four bytes must already exist in b, since nothing is
// appended.
void PutDword(Bytes& b, std::size_t offset, DWORD v) {
    for (int i = 0; i < 4; ++i)
        b[offset + std::size_t(i)] = BYTE((v >> (8 * i)) & 0xFF);
}
void PutWord(Bytes& b, std::size_t offset, WORD v) {
    b[offset] = BYTE(v & 0xFF);
    b[offset + 1] = BYTE(v >> 8);
}

// Gives each test an empty current directory, because the loader finds the sheet by its bare name.
// The current directory belongs to the whole process, so these tests cannot share a process with
// threads that rely on it.
class SpriteSheetLoader : public ::testing::Test {
protected:
    void SetUp() override {
        m_previous = std::filesystem::current_path();
        m_directory = MakeTemporaryFolder("radozu-sprites");
        std::filesystem::current_path(m_directory);
    }
    void TearDown() override {
        // Leaves the folder before removing it, since Windows refuses to delete a process's
        // current directory.
        std::filesystem::current_path(m_previous);
        std::filesystem::remove_all(m_directory);
    }

    // An empty cause means that the loader returned normally.
    struct Outcome {
        std::optional<int> cause; // the CFileException's cause, if one left the loader
        std::string stderrText;
    };

    // Runs the loader with standard error captured. The capture has to be ended on the failing
    // path as well, because googletest allows one at a time and the tests call this repeatedly;
    // hence the catch sits inside it. Exceptions of other types are not turned into an outcome and
    // fail the test.
    Outcome Load(CTobrell01View& view) {
        Outcome outcome;
        ::testing::internal::CaptureStderr();
        try {
            view.LoadSpriteSheet();
        } catch (const CFileException& e) {
            outcome.cause = e.m_cause;
        }
        outcome.stderrText = ::testing::internal::GetCapturedStderr();
        return outcome;
    }

    void WriteSheet(const Bytes& bytes) {
        // Truncating matters in the loops that write sheet after sheet: no tail of a longer one
        // may stay behind a shorter one. The stream closes on return, before the loader opens the
        // file.
        std::ofstream out(m_directory / "KELDOVAR.DIB", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        ASSERT_TRUE(out.good());
    }

    std::filesystem::path m_previous;
    std::filesystem::path m_directory;
};

// A refused sheet: one line on standard error that names the file, then the same file
// exception an unreadable file gives, so that the view's creation fails.
void ExpectRejected(const CTobrell01View& view, const std::optional<int>& cause,
                    const std::string& err) {
    ASSERT_TRUE(cause.has_value()) << "the sheet was accepted";
    EXPECT_EQ(*cause, CFileException::invalidFile);
    EXPECT_EQ(err.rfind("KELDOVAR.DIB: ", 0), 0u) << err;
    // Needed for the next check: with an empty text, find gives npos and size() - 1 wraps round to
    // the same value, so the two would compare equal.
    ASSERT_FALSE(err.empty());
    EXPECT_EQ(err.find('\n'), err.size() - 1) << "more than one line: " << err;
    EXPECT_EQ(view.m_hPalette, nullptr);
}

TEST_F(SpriteSheetLoader, LoadsTheWholeFileAndItsPalette) {
    const Bytes& sheet = GetSpriteFixtureBytes();
    WriteSheet(sheet);
    CTobrell01View view;
    Outcome outcome = Load(view);
    ASSERT_FALSE(outcome.cause.has_value());
    EXPECT_EQ(outcome.stderrText, "");
    ASSERT_EQ(view.m_nSpriteFileLen, sheet.size());
    EXPECT_TRUE(std::equal(sheet.begin(), sheet.end(), view.m_pSpriteFile.Get()));
    // The info header follows the 14-byte file header, and the pointer goes into the view's own
    // buffer rather than to a copy.
    EXPECT_EQ(view.m_pSpriteInfo, view.m_pSpriteFile.Get() + 14);
    ASSERT_NE(view.m_hPalette, nullptr);
    ASSERT_EQ(view.m_hPalette->GetEntryCount(), 256u);
    for (UINT i = 0; i < 256; ++i) {
        const PALETTEENTRY& e = view.m_hPalette->GetEntry(i);
        // 54 is 14 + 40, the end of both headers. Entry 1 lies at byte 58 as 40, 40, 200, 0 and
        // must come out as red 200, green 40, blue 40.
        const std::size_t table = 54 + 4 * i; // blue, green, red, reserved
        EXPECT_EQ(e.peRed, sheet[table + 2]);
        EXPECT_EQ(e.peGreen, sheet[table + 1]);
        EXPECT_EQ(e.peBlue, sheet[table]);
        EXPECT_EQ(e.peFlags, 0);
    }
}

// A missing or locked sheet fails the load as the file's own cause, with one line that says
// which file, where, and why: the start-up's box cannot tell one from the other.
TEST_F(SpriteSheetLoader, MissingOrLockedFileFailsWithItsLine) {
    // The folder is made canonical because the temporary path may run through a symbolic link,
    // while the loader's line gives the resolved one.
    const std::string where =
        "KELDOVAR.DIB in " + std::filesystem::canonical(m_directory).string() +
        ": the sprite sheet cannot be opened: ";
    {
        CTobrell01View view;
        Outcome outcome = Load(view);
        ASSERT_TRUE(outcome.cause.has_value());
        EXPECT_EQ(*outcome.cause, CFileException::fileNotFound);
        EXPECT_EQ(outcome.stderrText.rfind(where, 0), 0u) << outcome.stderrText;
        EXPECT_EQ(std::count(outcome.stderrText.begin(), outcome.stderrText.end(), '\n'), 1);
    }
    WriteSheet(GetSpriteFixtureBytes());
    // Keeps the sheet open exclusively until the test ends, so the load below meets a file that
    // exists but cannot be shared. It is released before TearDown removes the folder.
    CFile holder("KELDOVAR.DIB", CFile::modeRead | CFile::shareExclusive);
    CTobrell01View view;
    Outcome outcome = Load(view);
    ASSERT_TRUE(outcome.cause.has_value());
    EXPECT_EQ(*outcome.cause, CFileException::sharingViolation);
    EXPECT_EQ(outcome.stderrText, where + kHeldByAnotherProgram + "\n");
}

TEST_F(SpriteSheetLoader, RefusesSheetsCutShort) {
    const Bytes& sheet = GetSpriteFixtureBytes();
    // 14 + 40 bytes of headers and 256 * 4 of colour table.
    const std::size_t pixels = 1078;
    // Cuts fall on and beside each boundary: within the file header, right after it (14), inside
    // the header size field (17), around the end of the info header (53, 54), and inside and at
    // the end of the colour table. A row is 1250 bytes padded to 1252, so one cut keeps 100 of the
    // 333 rows, and the last drops a single byte.
    const std::size_t cuts[] = {0,
                                1,
                                13,
                                14,
                                17,
                                53,
                                54,
                                pixels - 1,
                                200,
                                pixels,
                                pixels + 1,
                                pixels + 1252 * 100,
                                sheet.size() - 1};
    for (std::size_t cut : cuts) {
        SCOPED_TRACE("cut at " + std::to_string(cut));
        WriteSheet(Bytes(sheet.begin(), sheet.begin() + std::ptrdiff_t(cut)));
        CTobrell01View view;
        Outcome outcome = Load(view);
        ExpectRejected(view, outcome.cause, outcome.stderrText);
    }
}

struct HeaderCase {
    const char* what;
    // Changes one field of an otherwise valid sheet, so that a refusal can come from that field
    // alone.
    std::function<void(Bytes&)> patch;
};

TEST_F(SpriteSheetLoader, RefusesBadHeaderFields) {
    // Offsets count from the start of the file: 10 pixel offset, 14 header size, 18 width, 22
    // height, 26 planes, 28 bits per pixel, 30 compression. Some values sit just past a limit:
    // height 334 needs one row more than the file has, width 1260 needs 1260 * 333 = 419580 bytes
    // where 416916 are present, and offset 1082 leaves four too few. Others tempt 32-bit
    // arithmetic to wrap: 0xFFFFFFFF + 14 becomes 13.
    const HeaderCase cases[] = {
        {"core header size 12", [](Bytes& b) { PutDword(b, 14, 12); }},
        {"header size 0", [](Bytes& b) { PutDword(b, 14, 0); }},
        {"header size beyond the file", [](Bytes& b) { PutDword(b, 14, 0x100000); }},
        {"header size 0xFFFFFFFF", [](Bytes& b) { PutDword(b, 14, 0xFFFFFFFF); }},
        {"24 bits per pixel", [](Bytes& b) { PutWord(b, 28, 24); }},
        {"4 bits per pixel", [](Bytes& b) { PutWord(b, 28, 4); }},
        {"no planes", [](Bytes& b) { PutWord(b, 26, 0); }},
        {"run-length compressed", [](Bytes& b) { PutDword(b, 30, 1); }},
        {"bit fields", [](Bytes& b) { PutDword(b, 30, 3); }},
        {"top-down", [](Bytes& b) { PutDword(b, 22, DWORD(-333)); }},
        {"height 0", [](Bytes& b) { PutDword(b, 22, 0); }},
        {"width 0", [](Bytes& b) { PutDword(b, 18, 0); }},
        {"negative width", [](Bytes& b) { PutDword(b, 18, DWORD(-1250)); }},
        {"header height beyond the rows", [](Bytes& b) { PutDword(b, 22, 334); }},
        {"header width beyond the rows", [](Bytes& b) { PutDword(b, 18, 1260); }},
        {"huge width", [](Bytes& b) { PutDword(b, 18, 0x7FFFFFFF); }},
        {"pixel offset past the end", [](Bytes& b) { PutDword(b, 10, 0xFFFFFFFF); }},
        {"pixel offset leaves too few rows", [](Bytes& b) { PutDword(b, 10, 1078 + 4); }},
    };
    for (const HeaderCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy each time, so that patches do not add up from case to case.
        Bytes sheet = GetSpriteFixtureBytes();
        c.patch(sheet);
        WriteSheet(sheet);
        CTobrell01View view;
        Outcome outcome = Load(view);
        ExpectRejected(view, outcome.cause, outcome.stderrText);
    }
}

// What the loader must not refuse: the header's colour count and its size only move the table,
// and a narrower picture still has the rows the fixed frames are cut from.
TEST_F(SpriteSheetLoader, AcceptsSheetsThePaintCanDrawSafely) {
    {
        SCOPED_TRACE("16 colours used: the palette still copies 256 table entries");
        Bytes sheet = GetSpriteFixtureBytes();
        // Offset 46 holds the number of colours used. Entry 200, checked below, lies well beyond
        // the 16 declared.
        PutDword(sheet, 46, 16);
        WriteSheet(sheet);
        CTobrell01View view;
        Outcome outcome = Load(view);
        ASSERT_FALSE(outcome.cause.has_value()) << outcome.stderrText;
        ASSERT_NE(view.m_hPalette, nullptr);
        EXPECT_EQ(view.m_hPalette->GetEntryCount(), 256u);
        EXPECT_EQ(view.m_hPalette->GetEntry(200).peRed, sheet[54 + 4 * 200 + 2]);
    }
    {
        SCOPED_TRACE("a 124-byte header: the table follows it");
        Bytes sheet = GetSpriteFixtureBytes();
        // 84 zero bytes lengthen the 40-byte header to 124, which moves the colour table from 54
        // to 138. The pixel offset has to move by the same amount, or it would point into the
        // table.
        sheet.insert(sheet.begin() + 54, 84, BYTE(0));
        PutDword(sheet, 14, 124);
        PutDword(sheet, 10, 1078 + 84);
        WriteSheet(sheet);
        CTobrell01View view;
        Outcome outcome = Load(view);
        ASSERT_FALSE(outcome.cause.has_value()) << outcome.stderrText;
        // A table read from 54 would show here: entry 1 would give blue 0 from the inserted zeros
        // instead of 40, and entry 255 would give 234.
        for (UINT i : {0u, 1u, 7u, 255u})
            EXPECT_EQ(view.m_hPalette->GetEntry(i).peBlue, sheet[138 + 4 * i]) << i;
    }
    {
        SCOPED_TRACE("a narrower, lower header over the full rows");
        Bytes sheet = GetSpriteFixtureBytes();
        // Both fields shrink while the pixel data stays whole, so the header asks for less than
        // the file holds.
        PutDword(sheet, 18, 1000);
        PutDword(sheet, 22, 300);
        WriteSheet(sheet);
        CTobrell01View view;
        Outcome outcome = Load(view);
        EXPECT_FALSE(outcome.cause.has_value()) << outcome.stderrText;
    }
}

} // namespace
