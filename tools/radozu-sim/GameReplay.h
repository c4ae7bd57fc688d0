#pragma once
// GameReplay: recorded games. A recording is a text file of two parts. First what the player
// did: the seed (the tick count the program starts with, which seeds its random source), the
// view's client size, which commands' paints to digest, and every input with its virtual time
// in milliseconds. Then, after the line "expected:", what the program did in answer: one line
// per command (its text, its deadline in ticks, the flags at the deadline, the verdict and the
// score), each box and dialog as it opened, a digest of each chosen paint, and at the end the
// high-score file as written. Playing the input on the headless backend gives the output again,
// line for line, on every build that runs the headless tests; a change of behaviour or of a
// pixel shows as the first line that differs. radozu-sim --record and --replay write and check
// such files.
//
// The input part, one item a line ('#' lines are comments, kept at the top):
//   seed N                  the tick count at the start (default 1000)
//   size WxH                the view's client size (default 250x333)
//   digest N                the paint that shows the run's command N (1: the first) is digested
//   run MS                  after the last action, run until the program is idle, at most MS
//   at MS ACTION            ACTION at virtual time MS, one of:
//     command new|rules|scores|arrows-on|arrows-off   a menu command of the frame
//     key-down F|J  key-up F|J                         a key of the play view
//     mouse-down left|right  mouse-up left|right  double-click left
//     hold-next-box MS        the next box opened stays open MS (others close at once)
//     name TEXT               the name dialogs from now on get TEXT (UTF-8) typed and OK
//     anonymous               the name dialogs from now on are cancelled (the default)

#include "framework/Types.h"

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

struct ReplayAction {
    enum class Kind { Command, KeyDown, KeyUp, MouseDown, MouseUp, DoubleClick, HoldNextBox, Name, Anonymous };
    std::uint64_t at = 0;
    Kind kind = Kind::Command;
    UINT value = 0;   // the command id, the virtual key, the button (0 left, 1 right), or the ms
    std::string text; // Name: in UTF-8
};

struct ReplayInput {
    std::vector<std::string> comments; // the file's leading '#' lines, as written
    DWORD seed = 1000;
    int width = 250;
    int height = 333;
    std::vector<long long> digests; // the run's commands whose first paint is digested
    std::uint64_t runMs = 600000;
    std::vector<ReplayAction> actions; // in the order of their times
};

struct ReplayFile {
    ReplayInput input;
    std::vector<std::string> expected; // the lines after "expected:"
    int expectedLine = 0;              // the file's line number of the first of them
};

// Reads a recording. Throws std::runtime_error naming the line for anything it does not know.
ReplayFile ReadReplay(std::istream& in);
// Writes a recording: the comments, the input, "expected:" and the output lines.
void WriteReplay(std::ostream& out, const ReplayInput& input, const std::vector<std::string>& output);
// An action as its input line says it ("at 1200 key-down F").
std::string FormatReplayAction(const ReplayAction& action);

// Plays the input on the whole program in a new temporary folder that holds a copy of the sprite
// sheet `sheet` and no high-score file, and returns the output lines; the folder is removed
// afterwards and the current directory restored. Throws std::runtime_error when the folder
// cannot be made or the program does not start.
std::vector<std::string> PlayReplay(const ReplayInput& input, const std::filesystem::path& sheet);

// Where the two outputs part, the line numbered as in the file whose expected output starts at
// line firstLine: that line and what the game gave instead (or that one side ended); empty when
// they agree.
std::string DescribeFirstDifference(const std::vector<std::string>& expected,
                                    const std::vector<std::string>& actual, int firstLine = 1);
