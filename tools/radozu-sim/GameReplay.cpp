/*
 * Reads a recording of timed input, plays it into the game on a headless backend and turns what
 * the game did into lines of text that can be compared with the recorded ones. ReadReplay and
 * ParseAction build the input, and PlayReplay runs it through a ReplayRun inside a temporary
 * folder that is the current directory meanwhile. The run applies the actions in time order and
 * notes changes after each action, at paints of the view and whenever a box or dialog opens.
 * WriteReplay puts input and output back into the same text form, and DescribeFirstDifference
 * finds where two outputs part. Malformed recordings and failed starts are reported as exceptions.
 */
#include "tools/radozu-sim/GameReplay.h"

#include "app/AppResources.h"
#include "app/CTobrell01App.h"
#include "framework/Cp932.h"
#include "framework/Ids.h"
#include "game/CTobrell01View.h"
#include "game/CommandTable.h"
#include "game/ResourceIds.h"
#include "platform/headless/HeadlessBackend.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace {

// The upper-case ASCII codes of the letters, which are also their Windows virtual-key codes.
constexpr UINT kKeyF = 70;
constexpr UINT kKeyJ = 74;

struct NamedCommand {
    const char* name;
    UINT id;
};
// Read in both directions: ParseAction turns the name into the id and CommandName the id into the
// name, so one entry serves reading and writing. Names must be unique, since the first match wins.
constexpr NamedCommand kCommands[] = {
    {"new", ID_FILE_NEW},           {"rules", ID_HOWTOPLAY},         {"scores", ID_HIGHSCORE},
    {"arrows-on", ID_ARROW_SHOW},   {"arrows-off", ID_ARROW_HIDE},
};

struct NamedKind {
    const char* name;
    ReplayAction::Kind kind;
};
// Every action kind needs an entry here. Without one ParseAction could not read the kind, and
// KindName would write it as "?", which ParseAction refuses.
constexpr NamedKind kKinds[] = {
    {"command", ReplayAction::Kind::Command},       {"key-down", ReplayAction::Kind::KeyDown},
    {"key-up", ReplayAction::Kind::KeyUp},          {"mouse-down", ReplayAction::Kind::MouseDown},
    {"mouse-up", ReplayAction::Kind::MouseUp},      {"double-click", ReplayAction::Kind::DoubleClick},
    {"hold-next-box", ReplayAction::Kind::HoldNextBox}, {"name", ReplayAction::Kind::Name},
    {"anonymous", ReplayAction::Kind::Anonymous},
};

const char* KindName(ReplayAction::Kind kind) {
    for (const NamedKind& k : kKinds)
        if (k.kind == kind)
            return k.name;
    return "?";
}

// Being marked as never returning lets ParseKey and ParseButton end in a call to it without a
// return value. The message carries the line number and the whole line, so callers add only the
// reason.
[[noreturn]] void Refuse(int line, const std::string& text, const std::string& why) {
    throw std::runtime_error("line " + std::to_string(line) + " (" + text + "): " + why);
}

std::uint64_t ParseNumber(int line, const std::string& text, const std::string& word,
                          std::uint64_t max) {
    // Accepting digits alone rules out signs and blanks, which stoull would take. The limit of 19
    // digits keeps stoull from overflowing, as the largest such number is below 2^64. A word
    // missing from the line arrives here empty and is refused too.
    if (word.empty() || word.find_first_not_of("0123456789") != std::string::npos ||
        word.size() > 19)
        Refuse(line, text, "'" + word + "' is not a whole number");
    const std::uint64_t v = std::stoull(word);
    if (v > max)
        Refuse(line, text, word + " is more than " + std::to_string(max));
    return v;
}

UINT ParseKey(int line, const std::string& text, const std::string& word) {
    if (word == "F")
        return kKeyF;
    if (word == "J")
        return kKeyJ;
    Refuse(line, text, "the key is F or J, not '" + word + "'");
}

// Apply and FormatReplayAction rely on these numbers: 0 is left, anything else is right.
UINT ParseButton(int line, const std::string& text, const std::string& word) {
    if (word == "left")
        return 0;
    if (word == "right")
        return 1;
    Refuse(line, text, "the button is left or right, not '" + word + "'");
}

// The rest of the line after the first `words` words and the single spaces after them.
std::string RestOfLine(const std::string& text, int words) {
    // Steps past one space per word. For "at 500 name A  B" and three words, at moves to 3, 7 and
    // 12, and the result is "A  B" with both inner spaces kept, which reading word by word would
    // lose. If the line ends first the result is empty, which ParseAction takes as a missing name.
    std::size_t at = 0;
    for (int i = 0; i < words; ++i) {
        at = text.find(' ', at);
        if (at == std::string::npos)
            return std::string();
        ++at;
    }
    return text.substr(at);
}

// The caller has already taken the keyword "at" from words, so the first word read here is the
// time. A missing argument leaves arg empty, and the lookup or parser for that kind then refuses
// it with its own message.
ReplayAction ParseAction(int line, const std::string& text, std::istringstream& words) {
    std::string at, kind, arg;
    words >> at >> kind;
    ReplayAction action;
    action.at = ParseNumber(line, text, at, std::uint64_t(1) << 48);
    const auto known = std::find_if(std::begin(kKinds), std::end(kKinds),
                                    [&](const NamedKind& k) { return kind == k.name; });
    if (known == std::end(kKinds))
        Refuse(line, text, "no action '" + kind + "'");
    action.kind = known->kind;
    switch (action.kind) {
    case ReplayAction::Kind::Command: {
        words >> arg;
        const auto command = std::find_if(std::begin(kCommands), std::end(kCommands),
                                          [&](const NamedCommand& c) { return arg == c.name; });
        if (command == std::end(kCommands))
            Refuse(line, text, "no command '" + arg + "'");
        action.value = command->id;
        break;
    }
    case ReplayAction::Kind::KeyDown:
    case ReplayAction::Kind::KeyUp:
        words >> arg;
        action.value = ParseKey(line, text, arg);
        break;
    case ReplayAction::Kind::MouseDown:
    case ReplayAction::Kind::MouseUp:
    case ReplayAction::Kind::DoubleClick:
        words >> arg;
        action.value = ParseButton(line, text, arg);
        break;
    case ReplayAction::Kind::HoldNextBox:
        words >> arg;
        // A hold is limited to 24 hours in milliseconds.
        action.value = UINT(ParseNumber(line, text, arg, 24u * 3600u * 1000u));
        break;
    case ReplayAction::Kind::Name:
        action.text = RestOfLine(text, 3);
        if (action.text.empty())
            Refuse(line, text, "the name is missing");
        return action; // the name is the rest of the line, spaces and all
    case ReplayAction::Kind::Anonymous:
        break;
    }
    // Kinds that leave the switch by break must have used up the line by now; for an anonymous
    // action this is the first look at what follows the kind.
    if (words >> arg)
        Refuse(line, text, "'" + arg + "' is one word too many");
    return action;
}

// An id that is not in the table comes out as its number.
std::string CommandName(UINT id) {
    for (const NamedCommand& c : kCommands)
        if (c.id == id)
            return c.name;
    return std::to_string(id);
}

// A text of the program in UTF-8 within double quotes, its line breaks as \n.
std::string Quoted(std::string_view cp932) {
    std::string out = "\"";
    // Escaping is done after the conversion on purpose. In code page 932 the second byte of a
    // character can have the value of a backslash, while in UTF-8 such a byte is only ever the
    // character itself, so no character is torn apart.
    for (char c : Cp932ToUtf8(cp932)) {
        if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if (c == '"' || c == '\\')
            out += {'\\', c};
        else
            out += c;
    }
    return out + "\"";
}

std::string Hex(const std::vector<char>& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (char c : bytes) {
        // A plain char may be negative, and its shifted value would then index before the digits.
        // As unsigned, the byte 0xA5 gives "a5".
        const auto b = static_cast<unsigned char>(c);
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

// FNV-1a over the surface's pixels, each 0xFFRRGGBB word taken low byte first, row by row.
std::string DigestOf(const Surface& surface) {
    std::uint64_t h = 14695981039346656037ull;
    for (int y = 0; y < surface.Height(); ++y) {
        const std::uint32_t* row = surface.Row(y);
        for (int x = 0; x < surface.Width(); ++x)
            for (int shift = 0; shift < 32; shift += 8) {
                // Shifting the word, rather than reading its memory, makes the digest independent
                // of the host's byte order: 0xFF102030 is taken as 30, 20, 10, FF.
                h ^= (row[x] >> shift) & 0xFFu;
                h *= 1099511628211ull;
            }
    }
    // Sixteen hex digits, zero-padded, and the terminator.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
    return text;
}

// A new folder in the system's temporary folder, made the current directory for as long as the
// object lives; the folder goes with it.
class TemporaryPlace {
public:
    explicit TemporaryPlace(const std::filesystem::path& sheet) : m_previous(std::filesystem::current_path()) {
        std::random_device device;
        // The clock is mixed in because the standard allows random_device to give the same numbers
        // on every run.
        std::mt19937_64 random(device() ^ std::uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()));
        const std::filesystem::path base = std::filesystem::temp_directory_path();
        for (int attempt = 0; attempt < 100 && m_folder.empty(); ++attempt) {
            std::filesystem::path folder = base / ("radozu-replay-" + std::to_string(random() % 1000000000000ull));
            std::error_code error;
            // create_directory returns true only if it made the folder, so a name already in use
            // leads to another attempt instead of sharing a folder that the destructor would later
            // delete.
            if (std::filesystem::create_directory(folder, error))
                m_folder = folder;
        }
        if (m_folder.empty())
            throw std::runtime_error("cannot make a temporary folder in " + base.string());
        std::error_code error;
        std::filesystem::copy_file(sheet, m_folder / "KELDOVAR.DIB", error);
        if (error) {
            // The destructor does not run for an object whose constructor throws, so the folder
            // has to be removed here.
            std::filesystem::remove_all(m_folder, error);
            throw std::runtime_error("cannot copy the sprite sheet " + sheet.string());
        }
        std::filesystem::current_path(m_folder);
    }
    // The old directory is restored first, because some systems, Windows among them, refuse to
    // delete a folder that is some process's current directory. The error_code forms keep
    // exceptions from leaving the destructor.
    ~TemporaryPlace() {
        std::error_code ignored;
        std::filesystem::current_path(m_previous, ignored);
        std::filesystem::remove_all(m_folder, ignored);
    }
    // A copy would restore the directory and delete the folder a second time.
    TemporaryPlace(const TemporaryPlace&) = delete;
    TemporaryPlace& operator=(const TemporaryPlace&) = delete;

private:
    std::filesystem::path m_previous;
    std::filesystem::path m_folder;
};

// One playing of a recording's input, and what the program did, as the output lines.
class ReplayRun {
public:
    // The input is held by reference and must outlive the run. The seed goes to the backend, so a
    // replay starts from the recorded one.
    explicit ReplayRun(const ReplayInput& input) : m_input(input), m_backend(input.seed) {}

    // Meant to be called once per object, since the output, the counters and the started program
    // all stay in the members.
    std::vector<std::string> Play() {
        m_backend.SetDefaultViewSize(m_input.width, m_input.height);
        // The observer is set before Start, while m_view is still null; paints are passed over
        // until the view has been looked up below.
        m_backend.SetPaintObserver([this](WindowId id) {
            if (m_view != nullptr && id == m_view->m_hWnd)
                ObservePaint();
        });
        m_backend.SetBoxResponder([this](const HeadlessBackend::BoxRecord& box) { return AnswerBox(box); });
        m_backend.SetDialogResponder([this](const DialogTemplate& tmpl) { return AnswerDialog(tmpl); });
        if (!m_app.Start(m_backend, GetAppResources(), {"radozu"}))
            throw std::runtime_error(m_backend.Boxes().empty()
                                         ? std::string("the program did not start")
                                         : "the program did not start: " +
                                               Cp932ToUtf8(m_backend.Boxes().back().text.View()));
        m_view = dynamic_cast<CTobrell01View*>(m_backend.GetWnd(m_backend.FindWindow(WindowKind::View)));
        if (m_view == nullptr)
            throw std::runtime_error("the program has no play view");
        // Lets the view's pending painting finish before the first action is applied.
        m_backend.RunUntil([&] { return !m_backend.IsInvalid(m_view->m_hWnd); }, 60000);
        for (const ReplayAction& action : m_input.actions) {
            if (m_backend.HasQuit())
                break;
            // Times are points on the backend's clock, not gaps between actions. If the clock has
            // already reached an action's time, the action is applied at once.
            if (action.at > m_backend.Now())
                m_backend.RunFor(DWORD(action.at - m_backend.Now()));
            Apply(action);
            m_backend.RunFor(0);
            // Looking after each action keeps two actions with the same time from merging into one
            // observed change.
            Observe();
        }
        // The length is cut to 32 bits before the conversion; a plain cast would turn 2^32 into 0.
        m_backend.RunUntilIdle(DWORD(std::min<std::uint64_t>(m_input.runMs, 0xFFFFFFFFu)));
        // The last command's verdict has to be written before Finish adds the closing lines.
        Observe();
        Finish();
        return m_output;
    }

private:
    // The last three kinds send nothing to the program. They only set what AnswerBox and
    // AnswerDialog will use later, so they must come before the box or dialog they are meant for.
    void Apply(const ReplayAction& action) {
        using Button = HeadlessBackend::Button;
        const Button button = action.value == 0 ? Button::Left : Button::Right;
        switch (action.kind) {
        case ReplayAction::Kind::Command: m_backend.Command(action.value); break;
        case ReplayAction::Kind::KeyDown: m_backend.KeyDown(action.value); break;
        case ReplayAction::Kind::KeyUp: m_backend.KeyUp(action.value); break;
        case ReplayAction::Kind::MouseDown: m_backend.MouseDown(button); break;
        case ReplayAction::Kind::MouseUp: m_backend.MouseUp(button); break;
        case ReplayAction::Kind::DoubleClick: m_backend.DoubleClick(button); break;
        case ReplayAction::Kind::HoldNextBox: m_nextBoxHold = action.value; break;
        // Converted once here, because the dialog answer and Quoted both expect code page 932.
        case ReplayAction::Kind::Name: m_name = Utf8ToCp932(action.text); break;
        case ReplayAction::Kind::Anonymous: m_name.reset(); break;
        }
    }

    std::string Now() const { return std::to_string(m_backend.Now()); }

    // What the view shows now, against the command last seen on screen: a deadline passed (the
    // score moved on, or the game ended), a game was started over, or a command came.
    void Observe() {
        // Compares the view with the state remembered from the last call and writes a line only
        // when a command has ended, so extra calls do no harm. The ending is handled before the
        // beginning, so one call can do both: with a remembered score of 3 and a view still
        // playing at 4, it writes "obeyed" with score 4, then takes up the next command with 4 as
        // its score.
        const CTobrell01View& v = *m_view;
        const bool playing = v.m_nGameState == GAME_PLAYING;
        if (m_onScreen && (!playing || v.m_nScore != m_shownScore)) {
            // Neither playing nor over means the game was dropped midway. The remembered score is
            // written then and the flags are left out, as the view's own values need no longer
            // belong to that command.
            if (!playing && v.m_nGameState != GAME_OVER)
                EmitCommand("abandoned", m_shownScore, std::nullopt);
            else
                EmitCommand(playing ? "obeyed" : "missed", v.m_nScore, std::pair(v.m_bRedUp, v.m_bWhiteUp));
            m_onScreen = false;
        }
        if (!m_onScreen && playing) {
            // The first look at a running game after one that was not running starts a new game
            // number, and commands count from 1 again.
            if (!m_wasPlaying) {
                ++m_game;
                m_commandInGame = 0;
            }
            ++m_commandInGame;
            ++m_shownTotal;
            m_onScreen = true;
            m_shownCommand = v.m_nCommand;
            m_shownDeadline = v.m_nTicksPerCommand;
            m_shownScore = v.m_nScore;
            // Digests are asked for by the command's number over the whole replay, not within its
            // game. The flag is set anew for each command, so a digest whose command was never
            // painted is dropped.
            m_digestDue = std::find(m_input.digests.begin(), m_input.digests.end(), m_shownTotal) !=
                          m_input.digests.end();
        }
        m_wasPlaying = playing;
    }

    void ObservePaint() {
        // Brings the state up to date first, so that the paint is credited to the command the view
        // now holds.
        Observe();
        if (!m_digestDue || !m_onScreen)
            return;
        // Cleared so that only the first paint seen for a command is digested; later repaints add
        // no line.
        m_digestDue = false;
        const Surface& surface = *m_backend.GetSurface(m_view->m_hWnd);
        m_output.push_back("paint " + std::to_string(m_shownTotal) + " " + std::to_string(surface.Width()) +
                           "x" + std::to_string(surface.Height()) + " arrows " +
                           (m_view->m_bShowArrows ? "on" : "off") + " fnv1a64 " + DigestOf(surface));
    }

    // Describes the command that has just ended from the m_shown fields, because the view may
    // already hold the next one. A line reads, for example: command 1.3 "..." deadline 40 red 1
    // white 0 obeyed score 3 at 5200, where 1.3 is the third command of the first game.
    void EmitCommand(const char* verdict, LONG score, std::optional<std::pair<BOOL, BOOL>> flags) {
        std::string line = "command " + std::to_string(m_game) + "." + std::to_string(m_commandInGame) + " " +
                           Quoted(std::string_view(GetCommandInfo(m_shownCommand).pszText, kCommandTextLength)) + " deadline " +
                           std::to_string(m_shownDeadline);
        if (flags)
            line += " red " + std::to_string(flags->first) + " white " + std::to_string(flags->second);
        line += std::string(" ") + verdict + " score " + std::to_string(score) + " at " + Now();
        m_output.push_back(line);
    }

    HeadlessBackend::BoxAnswer AnswerBox(const HeadlessBackend::BoxRecord& box) {
        // Observing first puts the verdict of the command that led to the box ahead of the box's
        // own line.
        Observe();
        HeadlessBackend::BoxAnswer answer;
        answer.afterMs = m_nextBoxHold;
        // A hold applies to one box only; the next one is answered without delay unless another
        // hold action comes first.
        m_nextBoxHold = 0;
        std::string line = "box " + Now() + " depth " + std::to_string(box.depth) + " " + Quoted(box.text.View());
        if (box.caption.GetLength() > 0)
            line += " caption " + Quoted(box.caption.View());
        if (answer.afterMs > 0)
            line += " held " + std::to_string(answer.afterMs);
        m_output.push_back(line);
        return answer;
    }

    HeadlessBackend::DialogAnswer AnswerDialog(const DialogTemplate& tmpl) {
        Observe();
        HeadlessBackend::DialogAnswer answer;
        std::string line = "dialog " + Now() + " " + std::to_string(tmpl.id);
        // The name is typed only into the name dialog and only while one is set; any other dialog,
        // or an anonymous player, gets Cancel. Unlike a hold, the name is not used up and serves
        // later games too.
        if (tmpl.id == IDD_NAME_ENTRY && m_name) {
            answer.steps.push_back(HeadlessBackend::DialogStep::Type(IDC_NAME_EDIT, m_name->c_str()));
            answer.steps.push_back(HeadlessBackend::DialogStep::Press(IDOK));
            line += " name " + Quoted(*m_name);
        } else {
            answer.steps.push_back(HeadlessBackend::DialogStep::Press(IDCANCEL));
            line += " cancel";
        }
        m_output.push_back(line);
        return answer;
    }

    void Finish() {
        const char* states[] = {"?", "idle", "playing", "over"};
        // The state serves as an index into the names, so anything outside 1 to 3 is mapped to "?"
        // first.
        const LONG s = m_view->m_nGameState;
        m_output.push_back("end " + Now() + " " + (s >= 1 && s <= 3 ? states[s] : states[0]) + " beeps " +
                           std::to_string(m_backend.BeepCount()) + " refused-input " +
                           std::to_string(m_backend.RefusedInputCount()));
        // A relative path, so this must run while the temporary folder is still the current
        // directory. A file that cannot be opened counts as absent; an empty one is reported as
        // "table 0 bytes".
        std::ifstream in("KELDOVAR.dat", std::ios::binary);
        if (!in) {
            m_output.push_back("table absent");
            return;
        }
        const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        m_output.push_back("table " + std::to_string(bytes.size()) + " bytes" + (bytes.empty() ? "" : " " + Hex(bytes)));
    }

    const ReplayInput& m_input;
    HeadlessBackend m_backend;
    CTobrell01App m_app; // ends before the backend it runs on
    CTobrell01View* m_view = nullptr;
    std::vector<std::string> m_output;
    // Set by a hold action and reset to 0 by the box that uses it.
    DWORD m_nextBoxHold = 0;
    // Empty means the player stays anonymous.
    std::optional<std::string> m_name; // code page 932
    // The command on screen, as last seen.
    bool m_onScreen = false;
    // The playing state at the last look, from which Observe recognises the start of a game.
    bool m_wasPlaying = false;
    bool m_digestDue = false;
    int m_game = 0;
    int m_commandInGame = 0;
    // Counts commands across all games and is never reset; the digest numbers refer to it.
    long long m_shownTotal = 0;
    LONG m_shownCommand = 0;
    LONG m_shownDeadline = 0;
    // Observe takes any difference between this and the view's score as the end of the command.
    LONG m_shownScore = 0;
};

} // namespace

ReplayFile ReadReplay(std::istream& in) {
    ReplayFile file;
    ReplayInput& input = file.input;
    bool expected = false;
    std::string text;
    for (int line = 1; std::getline(in, text); ++line) {
        // Lets files with Windows line ends be read on any host.
        if (!text.empty() && text.back() == '\r')
            text.pop_back();
        // After "expected:" each line is kept as it stands, so blank lines and lines starting with
        // # are no longer skipped or taken as comments.
        if (expected) {
            file.expected.push_back(text);
            continue;
        }
        if (text.empty())
            continue;
        if (text[0] == '#') {
            input.comments.push_back(text);
            continue;
        }
        std::istringstream words(text);
        std::string keyword, arg, extra;
        words >> keyword;
        if (keyword == "expected:") {
            expected = true;
            // The number in the file of the first expected line, so that a difference can be
            // reported where it stands.
            file.expectedLine = line + 1;
            continue;
        }
        if (keyword == "at") {
            ReplayAction action = ParseAction(line, text, words);
            // Equal times are allowed and keep their order in the file. Play depends on this
            // order, as it only ever moves the clock forward.
            if (!input.actions.empty() && action.at < input.actions.back().at)
                Refuse(line, text, "the actions go in the order of their times");
            input.actions.push_back(std::move(action));
            continue;
        }
        // A missing argument stays empty and is refused by the checks below. Seed, size and run
        // given twice keep the last value, while digests add up.
        words >> arg;
        if (words >> extra)
            Refuse(line, text, "'" + extra + "' is one word too many");
        if (keyword == "seed") {
            input.seed = DWORD(ParseNumber(line, text, arg, 0xFFFFFFFFu));
        } else if (keyword == "size") {
            // "640x480" is split at the first x into 640 and 480. A missing side or a second x
            // leaves a word that ParseNumber refuses.
            const std::size_t x = arg.find('x');
            if (x == std::string::npos)
                Refuse(line, text, "the size is written WxH");
            input.width = int(ParseNumber(line, text, arg.substr(0, x), 16384));
            input.height = int(ParseNumber(line, text, arg.substr(x + 1), 16384));
        } else if (keyword == "digest") {
            input.digests.push_back((long long)ParseNumber(line, text, arg, 1000000000));
        } else if (keyword == "run") {
            input.runMs = ParseNumber(line, text, arg, 0xFFFFFFFFu);
        } else {
            Refuse(line, text, "no item '" + keyword + "'");
        }
    }
    // Blank lines at the end of the file are not output and would otherwise show up as a
    // difference.
    while (!file.expected.empty() && file.expected.back().empty())
        file.expected.pop_back();
    return file;
}

// The reverse of ParseAction: time 500, KeyDown and value 70 give "at 500 key-down F". The two
// have to change together, or a written recording can no longer be read back.
std::string FormatReplayAction(const ReplayAction& action) {
    std::string line = "at " + std::to_string(action.at) + " " + KindName(action.kind);
    switch (action.kind) {
    case ReplayAction::Kind::Command: return line + " " + CommandName(action.value);
    case ReplayAction::Kind::KeyDown:
    case ReplayAction::Kind::KeyUp: return line + (action.value == kKeyF ? " F" : " J");
    case ReplayAction::Kind::MouseDown:
    case ReplayAction::Kind::MouseUp:
    case ReplayAction::Kind::DoubleClick: return line + (action.value == 0 ? " left" : " right");
    case ReplayAction::Kind::HoldNextBox: return line + " " + std::to_string(action.value);
    case ReplayAction::Kind::Name: return line + " " + action.text;
    case ReplayAction::Kind::Anonymous: return line;
    }
    return line;
}

// Writes the form ReadReplay accepts. Comments are all gathered at the top, wherever they stood
// before, and "run" appears only if it differs from the default. "expected:" must come after all
// input, since nothing behind it is parsed.
void WriteReplay(std::ostream& out, const ReplayInput& input, const std::vector<std::string>& output) {
    for (const std::string& comment : input.comments)
        out << comment << '\n';
    out << "seed " << input.seed << '\n' << "size " << input.width << 'x' << input.height << '\n';
    for (long long n : input.digests)
        out << "digest " << n << '\n';
    if (input.runMs != ReplayInput{}.runMs)
        out << "run " << input.runMs << '\n';
    for (const ReplayAction& action : input.actions)
        out << FormatReplayAction(action) << '\n';
    out << "expected:\n";
    for (const std::string& line : output)
        out << line << '\n';
}

// The current directory belongs to the whole process, so two replays must not run at the same
// time, and other threads should not use relative paths meanwhile. If Play throws, the same order
// of destruction applies and the directory is still restored.
std::vector<std::string> PlayReplay(const ReplayInput& input, const std::filesystem::path& sheet) {
    TemporaryPlace place(std::filesystem::absolute(sheet));
    ReplayRun run(input); // ends, with the program, before the folder goes
    return run.Play();
}

std::string DescribeFirstDifference(const std::vector<std::string>& expected,
                                    const std::vector<std::string>& actual, int firstLine) {
    const std::size_t common = std::min(expected.size(), actual.size());
    auto number = [&](std::size_t i) { return std::to_string(std::size_t(firstLine) + i); };
    for (std::size_t i = 0; i < common; ++i)
        if (expected[i] != actual[i])
            return "line " + number(i) + " expected: " + expected[i] + "\n" + std::string(number(i).size() + 6, ' ') +
                   "the game gave: " + actual[i];
    // All common lines agree from here on, so only a difference in length is left, and the first
    // surplus line is shown.
    if (expected.size() > actual.size())
        return "line " + number(common) + " expected: " + expected[common] + "\n" +
               std::string(number(common).size() + 6, ' ') + "the game gave no more lines";
    if (actual.size() > expected.size())
        return "line " + number(common) + ": the expected output ended, the game gave: " + actual[common];
    return std::string();
}
