// A save killed at any moment (kill -9, a power cut as far as this program can tell) leaves the
// old table or the new one, never a mixture or a short file, and the next start removes what
// the dead save left beside the file. A child process saves two tables in turn, for ever; the
// test kills it after a random time, looks at the file, and starts again.
//
// RADOZU_KILL_TRIALS sets the number of kills (default 60, a second or so); scripts/kill-trials.sh
// runs many thousands.

#include "framework/CFileException.h"
#include "scores/HighScoreFile.h"
#include "tests/unit/scores/ScoreTestSupport.h"

#include <chrono>
#include <csignal>
#include <random>
#include <sys/wait.h>
#include <thread>

namespace {

TEST_F(ScoreFileTest, AKillAtAnyMomentOfASaveLeavesTheOldOrTheNewTable) {
    const char* setting = std::getenv("RADOZU_KILL_TRIALS");
    const int trials = setting != nullptr ? std::max(1, std::atoi(setting)) : 60;
    const std::string path = PathOf("KELDOVAR.dat");

    // The longer table first: after the shorter one is saved over it, the file keeps its tail.
    HighScoreFile::Table longer;
    FillTable(longer, {{900, 800, 700, 600, 500},
                       {"a long name for the first place", "second", "third", "fourth", "fifth"}});
    HighScoreFile::Table shorter;
    FillTable(shorter, {{901, 900, 800, 700, 600}, {"N", "a", "b", "c", "d"}});
    const std::string longBytes = AsString(HighScoreFile::FormatTable(longer));
    const std::string shortBytes = AsString(HighScoreFile::FormatTable(shorter));
    ASSERT_LT(shortBytes.size(), longBytes.size());
    const std::string shortWithTail = shortBytes + longBytes.substr(shortBytes.size());
    WriteBytes(path, longBytes);

    std::mt19937 random(20261220);
    int killedWithLeftovers = 0;
    int sawLong = 0;
    int sawShort = 0;
    for (int trial = 0; trial < trials; ++trial) {
        SCOPED_TRACE(trial);
        std::fflush(nullptr);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (bool useShort = true;; useShort = !useShort) {
                try {
                    HighScoreFile::Save(path.c_str(), useShort ? shorter : longer);
                } catch (const CFileException&) {
                    // Held by the parent looking at the file: try again.
                }
            }
        }
        // Anywhere from before the first save to a few dozen saves in.
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 4000));
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;

        const std::optional<std::string> bytes = ReadBytes(path);
        ASSERT_TRUE(bytes == longBytes || bytes == shortWithTail)
            << "neither table: " << bytes.value_or("(no file)").size() << " bytes";
        (bytes == longBytes ? sawLong : sawShort)++;
        if (ListDirectory().size() > 1)
            ++killedWithLeftovers;

        // The next start reads one of the two tables and leaves nothing but the file.
        HighScoreFile::Table table;
        HighScoreFile::Load(path.c_str(), table);
        EXPECT_TRUE(SameTable(table, longer) || SameTable(table, shorter));
        ASSERT_EQ(ListDirectory(), std::set<std::string>{"KELDOVAR.dat"});
    }
    std::printf("%d kills: %d left the longer table, %d the shorter; %d left a temporary file, "
                "removed by the next start\n",
                trials, sawLong, sawShort, killedWithLeftovers);
    RecordProperty("kills", trials);
    RecordProperty("killsWithLeftovers", killedWithLeftovers);
}

} // namespace
