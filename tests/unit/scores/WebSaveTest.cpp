// The browser's save: the play folder lives in the page's memory and is stored in IndexedDB
// only by the web file system's flushes. Every save that reports success must have been
// stored, whichever way it wrote the file; a failure to store it is the save's failure. The
// flush to IndexedDB is counted here in its place, with the folder's content at that moment.

#include "framework/CFileException.h"
#include "framework/PosixFileSystem.h"
#include "platform/web/WebFileSystem.h"
#include "scores/HighScoreFile.h"
#include "tests/support/FaultInjectingFileSystem.h"
#include "tests/unit/scores/ScoreTestSupport.h"

#include <cerrno>
#include <sys/stat.h>

namespace {

using namespace std::string_literals;

const TableRows kNewRows = {{91, 90, 80, 70, 60},
                            {"nine1", "ninety", "eighty", "seventy", "sixty"}};

class WebSave : public ScoreFileTest {};

// By replacement and by each cause of the rewrite in place, the save ends with the new table
// stored; the last store saw it, and no temporary file beside it.
TEST_F(WebSave, EverySuccessfulSaveIsStoredWhicheverWayItWrote) {
    const struct {
        const char* what;
        FileOperation kind; // the operation that fails, or Open with n 0 for none
        std::size_t n;
        int error;
        bool inPlace;
    } cases[] = {
        {"an ordinary replacement", FileOperation::Open, 0, 0, false},
        {"the rename fails", FileOperation::Rename, 1, EIO, true},
        {"no room for a second copy", FileOperation::Write, 1, ENOSPC, true},
    };
    const std::string path = PathOf("KELDOVAR.dat");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(path, std::string(TableBytes(kNewRows).size(), 'o') + "tail");
        struct stat before {};
        ASSERT_EQ(::stat(path.c_str(), &before), 0);
        int stores = 0;
        std::optional<std::string> stored;
        std::set<std::string> storedNames;
        WebFileSystem web(m_strDirectory, [&](const char* folder) {
            EXPECT_EQ(std::string(folder), m_strDirectory);
            ++stores;
            stored = ReadBytes(path);
            storedNames = ListDirectory();
            return FileResult();
        });
        FaultInjectingFileSystem faults(web);
        if (c.n > 0)
            faults.FailOperation(c.kind, c.n, PosixError(c.error));
        HighScoreFile::Table table;
        FillTable(table, kNewRows);
        {
            ScopedFileSystem scope(faults);
            EXPECT_NO_THROW(HighScoreFile::Save(path.c_str(), table));
        }
        struct stat after {};
        ASSERT_EQ(::stat(path.c_str(), &after), 0);
        EXPECT_EQ(after.st_ino == before.st_ino, c.inPlace) << "not the path the case is about";
        EXPECT_GE(stores, 1);
        EXPECT_EQ(stored, TableBytes(kNewRows) + "tail");
        EXPECT_EQ(storedNames, std::set<std::string>{"KELDOVAR.dat"});
    }
}

// When the browser cannot store the folder (its quota used up), the save in place fails as a
// full disk, as the replacing save does.
TEST_F(WebSave, AStoreThatFailsFailsTheSaveInPlace) {
    const std::string path = PathOf("KELDOVAR.dat");
    WriteBytes(path, std::string(TableBytes(kNewRows).size(), 'o'));
    WebFileSystem web(m_strDirectory, [](const char*) { return FileResult(FileError::DiskFull); });
    FaultInjectingFileSystem faults(web);
    faults.FailOperation(FileOperation::Rename, 1, PosixError(EIO));
    HighScoreFile::Table table;
    FillTable(table, kNewRows);
    ScopedFileSystem scope(faults);
    try {
        HighScoreFile::Save(path.c_str(), table);
        ADD_FAILURE() << "the save reported success";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.m_cause, CFileException::diskFull);
    }
}

} // namespace
