/*
 * Splits the command line into the program's own options and the arguments passed on, and supplies
 * the help and version texts. ParseProgramOptions walks the arguments once from left to right,
 * sorting each into an action, the folder or result.args. The first mistake ends the walk with a
 * Refuse result. Nothing is printed or carried out here; the caller acts on the action returned.
 */
#include "app/ProgramOptions.h"

#if !defined(RADOZU_VERSION) || !defined(RADOZU_RELEASE_DATE) || !defined(RADOZU_RELEASE_YEAR)
#error "the build defines RADOZU_VERSION, RADOZU_RELEASE_DATE and RADOZU_RELEASE_YEAR, the release's"
#endif

namespace {

// Compares the name without dashes or value, and writes takesValue only on a match, so the caller
// must initialise it.
bool IsToolkitOption(const std::string& name, std::span<const ToolkitOption> toolkitOptions,
                     bool& takesValue) {
    for (const ToolkitOption& option : toolkitOptions) {
        if (name == option.name) {
            takesValue = option.takesValue;
            return true;
        }
    }
    return false;
}

// Starts from fresh options, so a refusal carries no folder or arguments gathered before the
// mistake.
ProgramOptions Refuse(std::string error) {
    ProgramOptions refused;
    refused.action = ProgramOptions::Action::Refuse;
    refused.error = std::move(error);
    return refused;
}

} // namespace

ProgramOptions ParseProgramOptions(std::span<const std::string> args,
                                   std::span<const ToolkitOption> toolkitOptions) {
    ProgramOptions result;
    // The program name is kept unparsed in front, and the loop starts at 1; an empty args gives an
    // empty result that plays.
    if (!args.empty())
        result.args.push_back(args[0]);
    bool dirGiven = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--") {
            // The "--" itself is dropped and the rest is copied unread: "radozu -- --dir" passes
            // on "radozu --dir".
            result.args.insert(result.args.end(), args.begin() + std::ptrdiff_t(i) + 1, args.end());
            break;
        }
        // File names, switches with one dash and empty arguments all lack the "--" prefix and go
        // through here.
        if (arg.rfind("--", 0) != 0) {
            result.args.push_back(arg);
            continue;
        }
        // Only the first '=' separates, so "--dir=a=b" has the name "dir" and the value "a=b".
        const std::size_t equals = arg.find('=');
        const std::string name =
            arg.substr(2, equals == std::string::npos ? std::string::npos : equals - 2);
        const bool inlineValue = equals != std::string::npos;
        // The walk goes on after --help, so a mistake further along still refuses the whole line.
        if (name == "help" && !inlineValue) {
            // The first of --help and --version wins, as with most programs.
            if (result.action == ProgramOptions::Action::Play)
                result.action = ProgramOptions::Action::ShowHelp;
        } else if (name == "version" && !inlineValue) {
            if (result.action == ProgramOptions::Action::Play)
                result.action = ProgramOptions::Action::ShowVersion;
        } else if (name == "dir") {
            std::string value;
            if (inlineValue) {
                value = arg.substr(equals + 1);
            } else if (i + 1 < args.size()) {
                // The next argument is taken whatever it looks like: "--dir --help" names a folder
                // called "--help". Advancing i keeps it from being read again as an option.
                value = args[++i];
            } else {
                return Refuse("option '--dir' needs a folder");
            }
            if (value.empty())
                return Refuse("option '--dir' needs a folder, not an empty name");
            if (dirGiven)
                return Refuse("option '--dir' is given twice");
            result.dir = value;
            dirGiven = true;
        } else if (bool takesValue = false; IsToolkitOption(name, toolkitOptions, takesValue)) {
            // Passed on with its dashes and any inline value. A separate value must move along
            // with it, or the loop would read it as a file name or an option; if it is missing at
            // the end, the option goes on alone.
            result.args.push_back(arg);
            if (takesValue && !inlineValue && i + 1 < args.size())
                result.args.push_back(args[++i]);
        } else if ((name == "help" || name == "version") && inlineValue) {
            // Reached only when the toolkit has no option of that name, since its list is tested
            // first.
            return Refuse("option '--" + name + "' takes no value");
        } else {
            return Refuse("unknown option '" + arg + "'");
        }
    }
    return result;
}

// The file names are written out in this text, so a change to kSpriteSheetName has to be repeated
// here.
std::string GetUsageText(const std::string& program) {
    return "Usage: " + program +
           " [--dir DIR] [FILE]\n"
           "       " +
           program +
           " --help | --version\n"
           "The flag-raising reaction game: hold the red flag up with the left mouse button or F,\n"
           "the white flag with the right mouse button or J, as the commands ask.\n"
           "\n"
           "  --dir DIR    play in DIR (made when missing; the installed sprite sheet is copied\n"
           "               in when DIR holds none)\n"
           "  --help       show this help and end\n"
           "  --version    show the version and end\n"
           "\n"
           "Without --dir the game plays in the current directory when it holds KELDOVAR.DIB,\n"
           "otherwise in $XDG_DATA_HOME/radozu (by default ~/.local/share/radozu), made on the\n"
           "first start with the installed sprite sheet. The high-score table KELDOVAR.dat\n"
           "lives in the same folder. FILE is opened as the (empty) document, which changes\n"
           "nothing in the game; switches with one dash are ignored.\n";
}

std::string GetVersionText() {
    // The macros must expand to string literals, because the pieces are joined by the compiler.
    // The space before "Ver" also ends the last hex escape, which would otherwise take in any hex
    // digit that followed.
    return "radozu " RADOZU_VERSION "\n"
           // とぶれるの旗上げゲーム, the game's own title and version
           "\xe3\x81\xa8\xe3\x81\xb6\xe3\x82\x8c\xe3\x82\x8b\xe3\x81\xae\xe6\x97\x97\xe4\xb8\x8a"
           "\xe3\x81\x92\xe3\x82\xb2\xe3\x83\xbc\xe3\x83\xa0 Ver.1.02\n"
           "Released " RADOZU_RELEASE_DATE ". Copyright (c) " RADOZU_RELEASE_YEAR
           " the radozu developers. MIT License: see the LICENSE file.\n";
}

// Points to a string literal, valid for the whole run and not to be freed.
const char* GetProgramVersion() {
    return RADOZU_VERSION;
}
