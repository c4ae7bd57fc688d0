// Two programs saving the same table: a save takes its lock only after its open, and another
// saver may replace the file (rename a new one over the name) in between. The later save must
// still end up at the name, as with the classic rewrite, and no save may report success for a
// table that no name leads to.

#include "framework/CFileException.h"
#include "tests/support/FaultInjectingFileSystem.h"
#include "scores/HighScoreFile.h"
#include "tests/unit/scores/ScoreTestSupport.h"

namespace {

// All three tables have the same length, so that none leaves a tail beyond another.
const TableRows kOldRows = {{90, 80, 70, 60, 50}, {"olds", "ninety", "eighty", "seventy", "sixty"}};
const TableRows kOtherRows = {{95, 90, 80, 70, 60},
                              {"them", "ninety", "eighty", "seventy", "sixty"}};
const TableRows kOurRows = {{99, 90, 80, 70, 60},
                            {"ours", "ninety", "eighty", "seventy", "sixty"}};

class SaveRace : public ScoreFileTest {
protected:
    // Saves our table while, just before each of the save's first `replacements` locks, the
    // other program saves its own (a whole save, which replaces the file). Returns the cause
    // of our save's failure, or -1 when it succeeded.
    int SaveWhileAnotherSaverReplaces(int replacements) {
        const std::string path = PathOf("KELDOVAR.dat");
        HighScoreFile::Table other;
        FillTable(other, kOtherRows);
        HighScoreFile::Table ours;
        FillTable(ours, kOurRows);
        FaultInjectingFileSystem seam(GetSystemFileSystem());
        int locks = 0;
        seam.SetBeforeOperation([&](FileOperation kind) {
            if (kind != FileOperation::Lock || locks++ >= replacements)
                return;
            try {
                HighScoreFile::Save(path.c_str(), other);
                ++m_nOtherSaves;
            } catch (const CFileException&) {
                // A system that lets no one lock a file another has open refuses the other
                // save instead; ours must be at the name all the same.
            }
        });
        ScopedFileSystem scope(seam);
        try {
            HighScoreFile::Save(path.c_str(), ours);
            return -1;
        } catch (const CFileException& e) {
            return e.m_cause;
        }
    }
    int m_nOtherSaves = 0;
};

// The other saver replaces the file once, or a few times, between our open and our lock: each
// time ours finds the name leading elsewhere, opens and locks the file there, and its table is
// what the name holds in the end. Nothing else is left in the folder.
TEST_F(SaveRace, TheLaterSaveIsAtTheNameWhenTheFileIsReplacedBeforeItsLock) {
    for (int replacements : {1, 3}) {
        SCOPED_TRACE(std::to_string(replacements) + " replacements");
        WriteBytes(PathOf("KELDOVAR.dat"), TableBytes(kOldRows));
        m_nOtherSaves = 0;
        EXPECT_EQ(SaveWhileAnotherSaverReplaces(replacements), -1);
        EXPECT_EQ(ReadBytes(PathOf("KELDOVAR.dat")), TableBytes(kOurRows));
        EXPECT_EQ(ListDirectory(), std::set<std::string>{"KELDOVAR.dat"});
    }
}

// A name that changes under every attempt is given up after a few, as a sharing violation: the
// other program's table stays at the name and ours is reported as not saved.
TEST_F(SaveRace, ANameThatKeepsChangingIsReportedAsHeldByAnotherProgram) {
    WriteBytes(PathOf("KELDOVAR.dat"), TableBytes(kOldRows));
    const int cause = SaveWhileAnotherSaverReplaces(1000);
    if (m_nOtherSaves == 0)
        GTEST_SKIP() << "this system refuses the other save while ours has the file open, so the "
                        "name cannot change under our save";
    EXPECT_EQ(cause, CFileException::sharingViolation);
    EXPECT_EQ(ReadBytes(PathOf("KELDOVAR.dat")), TableBytes(kOtherRows));
    EXPECT_EQ(ListDirectory(), std::set<std::string>{"KELDOVAR.dat"});
}

} // namespace
