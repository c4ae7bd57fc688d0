// radozu-sim: its players, its trace and summary, and its command line.

#include "framework/Cp932.h"
#include "game/CommandTable.h"
#include "tests/support/FaultInjectingFileSystem.h"
#include "tests/support/GameHarness.h"
#include "tests/support/RunCommand.h"
#ifndef _WIN32
#include "tests/support/Unprivileged.h"
#endif
#include "tools/radozu-sim/GameSimulator.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct TraceLine {
    int game;
    LONG command;
    LONG deadline;
    LONG score;
    std::string text;
};

std::vector<TraceLine> ParseTrace(const std::string& trace) {
    std::vector<TraceLine> lines;
    std::istringstream in(trace);
    std::string line;
    while (std::getline(in, line)) {
        TraceLine t;
        std::istringstream fields(line);
        std::string field;
        std::getline(fields, field, '\t');
        t.game = std::stoi(field);
        std::getline(fields, field, '\t');
        t.command = std::stoi(field);
        std::getline(fields, field, '\t');
        t.deadline = std::stoi(field);
        std::getline(fields, field, '\t');
        t.score = std::stoi(field);
        std::getline(fields, t.text);
        lines.push_back(t);
    }
    return lines;
}

// With both flags down all game long, a game passes exactly the commands that ask for a lowered
// flag and ends at the first that asks for a raised one.
void ExpectOnlyLoweringCommandsPass(const std::vector<TraceLine>& lines) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const bool last = i + 1 == lines.size() || lines[i + 1].game != lines[i].game;
        const LONG c = lines[i].command;
        if (last)
            EXPECT_TRUE(c == 1 || c == 5) << i;
        else
            EXPECT_TRUE(c == 2 || c == 3 || c == 6 || c == 7) << i;
    }
}

// A working directory with the sprite sheet and no program of the harness's own.
GameHarness::Options DirectoryOnly() {
    return GameHarness::Options{1000, GameHarness::Sprites::Fixture, false};
}

TEST(Simulator, ObeyingPlayerMissesAfterTheLimitAndTypesTheName) {
    GameHarness dir(DirectoryOnly());
    SimOptions options;
    options.games = 3;
    options.limit = 5;
    options.trace = true;
    options.name = Utf8ToCp932("テスト");
    GameSimulator simulator(options);
    std::ostringstream trace;
    SimSummary summary;
    std::string error;
    ASSERT_TRUE(simulator.Run(trace, summary, error)) << error;
    EXPECT_EQ(summary.games, 3);
    EXPECT_EQ(summary.commands, 18);
    EXPECT_EQ(summary.best, 5);
    EXPECT_DOUBLE_EQ(summary.meanScore, 5.0);
    EXPECT_GT(summary.simulatedSeconds, 3 * 6 * 0.8);

    const std::vector<TraceLine> lines = ParseTrace(trace.str());
    ASSERT_EQ(lines.size(), 18u);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(lines[i].game, int(i / 6) + 1);
        EXPECT_EQ(lines[i].score, std::min<LONG>(LONG(i % 6) + 1, 5));
        EXPECT_EQ(lines[i].deadline, 12);
        EXPECT_EQ(lines[i].text, Cp932ToUtf8(GetCommandInfo(lines[i].command).pszText));
    }
    // The first game made the table under the typed name.
    const std::vector<BYTE> file = dir.ReadFile("KELDOVAR.dat");
    const std::string bytes(file.begin(), file.end());
    EXPECT_NE(bytes.find("         5" + Utf8ToCp932("テスト") + '\0'), std::string::npos);

    // The same seed plays the same games.
    GameSimulator again(options);
    std::ostringstream trace2;
    ASSERT_TRUE(again.Run(trace2, summary, error));
    EXPECT_EQ(trace2.str(), trace.str());
}

// Never moving, the player passes exactly the commands that ask for a lowered flag, until the
// first that asks for a raised one.
TEST(Simulator, IdlePlayerLosesAtTheFirstRaise) {
    GameHarness dir(DirectoryOnly());
    SimOptions options;
    options.games = 20;
    options.player = SimPlayer::Idle;
    options.trace = true;
    GameSimulator simulator(options);
    std::ostringstream trace;
    SimSummary summary;
    std::string error;
    ASSERT_TRUE(simulator.Run(trace, summary, error)) << error;
    const std::vector<TraceLine> lines = ParseTrace(trace.str());
    ASSERT_EQ(std::size_t(summary.commands), lines.size());
    ExpectOnlyLoweringCommandsPass(lines);
}

// A quick human who never errs plays to the limit with the keys; one too slow for any deadline
// never moves a flag in time.
TEST(Simulator, HumanPlayerUsesTheKeysAndCanBeTooSlow) {
    GameHarness dir(DirectoryOnly());
    SimOptions quick;
    quick.games = 5;
    quick.player = SimPlayer::Human;
    quick.reactionMs = 200;
    quick.errors = 0.0;
    quick.limit = 30;
    SimSummary summary;
    std::string error;
    std::ostringstream trace;
    ASSERT_TRUE(GameSimulator(quick).Run(trace, summary, error)) << error;
    EXPECT_EQ(summary.best, 30);
    EXPECT_DOUBLE_EQ(summary.meanScore, 30.0);

    SimOptions slow = quick;
    slow.reactionMs = 4000; // 2 to 6 s against deadlines of at most 1.2 s
    slow.trace = true;
    std::ostringstream slowTrace;
    ASSERT_TRUE(GameSimulator(slow).Run(slowTrace, summary, error)) << error;
    ExpectOnlyLoweringCommandsPass(ParseTrace(slowTrace.str()));
}

std::string RunSim(const std::string& arguments, int& status) {
    return RunCommand(std::string(RADOZU_SIM) + " " + arguments, status);
}

TEST(Simulator, CommandLine) {
    GameHarness dir(DirectoryOnly());
    int status = 0;
    std::string out = RunSim("--games=2 --limit 3 --seed 7 --arrows --trace", status);
    EXPECT_EQ(ExitCodeOf(status), 0) << out;
    EXPECT_NE(out.find("\n2 games, 8 commands, best 3, mean 3.00, "), std::string::npos) << out;
    EXPECT_NE(out.find(" commands per second\n"), std::string::npos) << out;
    // With the arrows on, the second command of a game has 10 ticks.
    EXPECT_EQ(ParseTrace(out.substr(0, out.rfind("2 games"))).at(1).deadline, 10);

    out = RunSim("--player robot", status);
    EXPECT_EQ(ExitCodeOf(status), 2) << out;
    out = RunSim("--frobnicate", status);
    EXPECT_EQ(ExitCodeOf(status), 2) << out;

    // Started where there is no sheet, the tool says so and makes no table there.
    std::filesystem::remove(dir.Directory() / "KELDOVAR.DIB");
    std::filesystem::remove(dir.Directory() / "KELDOVAR.dat");
    out = RunSim("--games 1", status);
    EXPECT_EQ(ExitCodeOf(status), 1) << out;
    EXPECT_NE(out.find("radozu-sim: no sprite sheet KELDOVAR.DIB can be read in the current "
                       "directory"),
              std::string::npos)
        << out;
    EXPECT_FALSE(std::filesystem::exists(dir.Directory() / "KELDOVAR.dat"));
}

// A name given on the command line reaches the table in code page 932, also where the system
// keeps the command line in UTF-16 (the narrow command line of Windows loses the kana).
TEST(Simulator, NameOnTheCommandLineReachesTheTable) {
    GameHarness dir(DirectoryOnly());
    int status = 0;
    const std::string out = RunSim("--games 1 --limit 25 --name テスト", status);
    ASSERT_EQ(ExitCodeOf(status), 0) << out;
    std::ifstream in(dir.Directory() / "KELDOVAR.dat", std::ios::binary);
    const std::string table{std::istreambuf_iterator<char>(in), {}};
    EXPECT_NE(table.find(Utf8ToCp932("テスト")), std::string::npos) << out;
}

// A save that fails is counted with the text of the program's box, and the tool's command line
// says so on standard error and ends with a non-zero status.
TEST(Simulator, AFailedSaveIsReportedAndFailsTheRun) {
    GameHarness dir(DirectoryOnly());
    {
        FaultInjectingFileSystem faults(GetSystemFileSystem());
        faults.FailOperation(FileOperation::Write, 1, FileResult(FileError::DiskFull),
                             FaultInjectingFileSystem::Persistence::FromThenOn);
        ScopedFileSystem scope(faults);
        SimOptions options;
        options.games = 2;
        options.limit = 2;
        GameSimulator simulator(options);
        std::ostringstream trace;
        SimSummary summary;
        std::string error;
        ASSERT_TRUE(simulator.Run(trace, summary, error)) << error;
        EXPECT_EQ(summary.games, 2);
        EXPECT_EQ(summary.failedSaves, 2); // both games rank, and neither table is saved
        EXPECT_EQ(summary.lastFailure, "KELDOVAR.dat へのｱｸｾｽ中にﾃﾞｨｽｸがいっぱいになりました。");
    }

#ifndef _WIN32
    // The real tool, with a score file it may read but not write (as an ordinary user). POSIX
    // only: it drops to the user nobody.
    std::filesystem::remove(dir.Directory() / "KELDOVAR.dat");
    dir.WriteFile("KELDOVAR.dat", std::vector<BYTE>());
    std::filesystem::permissions(dir.Directory() / "KELDOVAR.dat",
                                 std::filesystem::perms::owner_read |
                                     std::filesystem::perms::group_read |
                                     std::filesystem::perms::others_read);
    std::filesystem::permissions(dir.Directory(), std::filesystem::perms(0755));
    std::filesystem::permissions(dir.Directory() / "KELDOVAR.DIB", std::filesystem::perms(0644));
    const std::string report = RunUnprivileged([] {
        int status = 0;
        const std::string out = RunSim("--games 1 --limit 3", status);
        if (ExitCodeOf(status) != 1)
            return "exit status " + std::to_string(ExitCodeOf(status)) + ": " + out;
        if (out.find("radozu-sim: KELDOVAR.dat へのｱｸｾｽは拒否されました。\n") == std::string::npos)
            return "no line with the box's text: " + out;
        return std::string();
    });
    EXPECT_EQ(report, "");
#endif
}

// Long runs keep the headless backend's records bounded: a run of many thousand commands, each
// with its beep, keeps no more than a fixed number of records while the counts go on.
TEST(Simulator, ALongRunKeepsItsRecordsBounded) {
    GameHarness dir(DirectoryOnly());
    SimOptions options;
    options.games = 1;
    options.limit = 9000;
    GameSimulator simulator(options);
    std::ostringstream trace;
    SimSummary summary;
    std::string error;
    ASSERT_TRUE(simulator.Run(trace, summary, error)) << error;
    const HeadlessBackend& backend = simulator.GetBackend();
    EXPECT_GE(backend.BeepCount(), 9000u);
    EXPECT_LE(backend.Beeps().size(), 2 * 4096u);
    EXPECT_LE(backend.Boxes().size(), 2 * 4096u);
    EXPECT_GE(backend.BoxCount(), 2u);
}

// A run does not care where the clock stands: started 15 s short of 2^32 ms, with GetTickCount
// 15 s short of its own wrap, the games cross both and play exactly as they do from zero. A
// 32-bit virtual clock stood still at the wrap and the run never ended.
TEST(Simulator, GamesPlayOnAcrossTheWrapOfTheClock) {
    GameHarness dir(DirectoryOnly());
    SimOptions options;
    options.games = 3;
    options.player = SimPlayer::Human;
    options.reactionMs = 300;
    options.errors = 0.0;
    options.limit = 10;
    options.trace = true;
    options.seed = 0xFFFFFFFFu - 15000u;
    std::ostringstream fromZero;
    SimSummary expected;
    std::string error;
    ASSERT_TRUE(GameSimulator(options).Run(fromZero, expected, error)) << error;

    options.clockStart = (std::uint64_t(1) << 32) - 15000u;
    GameSimulator simulator(options);
    std::ostringstream acrossTheWrap;
    SimSummary summary;
    ASSERT_TRUE(simulator.Run(acrossTheWrap, summary, error)) << error;
    EXPECT_EQ(acrossTheWrap.str(), fromZero.str());
    EXPECT_EQ(summary.games, 3);
    EXPECT_EQ(summary.commands, expected.commands);
    EXPECT_DOUBLE_EQ(summary.simulatedSeconds, expected.simulatedSeconds);
    ASSERT_GT(summary.simulatedSeconds, 15.0);
    const HeadlessBackend& backend = simulator.GetBackend();
    EXPECT_GT(backend.Now(), std::uint64_t(1) << 32);
    // GetTickCount wrapped as the window system's does: it counts on from zero.
    const std::uint64_t elapsed = backend.Now() - options.clockStart;
    EXPECT_EQ(backend.GetTickCount(), DWORD(elapsed - 15001u));
}

} // namespace
