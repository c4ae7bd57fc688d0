#pragma once
// ProgramOptions: the program's own command-line options, read by each backend's main before
// anything needs a window system, so that --help and --version work without a display.
//
//   --help, --version   print to standard output; the program ends with 0
//   --dir DIR           the folder the game plays in (also --dir=DIR)
//   --                  ends the options: the rest is the classic command line as it stands
//
// Everything else is the classic command line and passes through unchanged: a file name
// (opened as the empty document) and switches with one dash, which the framework ignores. An
// option with two dashes that is neither ours nor one of the window toolkit's (passed in by the
// backend, since Qt, for one, takes "--platform" as well as "-platform") is refused, so that a
// mistyped option is said at once instead of becoming a document name.

#include <span>
#include <string>
#include <vector>

// An option of the backend's window toolkit, which passes through with its value.
struct ToolkitOption {
    const char* name; // without dashes: "platform"
    bool takesValue;
};

struct ProgramOptions {
    enum class Action { Play, ShowHelp, ShowVersion, Refuse };
    Action action = Action::Play;
    // The folder named by --dir; empty when none was given.
    std::string dir;
    // The command line without the program's own options (args[0] first).
    std::vector<std::string> args;
    // Why the command line was refused (one line, no program name).
    std::string error;
};

ProgramOptions ParseProgramOptions(std::span<const std::string> args,
                                   std::span<const ToolkitOption> toolkitOptions = {});

// The text of --help (UTF-8), program the name the program was started by.
std::string GetUsageText(const std::string& program);
// The text of --version (UTF-8): the program's version and the game's own, "Ver.1.02".
std::string GetVersionText();
// The program's version alone ("1.2.0").
const char* GetProgramVersion();
