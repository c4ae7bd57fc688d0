// radozu-sim: plays games of radozu without a screen and reports them.
//
//   radozu-sim [--games N] [--seed S] [--player obey|idle|human] [--reaction MS] [--errors P]
//              [--limit N] [--arrows] [--name TEXT] [--trace] [--size WxH]
//              [--snapshot FILE [--snapshot-at N]] [--record FILE [--digest N]... [--comment TEXT]...]
//   radozu-sim --replay FILE [--update]
//
// It runs in the current directory, which must hold KELDOVAR.DIB; KELDOVAR.dat there is read
// (made when missing) and rewritten after every ranked game, as the game itself does.

#include "framework/Cp932.h"
#include "tools/radozu-sim/GameSimulator.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr const char kUsage[] =
    "usage: radozu-sim [options]\n"
    "  --games N          games to play one after another (default 1)\n"
    "  --seed S           the tick count the random source is seeded with (default 1)\n"
    "  --player KIND      obey (default), idle or human\n"
    "  --reaction MS      the human player's reaction time in milliseconds (default 400)\n"
    "  --errors P         the human player's chance of a wrong flag per command (default 0.02)\n"
    "  --limit N          the player misses the deadline on purpose after N obeyed commands\n"
    "                     (default 100 for the obeying player, none for the others)\n"
    "  --arrows           the arrow hint on from the start\n"
    "  --name TEXT        the name typed when a game makes the high-score table (UTF-8);\n"
    "                     without it the player presses the anonymous button\n"
    "  --trace            one line per command: game, command, deadline in ticks, score after\n"
    "                     it, command text (tab-separated)\n"
    "  --size WxH         the play view's client size in pixels (default 250x333)\n"
    "  --snapshot FILE    writes the view as a PNG after the paint that shows the first\n"
    "                     command of the first game\n"
    "  --snapshot-at N    ...after the paint that shows the run's command N instead\n"
    "  --record FILE      also writes the games as a recording (the player's input with its\n"
    "                     times, and what the program did), played again in a fresh folder\n"
    "  --digest N         the recording digests the paint that shows the run's command N\n"
    "                     (may be given again; default 1)\n"
    "  --comment TEXT     a line at the top of the recording (may be given again)\n"
    "  --replay FILE      plays a recording's input in a fresh folder and compares what the\n"
    "                     program does with the recording; prints the first differing line\n"
    "  --update           with --replay: writes what the program did into FILE instead\n"
    "Prints one summary line: games, commands (every command whose deadline came), best and\n"
    "mean score, simulated seconds and commands per second of real time.\n"
    "Recordings and replays use KELDOVAR.DIB of the current directory and no table.\n";

// Ends the process with code 2, for a wrong command line or a file that cannot be opened or
// written; runs that fail return 1. std::exit does not unwind the stack, so a Fail inside a try
// block never reaches its catch.
[[noreturn]] void Fail(const std::string& message) {
    std::fprintf(stderr, "radozu-sim: %s\n%s", message.c_str(), kUsage);
    std::exit(2);
}

long long ParseInteger(const std::string& option, const std::string& value, long long min,
                       long long max) {
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so an old value has to go
    // first.
    errno = 0;
    const long long v = std::strtoll(value.c_str(), &end, 10);
    // The end pointer stops at the first character not used: "12x" leaves it at the x and is
    // refused. An empty text leaves it at the closing null, just as a whole number does, so that
    // case is tested by itself.
    if (value.empty() || *end != '\0' || errno != 0 || v < min || v > max)
        Fail(option + " needs a whole number from " + std::to_string(min) + " to " +
             std::to_string(max) + ", not \"" + value + "\"");
    return v;
}

double ParseProbability(const std::string& option, const std::string& value) {
    char* end = nullptr;
    const double v = std::strtod(value.c_str(), &end);
    // Written as a negated range test so that "nan", which strtod accepts, is refused too: its
    // comparisons are false.
    if (value.empty() || *end != '\0' || !(v >= 0.0 && v <= 1.0))
        Fail(option + " needs a probability from 0 to 1, not \"" + value + "\"");
    return v;
}

// "WxH", each side from 0 to 16384 pixels.
void ParseSize(const std::string& option, const std::string& value, SimOptions& options) {
    // For "800x1066" the x is at 3, giving "800" and "1066". A missing side or a second x is left
    // to ParseInteger, which refuses "" and "10x6".
    const std::size_t x = value.find('x');
    if (x == std::string::npos)
        Fail(option + " needs a size written WxH, such as 800x1066, not \"" + value + "\"");
    options.viewWidth = int(ParseInteger(option + " (width)", value.substr(0, x), 0, 16384));
    options.viewHeight = int(ParseInteger(option + " (height)", value.substr(x + 1), 0, 16384));
}

} // namespace

// --replay FILE [--update]: the recording played again, and compared or rewritten.
int Replay(const std::string& path, bool update) {
    // The result is the exit code: 0 when the output agrees or was rewritten, 1 when it differs or
    // when reading or playing the recording throws.
    try {
        std::ifstream in(path);
        if (!in)
            Fail("cannot read " + path);
        const ReplayFile file = ReadReplay(in);
        const std::vector<std::string> output = PlayReplay(file.input, "KELDOVAR.DIB");
        if (update) {
            // Opening the file empties it, so this waits until the replay has finished; a
            // recording that cannot be read or played keeps its old contents.
            std::ofstream out(path, std::ios::trunc);
            WriteReplay(out, file.input, output);
            if (!out.good())
                Fail("cannot write " + path);
            std::printf("radozu-sim: %s: %zu lines of output written\n", path.c_str(), output.size());
            return 0;
        }
        // expectedLine makes the reported number a line of the recording file instead of a
        // position in the expected output.
        const std::string difference = DescribeFirstDifference(file.expected, output, file.expectedLine);
        if (!difference.empty()) {
            std::fprintf(stderr, "radozu-sim: %s differs from its recording, %s\n", path.c_str(),
                         difference.c_str());
            return 1;
        }
        std::printf("radozu-sim: %s replays as recorded (%zu lines)\n", path.c_str(), output.size());
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "radozu-sim: %s: %s\n", path.c_str(), e.what());
        return 1;
    }
}

// --record FILE: the games just played as a recording, played again in a fresh folder for its
// output; the replay must give as many commands as the games had.
int WriteRecording(const std::string& path, const SimOptions& options, ReplayInput input,
                   std::vector<ReplayAction> actions, const SimSummary& summary) {
    // The input arrives with the comments and digests from the command line and gets the rest
    // here. The seed must be the one the games used, or the replay would draw other commands. The
    // name and the arrow hint need no field, as Start recorded them as actions.
    input.seed = options.seed;
    input.width = options.viewWidth;
    input.height = options.viewHeight;
    input.actions = std::move(actions);
    if (input.digests.empty())
        input.digests.push_back(1);
    try {
        // The games ran in the current directory, perhaps with a high-score table there, while a
        // replay starts without one. The expected output is therefore taken from a replay, which
        // is what --replay will compare with.
        const std::vector<std::string> output = PlayReplay(input, "KELDOVAR.DIB");
        // rfind from position 0 can match at the start only, so lines that merely contain "command
        // " are not counted.
        const long long commands = std::count_if(output.begin(), output.end(), [](const std::string& line) {
            return line.rfind("command ", 0) == 0;
        });
        // Both counts include the failed commands. When they differ, the file has not been opened
        // yet, and an existing one stays as it was.
        if (commands != summary.commands) {
            std::fprintf(stderr, "radozu-sim: the recording replays %lld commands, the games had %lld\n",
                         commands, summary.commands);
            return 1;
        }
        std::ofstream out(path, std::ios::trunc);
        WriteReplay(out, input, output);
        if (!out.good())
            Fail("cannot write " + path);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "radozu-sim: %s: %s\n", path.c_str(), e.what());
        return 1;
    }
}

// Reads the options, checks how they fit together, plays the games and reports; the result is the
// exit code. Checks between options wait until the loop is over, so the options may come in any
// order.
int RunSimulator(int argc, char** argv) {
    SimOptions options;
    bool snapshotAtGiven = false;
    std::optional<std::string> record, replay;
    bool update = false;
    ReplayInput recordInput;
    std::vector<ReplayAction> recorded;
    for (int i = 1; i < argc; ++i) {
        std::string option = argv[i];
        std::string value;
        bool hasValue = false;
        // "--games=5" is split at its first '=' into "--games" and "5". A later '=' stays in the
        // value, and "--name=" gives an empty name.
        if (auto eq = option.find('='); option.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = option.substr(eq + 1);
            option.resize(eq);
            hasValue = true;
        }
        // Takes the part after '=' or else moves i on to the following argument, whatever that
        // begins with. Without that step the loop would read the value as an option. It is called
        // once per option that needs a value.
        auto next = [&]() -> std::string {
            if (hasValue)
                return value;
            if (i + 1 >= argc)
                Fail(option + " needs a value");
            return argv[++i];
        };
        if (option == "--games") {
            options.games = int(ParseInteger(option, next(), 0, 100000000));
        } else if (option == "--seed") {
            options.seed = DWORD(ParseInteger(option, next(), 0, 0xFFFFFFFFll));
        } else if (option == "--player") {
            const std::string kind = next();
            if (kind == "obey")
                options.player = SimPlayer::Obey;
            else if (kind == "idle")
                options.player = SimPlayer::Idle;
            else if (kind == "human")
                options.player = SimPlayer::Human;
            else
                Fail("--player is obey, idle or human, not \"" + kind + "\"");
        } else if (option == "--reaction") {
            options.reactionMs = DWORD(ParseInteger(option, next(), 0, 60000));
        } else if (option == "--errors") {
            options.errors = ParseProbability(option, next());
        } else if (option == "--limit") {
            options.limit = ParseInteger(option, next(), 0, 2000000000);
        } else if (option == "--arrows" && !hasValue) {
            // A switch takes no value: "--arrows=1" fails the test above and ends as an unknown
            // option.
            options.arrows = true;
        } else if (option == "--name") {
            options.name = Utf8ToCp932(next());
        } else if (option == "--trace" && !hasValue) {
            options.trace = true;
        } else if (option == "--size") {
            ParseSize(option, next(), options);
        } else if (option == "--snapshot") {
            options.snapshot = next();
        } else if (option == "--snapshot-at") {
            options.snapshotAt = ParseInteger(option, next(), 1, 2000000000);
            // Needed because the default is 1 too, so the number alone does not show whether the
            // option was given.
            snapshotAtGiven = true;
        } else if (option == "--record") {
            record = next();
        } else if (option == "--digest") {
            recordInput.digests.push_back(ParseInteger(option, next(), 1, 2000000000));
        } else if (option == "--comment") {
            // The '#' makes the text a comment line of the recording format.
            recordInput.comments.push_back("# " + next());
        } else if (option == "--replay") {
            replay = next();
        } else if (option == "--update" && !hasValue) {
            update = true;
        } else if (option == "--help" || option == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else {
            Fail("unknown option \"" + option + "\"");
        }
    }
    // A replay takes its seed, size and inputs from the recording, so it returns before the checks
    // that concern newly played games.
    if (replay)
        return Replay(*replay, update);
    if (update)
        Fail("--update needs --replay FILE");
    if (!record && (!recordInput.digests.empty() || !recordInput.comments.empty()))
        Fail("--digest and --comment need --record FILE");
    // The simulator gets a copy of the options but shares this list through the pointer. It must
    // be set before that copy is made, and the list must live until the games are over.
    if (record)
        options.recording = &recorded;
    if (snapshotAtGiven && !options.snapshot)
        Fail("--snapshot-at needs --snapshot FILE");
    // --size allows sides of 0, and such a view has no pixels for a picture.
    if (options.snapshot && (options.viewWidth == 0 || options.viewHeight == 0))
        Fail("--snapshot needs a view of at least 1x1 pixels");
    // The limit is an optional so that a given 0, which misses the first command, is not taken for
    // no limit.
    if (options.player == SimPlayer::Obey && !options.limit)
        options.limit = 100; // the obeying player would otherwise play to the score cap

    // The program makes an empty table before it looks at the sheet, as the game does at its
    // first start; a tool started in the wrong folder must leave nothing behind there.
    if (!std::ifstream("KELDOVAR.DIB", std::ios::binary)) {
        std::fprintf(stderr,
                     "radozu-sim: no sprite sheet KELDOVAR.DIB can be read in the current "
                     "directory (%s); start it in a folder that holds one\n",
                     std::filesystem::current_path().string().c_str());
        return 1;
    }
    SimSummary summary;
    std::string error;
    GameSimulator simulator(options);
    if (!simulator.Run(std::cout, summary, error)) {
        std::fprintf(stderr, "radozu-sim: the game did not start: %s\n", error.c_str());
        return 1;
    }
    // Printed before the checks that follow, so the summary is there even when the exit code is 1.
    std::cout << FormatSimSummary(summary) << std::endl;
    // One failure prints the box's text alone; three print the last text and " (3 saves failed)".
    if (summary.failedSaves > 0) {
        // The program showed its failure box (and went on, as it does); a tool run must not
        // look like a success when the scores it played for were not kept.
        std::fprintf(stderr, "radozu-sim: %s%s\n", summary.lastFailure.c_str(),
                     summary.failedSaves > 1
                         ? (" (" + std::to_string(summary.failedSaves) + " saves failed)").c_str()
                         : "");
        return 1;
    }
    if (options.snapshot && !simulator.GetSnapshotResult(error)) {
        std::fprintf(stderr, "radozu-sim: no snapshot: %s\n", error.c_str());
        return 1;
    }
    // The recording comes last: a failed save or a missing snapshot has already returned, and then
    // none is written.
    if (record)
        return WriteRecording(*record, options, recordInput, recorded, summary);
    return 0;
}

#ifdef _WIN32
// The system keeps the command line in UTF-16; the narrow one would pass through the ANSI code
// page, which loses what it cannot hold (a name in kana under a Western code page). The
// arguments are taken wide and made UTF-8, as they come on every other system.
#include <vector>

int wmain(int argc, wchar_t** argv) {
    std::vector<std::string> args;
    for (int i = 0; i < argc; ++i) {
        std::string arg;
        for (const wchar_t* p = argv[i]; *p != 0; ++p) {
            char32_t c = char32_t(*p);
            // Characters beyond 16 bits come as two halves: D83D DE00 gives 10000 + (3D << 10) +
            // 200 = 1F600 in hex. At the last character p[1] is the closing null, which fails the
            // test, so nothing past the end is read.
            if (c >= 0xD800 && c < 0xDC00 && p[1] >= 0xDC00 && p[1] < 0xE000) {
                c = 0x10000 + ((c - 0xD800) << 10) + (char32_t(p[1]) - 0xDC00);
                // Steps over the second half, which would otherwise be encoded as a character of
                // its own.
                ++p;
            }
            AppendUtf8(arg, c);
        }
        args.push_back(std::move(arg));
    }
    // The pointers are taken once args is complete: growing the vector could move its strings and
    // leave earlier pointers dangling.
    std::vector<char*> pointers;
    for (std::string& arg : args)
        pointers.push_back(arg.data());
    // Keeps the rule that argv[argc] is null.
    pointers.push_back(nullptr);
    return RunSimulator(argc, pointers.data());
}
#else
int main(int argc, char** argv) {
    return RunSimulator(argc, argv);
}
#endif
