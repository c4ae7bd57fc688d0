#pragma once
// GameSimulator: plays whole games of the real program on the headless backend with a scripted
// player, in the current directory (so KELDOVAR.DIB is read and KELDOVAR.dat read and written
// there, exactly as the game does), and reports them. The player sees what the view shows after
// the paint that applied each command (its required flag state) and answers only through input
// messages: the mouse for the obeying player, the F and J keys for the human-like one.

#include "framework/Types.h"
#include "tools/radozu-sim/GameReplay.h"

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class HeadlessBackend;
class CTobrell01View;

enum class SimPlayer {
    Obey,  // always brings the flags to the required state at once
    Idle,  // never moves
    Human, // reacts after about reactionMs and errs with probability errors per command
};

struct SimOptions {
    int games = 1;
    DWORD seed = 1; // the tick count at the view's creation, which seeds the random source
    std::uint64_t clockStart = 0; // where the backend's virtual clock starts (tests of its wrap)
    SimPlayer player = SimPlayer::Obey;
    DWORD reactionMs = 400;
    double errors = 0.02;
    std::optional<long long> limit;  // obeyed commands after which the player misses on purpose
    bool arrows = false;             // the arrow hint on from the start
    std::optional<std::string> name; // typed into the name dialog (code page 932)
    bool trace = false;              // one line per command on the output
    int viewWidth = 250;             // the play view's client size
    int viewHeight = 333;
    std::optional<std::string> snapshot; // a PNG of the view after the paint that shows...
    long long snapshotAt = 1;            // ...this command of the run (1: the first one)
    // When set, every input the player gives, with its virtual time, as a recording's actions
    // (GameReplay.h): playing them again gives the same games.
    std::vector<ReplayAction>* recording = nullptr;
};

struct SimSummary {
    int games = 0;
    long long commands = 0; // every command whose deadline came, the failed ones included
    long long best = 0;
    double meanScore = 0.0;
    double simulatedSeconds = 0.0;
    double realSeconds = 0.0;
    // Saves of the table that failed (each shown by the program as a box with a stop icon), and
    // the text of the last such box, in UTF-8.
    int failedSaves = 0;
    std::string lastFailure;
    double CommandsPerSecond() const {
        return realSeconds > 0 ? double(commands) / realSeconds : 0;
    }
};

class GameSimulator {
public:
    explicit GameSimulator(SimOptions options);
    ~GameSimulator();
    GameSimulator(const GameSimulator&) = delete;
    GameSimulator& operator=(const GameSimulator&) = delete;

    // Starts the program and plays the games. Returns false, with the reason in error, when the
    // program does not start (the framework's box text, in UTF-8).
    bool Run(std::ostream& trace, SimSummary& summary, std::string& error);

    // The same in steps, for benchmarks: Start once, then one PlayGame per game (numbered from
    // 1), which adds the game to summary (all but the real time).
    bool Start(std::string& error);
    void PlayGame(int game, std::ostream& trace, SimSummary& summary);
    // Virtual milliseconds since the program started.
    std::uint64_t GetSimulatedTime() const;
    // The started program's backend and play view (after a successful Start).
    HeadlessBackend& GetBackend();
    CTobrell01View* GetView() const;

    // With SimOptions::snapshot: true once the picture is written; false, with the reason in
    // error, when it could not be written or that command was never shown.
    bool GetSnapshotResult(std::string& error) const;

private:
    struct Program;
    struct Snapshot;
    // Called after every paint of the view: counts the commands shown and writes the picture.
    void ObservePaint();
    SimOptions m_options;
    std::unique_ptr<Snapshot> m_snapshot; // outlives the program, whose paints it watches
    int m_nFailedSaves = 0;
    std::string m_strLastFailure;
    std::unique_ptr<Program> m_program;
    long long m_totalScore = 0;
};

// The summary as one line.
std::string FormatSimSummary(const SimSummary& summary);
