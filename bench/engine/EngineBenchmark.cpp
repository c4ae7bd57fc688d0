// The game engine's benchmarks: one tick before a deadline, one obeyed deadline (with and
// without the paint that follows it), and whole simulated games played by the obeying player
// of radozu-sim. Each runs the real program on the headless backend in a temporary directory
// holding a plain sprite sheet.
//   bench_engine [--benchmark_filter=...]

#include "framework/Ids.h"
#include "framework/Messages.h"
#include "game/CTobrell01View.h"
#include "platform/headless/HeadlessBackend.h"
#include "tools/dib/DibFile.h"
#include "tools/radozu-sim/GameSimulator.h"

#include <benchmark/benchmark.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace {

// A temporary working directory with a sprite sheet of one colour, for the program's lifetime.
class Workspace {
public:
    Workspace() : m_previous(std::filesystem::current_path()) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "radozu-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot make a temporary directory");
        m_directory = pattern;
        std::filesystem::current_path(m_directory);
        std::vector<Rgb> palette(256, Rgb{90, 120, 150});
        std::vector<BYTE> pixels(std::size_t(1250) * 333, 0);
        WriteFileBytes(m_directory / "KELDOVAR.DIB", BuildDib8(1250, 333, palette, pixels));
    }
    ~Workspace() {
        std::filesystem::current_path(m_previous);
        std::filesystem::remove_all(m_directory);
    }

private:
    std::filesystem::path m_previous;
    std::filesystem::path m_directory;
};

// A started program with a game running, for the tick benchmarks.
struct RunningGame {
    Workspace workspace;
    GameSimulator simulator{SimOptions{}};

    RunningGame() {
        std::string error;
        if (!simulator.Start(error))
            throw std::runtime_error(error);
    }
};

CTobrell01View& StartGame(benchmark::State& state, RunningGame& game) {
    CTobrell01View* view = game.simulator.GetView();
    HeadlessBackend& backend = game.simulator.GetBackend();
    backend.Command(ID_FILE_NEW);
    backend.RunFor(0);
    backend.RunUntil([&] { return !backend.IsInvalid(view->m_hWnd); }, 5000);
    if (view->m_nGameState != GAME_PLAYING)
        state.SkipWithError("the game did not start");
    return *view;
}

// A tick that only counts towards the deadline: the dispatch through the message map, the
// counter and the default processing.
void BM_TickBeforeDeadline(benchmark::State& state) {
    RunningGame game;
    CTobrell01View& view = StartGame(state, game);
    view.m_nTicksPerCommand = INT_MAX; // the deadline never comes
    for (auto _ : state)
        view.SendMessage(WM_TIMER, 1, 0);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TickBeforeDeadline);

// An obeyed deadline: score, the draw under the refusal rules, pace, digits, invalidation. The
// flags are put on the targets directly, so that only the tick itself is measured.
void BM_TickAtDeadline(benchmark::State& state) {
    RunningGame game;
    CTobrell01View& view = StartGame(state, game);
    for (auto _ : state) {
        view.m_nTick = view.m_nTicksPerCommand - 1;
        view.m_bRedUp = view.m_bRedTarget;
        view.m_bWhiteUp = view.m_bWhiteTarget;
        view.SendMessage(WM_TIMER, 1, 0);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TickAtDeadline);

// The same deadline followed by the paint it asks for (the command step, the beep and the
// drawing the paint does).
void BM_ObeyedCommandWithItsPaint(benchmark::State& state) {
    RunningGame game;
    CTobrell01View& view = StartGame(state, game);
    HeadlessBackend& backend = game.simulator.GetBackend();
    for (auto _ : state) {
        view.m_nTick = view.m_nTicksPerCommand - 1;
        view.m_bRedUp = view.m_bRedTarget;
        view.m_bWhiteUp = view.m_bWhiteTarget;
        view.SendMessage(WM_TIMER, 1, 0);
        backend.RunFor(0);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ObeyedCommandWithItsPaint);

// A whole game of state.range(0) obeyed commands and the missed one that ends it, through real
// input, ticks, paints and the end of game with its boxes, name dialog and file save.
void BM_WholeGame(benchmark::State& state) {
    Workspace workspace;
    SimOptions options;
    options.limit = state.range(0);
    GameSimulator simulator(options);
    std::string error;
    if (!simulator.Start(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    SimSummary summary;
    std::ostringstream trace;
    int number = 0;
    for (auto _ : state)
        simulator.PlayGame(++number, trace, summary);
    state.SetItemsProcessed(summary.commands);
    state.counters["commands"] =
        benchmark::Counter(double(summary.commands), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WholeGame)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
