// Recorded games played again on the headless program: each file of tests/replays holds a
// player's input with its times and what the program did in answer (every command's deadline,
// the flags at it, the verdict and the score; the boxes and dialogs; digests of chosen paints;
// the high-score file written), and the program must do it again, line for line. A failure
// names the file's first line that differs. `radozu-sim --replay FILE` tells the same from the
// command line; `radozu-sim --record` and `--replay FILE --update` write recordings.

#include "tools/radozu-sim/GameReplay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

const std::filesystem::path kRecordings = RADOZU_REPLAY_DIR;
const std::filesystem::path kSheet = std::filesystem::path(RADOZU_PLAY_DIR) / "KELDOVAR.DIB";

std::vector<std::string> RecordingNames() {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(kRecordings, error))
        if (entry.path().extension() == ".txt")
            names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Every recording in the folder, read when the test runs (a new file needs no rebuild).
TEST(RecordedGames, EveryRecordingPlaysAgainAsRecorded) {
    const std::vector<std::string> names = RecordingNames();
    // A wrong folder would leave nothing to play, and the test silent.
    ASSERT_FALSE(names.empty()) << "no recordings in " << kRecordings.string();
    for (const std::string& name : names) {
        const std::filesystem::path path = kRecordings / name;
        std::ifstream in(path);
        ASSERT_TRUE(in) << "cannot read " << path.string();
        ReplayFile file;
        try {
            file = ReadReplay(in);
        } catch (const std::runtime_error& e) {
            ADD_FAILURE() << path.string() << ": " << e.what();
            continue;
        }
        EXPECT_FALSE(file.expected.empty()) << path.string() << " has no expected output";
        const std::vector<std::string> output = PlayReplay(file.input, kSheet);
        const std::string difference = DescribeFirstDifference(file.expected, output, file.expectedLine);
        EXPECT_TRUE(difference.empty()) << path.string() << ", " << difference;
    }
}

// Writing what was read gives the same text, so that a recording made again shows in a diff
// only where the program's answer changed.
TEST(RecordedGames, WritingWhatWasReadGivesTheSameText) {
    const std::string text = "# a comment\n"
                             "seed 77\n"
                             "size 173x231\n"
                             "digest 1\n"
                             "digest 4\n"
                             "run 5000\n"
                             "at 0 name とぶ れる\n"
                             "at 0 command new\n"
                             "at 1200 key-down F\n"
                             "at 1300 mouse-up right\n"
                             "at 1400 hold-next-box 3000\n"
                             "at 1400 command rules\n"
                             "at 1500 double-click left\n"
                             "at 1600 anonymous\n"
                             "expected:\n"
                             "command 1.1 \"x\" deadline 12\n";
    std::istringstream in(text);
    const ReplayFile file = ReadReplay(in);
    EXPECT_EQ(file.expectedLine, 16);
    ASSERT_EQ(file.input.actions.size(), 8u);
    EXPECT_EQ(file.input.actions[0].text, "とぶ れる");
    std::ostringstream out;
    WriteReplay(out, file.input, file.expected);
    EXPECT_EQ(out.str(), text);
}

// Anything the format does not know is refused with the line it is on.
TEST(RecordedGames, WhatTheFormatDoesNotKnowIsRefusedWithItsLine) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"seed 1\nspeed 3\n", "line 2 (speed 3): no item 'speed'"},
        {"at 0 command start\n", "line 1 (at 0 command start): no command 'start'"},
        {"at 0 key-down K\n", "the key is F or J, not 'K'"},
        {"at 0 mouse-down middle\n", "the button is left or right"},
        {"at 10 key-down F\nat 5 key-up F\n", "line 2 (at 5 key-up F): the actions go in the order of their times"},
        {"at -1 key-down F\n", "'-1' is not a whole number"},
        {"size 250\n", "the size is written WxH"},
        {"seed 1 2\n", "'2' is one word too many"},
        {"at 0 key-up F F\n", "'F' is one word too many"},
        {"at 0 name\n", "the name is missing"},
        {"at 0 jump\n", "no action 'jump'"},
    };
    for (const Case& c : cases) {
        std::istringstream in(c.text);
        try {
            ReadReplay(in);
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
                << c.text << " gave: " << e.what();
        }
    }
}

// The message of a failed replay shows the first line where the outputs part, numbered as in
// the file, with both texts, or which side ended first.
TEST(RecordedGames, TheFirstDifferingLineIsShown) {
    using Lines = std::vector<std::string>;
    struct Case {
        Lines expected;
        Lines actual;
        const char* message; // empty: no difference
    };
    const Case cases[] = {
        {{"a", "b"}, {"a", "b"}, ""},
        {{"a", "b", "c"}, {"a", "x", "y"}, "line 21 expected: b\n        the game gave: x"},
        {{"a", "b"}, {"a"}, "line 21 expected: b\n        the game gave no more lines"},
        {{"a"}, {"a", "z"}, "line 21: the expected output ended, the game gave: z"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DescribeFirstDifference(c.expected, c.actual, 20), c.message);
}

} // namespace
