/*
 * Checks how a command line is sorted into an action, a folder, the arguments handed on and an
 * error line. Two tables drive most of it: accepted command lines, run as one named test per row,
 * and refused ones, run in a single loop. Both go through Parse, which supplies the program name
 * and a fixed list of toolkit options, so the results don't depend on a real toolkit's options.
 * The last two tests look at the version and usage texts.
 */
#include "app/ProgramOptions.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

// Names stand here without their dashes. The flag tells whether the option takes a value:
// "platform" does, "reverse" doesn't.
constexpr std::array<ToolkitOption, 2> kToolkit{{{"platform", true}, {"reverse", false}}};

// Takes the arguments by value, so putting the program name in front leaves the caller's table row
// unchanged.
ProgramOptions Parse(std::vector<std::string> args) {
    args.insert(args.begin(), "radozu");
    return ParseProgramOptions(args, kToolkit);
}

using Args = std::vector<std::string>;

struct AcceptedCase {
    const char* name;
    Args given;
    ProgramOptions::Action action;
    const char* dir;
    Args passedOn; // after "radozu"
};

// The "--" itself is swallowed: from "--dir d -- --help --bogus" the folder is "d" and only
// "--help" and "--bogus" are passed on, neither of them interpreted. Toolkit options stay in
// passedOn together with their values, while "--dir" and its value are taken out.
const AcceptedCase kAccepted[] = {
    {"nothing", {}, ProgramOptions::Action::Play, "", {}},
    {"help", {"--help"}, ProgramOptions::Action::ShowHelp, "", {}},
    {"version", {"--version"}, ProgramOptions::Action::ShowVersion, "", {}},
    {"first of help and version wins",
     {"--version", "--help"},
     ProgramOptions::Action::ShowVersion,
     "",
     {}},
    {"dir with a separate value", {"--dir", "/tmp/x"}, ProgramOptions::Action::Play, "/tmp/x", {}},
    {"dir with an equals sign", {"--dir=my folder"}, ProgramOptions::Action::Play, "my folder", {}},
    {"classic file name", {"game.doc"}, ProgramOptions::Action::Play, "", {"game.doc"}},
    {"classic one-dash switches",
     {"-Embedding", "-x", "a"},
     ProgramOptions::Action::Play,
     "",
     {"-Embedding", "-x", "a"}},
    {"a lone dash is a name", {"-"}, ProgramOptions::Action::Play, "", {"-"}},
    {"toolkit option with its value",
     {"--platform", "wayland", "f"},
     ProgramOptions::Action::Play,
     "",
     {"--platform", "wayland", "f"}},
    {"toolkit option with equals",
     {"--platform=xcb"},
     ProgramOptions::Action::Play,
     "",
     {"--platform=xcb"}},
    {"toolkit flag", {"--reverse", "f"}, ProgramOptions::Action::Play, "", {"--reverse", "f"}},
    {"after -- everything is classic",
     {"--dir", "d", "--", "--help", "--bogus"},
     ProgramOptions::Action::Play,
     "d",
     {"--help", "--bogus"}},
    {"dir between classic arguments",
     {"a", "--dir", "d", "-p"},
     ProgramOptions::Action::Play,
     "d",
     {"a", "-p"}},
};

class AcceptedTest : public ::testing::TestWithParam<AcceptedCase> {};

TEST_P(AcceptedTest, GivesTheActionTheFolderAndTheClassicRest) {
    const AcceptedCase& c = GetParam();
    const ProgramOptions options = Parse(c.given);
    EXPECT_EQ(options.action, c.action);
    EXPECT_EQ(options.dir, c.dir);
    Args expected = c.passedOn;
    // The parser keeps the program name as the first argument, which the table rows leave out.
    expected.insert(expected.begin(), "radozu");
    EXPECT_EQ(options.args, expected);
    EXPECT_EQ(options.error, "");
}

INSTANTIATE_TEST_SUITE_P(ProgramOptions, AcceptedTest, ::testing::ValuesIn(kAccepted),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, and they must be unique within the suite. "a lone dash is a
                             // name" becomes "a_lone_dash_is_a_name". The cast matters because
                             // isalnum is undefined for negative char values.
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name;
                         });

struct RefusedCase {
    Args given;
    const char* error;
};

// Matching is exact: neither other letter case nor an abbreviation such as "--di" is accepted. An
// unknown option is refused even when "--help" follows it, and the message quotes the argument
// whole, including "=1".
const RefusedCase kRefused[] = {
    {{"--bogus"}, "unknown option '--bogus'"},
    {{"--bogus=1", "--help"}, "unknown option '--bogus=1'"},
    {{"--HELP"}, "unknown option '--HELP'"},
    {{"--di", "x"}, "unknown option '--di'"},
    {{"--dir"}, "option '--dir' needs a folder"},
    {{"--dir="}, "option '--dir' needs a folder, not an empty name"},
    {{"--dir", "a", "--dir", "b"}, "option '--dir' is given twice"},
    {{"--help=yes"}, "option '--help' takes no value"},
};

TEST(ProgramOptions, RefusesWhatIsNotAnOptionOfOursOrTheToolkitsWithOneLine) {
    for (const RefusedCase& c : kRefused) {
        const ProgramOptions options = Parse(c.given);
        EXPECT_EQ(options.action, ProgramOptions::Action::Refuse) << c.error;
        EXPECT_EQ(options.error, c.error);
        EXPECT_EQ(options.error.find('\n'), std::string::npos);
    }
}

TEST(ProgramOptions, VersionNamesTheProgramsVersionAndTheGamesOwn) {
    const std::string text = GetVersionText();
    // A backward search starting at position 0 can match only there, so this means "starts with".
    // The newline in the prefix makes the first line end right after the version.
    EXPECT_EQ(text.rfind(std::string("radozu ") + GetProgramVersion() + "\n", 0), 0u) << text;
    EXPECT_NE(text.find("Ver.1.02"), std::string::npos) << text;
    // An empty version would still pass the prefix check above, as "radozu " and a newline.
    EXPECT_NE(std::string(GetProgramVersion()), "");
}

TEST(ProgramOptions, UsageNamesTheProgramAndEveryOption) {
    const std::string text = GetUsageText("radozu");
    EXPECT_EQ(text.rfind("Usage: radozu ", 0), 0u);
    for (const char* option : {"--dir DIR", "--help", "--version", "XDG_DATA_HOME", "KELDOVAR.DIB"})
        EXPECT_NE(text.find(option), std::string::npos) << option;
}

} // namespace
