// How long the play view's paints take at the client sizes a player may give the window, each
// as the game asks for it: the full paint (the whole frame stretched, the command and the
// score) after the erase that every full repaint in play requests, the partial paint of every
// new command (the corner and the texts, without erasing), the same two with the arrow hint on,
// and the arrow hint alone (patch, outline, fill and, for the negated commands, the cross); and
// the two paints with the hint drawn afresh every time, without the pieces the view keeps
// between paints (the arrow hint's, the texts'), to show what keeping them is worth. Paints
// with the hint show a new command each time, going round all eight, as a game does. The real
// program plays a game on the headless backend with the sprite sheet the build draws, and each
// paint is the view's own WM_PAINT, dispatched as the backend dispatches it. Beside them, on the
// same frame of the same sheet and the same output sizes: pixman, Qt and the memset floor
// (bench/common).
//   paint_bench [--benchmark_filter=...] [--benchmark_repetitions=3]

#include "bench/common/PeerBenchmarks.h"
#include "framework/CPaintDC.h"
#include "framework/Messages.h"
#include "game/CTobrell01View.h"
#include "sprites/SpriteFrames.h"
#include "tests/support/GameHarness.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// The commands a game shows, going round.
LONG NextCommand(LONG nCommand) {
    return nCommand % 8 + 1;
}

// One program with one game in progress for the whole run. The clock never moves while a paint
// is measured, so no tick draws a new command and the game never ends.
class PlayingGame {
public:
    static PlayingGame& Get() {
        static PlayingGame game;
        return game;
    }

    // The view, painted at w x h and playing; null (with the benchmark skipped) if not.
    CTobrell01View* Prepare(benchmark::State& state, int w, int h) {
        CTobrell01View* view = m_harness.View();
        if (!m_playing || view == nullptr || view->m_nGameState != GAME_PLAYING) {
            state.SkipWithError("no game in progress");
            return nullptr;
        }
        HeadlessBackend& backend = m_harness.Backend();
        const CSize size = backend.GetClientSize(view->m_hWnd);
        if (size.cx != w || size.cy != h) {
            backend.ResizeClient(view->m_hWnd, w, h);
            if (!m_harness.RunUntilPainted() || view->m_nGameState != GAME_PLAYING) {
                state.SkipWithError("the resized view was not painted during the game");
                return nullptr;
            }
        }
        return view;
    }

    HeadlessBackend& Backend() { return m_harness.Backend(); }

    // The frame of the pose the view shows, as the peers take it.
    PeerSource GetFrame() {
        const CTobrell01View* view = m_harness.View();
        if (!m_playing || view == nullptr)
            return {};
        return ReadDibFrame(reinterpret_cast<const BITMAPINFO*>(view->m_pSpriteInfo),
                            GetSpritePixels(view->m_pSpriteFile.Get()), GetFrameLeft(view->m_nPose),
                            kFrameWidth);
    }

private:
    PlayingGame()
        : m_harness(GameHarness::Options{.sprites = GameHarness::Sprites::Generated}),
          m_playing(m_harness.IsStarted() && m_harness.StartGame()) {}

    GameHarness m_harness;
    bool m_playing;
};

enum class Kind { Full, Partial };
enum class Hint { Off, OnWithNewCommands };
using Pieces = CTobrell01View::PaintPieces;

// Paints the view through its WM_PAINT as the game requests it: a full paint after an
// invalidation with erasing, a partial one after an invalidation without. A new command's beep
// would put a record into the backend's log at every paint; none is pending here, and the log
// is checked to stay as it was.
void RunPaint(benchmark::State& state, Kind kind, Hint hint, Pieces pieces = Pieces::Kept) {
    const int w = int(state.range(0));
    const int h = int(state.range(1));
    PlayingGame& game = PlayingGame::Get();
    CTobrell01View* view = game.Prepare(state, w, h);
    if (view == nullptr)
        return;
    const std::size_t beeps = game.Backend().Beeps().size();
    const LONG nCommand = view->m_nCommand;
    view->m_bBeep = 0;
    view->m_bShowArrows = hint == Hint::OnWithNewCommands;
    view->m_paintPieces = pieces;
    for (auto _ : state) {
        if (hint == Hint::OnWithNewCommands)
            view->m_nCommand = NextCommand(view->m_nCommand);
        if (kind == Kind::Full) {
            view->Invalidate(TRUE); // UpdateAllViews
        } else {
            view->m_bPartialPaint = 1; // what the tick of a new command sets
            view->Invalidate(FALSE);
        }
        view->SendMessage(WM_PAINT);
        benchmark::ClobberMemory();
    }
    view->m_bShowArrows = 0;
    view->m_paintPieces = Pieces::Kept;
    view->m_nCommand = nCommand;
    if (game.Backend().Beeps().size() != beeps)
        state.SkipWithError("a measured paint beeped");
    SetPixelCounters(state, w, h);
}

void FullPaint(benchmark::State& state) {
    RunPaint(state, Kind::Full, Hint::Off);
}
void PartialPaint(benchmark::State& state) {
    RunPaint(state, Kind::Partial, Hint::Off);
}
void FullPaintWithArrows(benchmark::State& state) {
    RunPaint(state, Kind::Full, Hint::OnWithNewCommands);
}
void PartialPaintWithArrows(benchmark::State& state) {
    RunPaint(state, Kind::Partial, Hint::OnWithNewCommands);
}
void FreshFullPaintWithArrows(benchmark::State& state) {
    RunPaint(state, Kind::Full, Hint::OnWithNewCommands, Pieces::Fresh);
}
void FreshPartialPaintWithArrows(benchmark::State& state) {
    RunPaint(state, Kind::Partial, Hint::OnWithNewCommands, Pieces::Fresh);
}

// The hint alone, as step 13 of a new command's partial paint draws it: the patch of the frame
// behind the arrow first (it also covers the previous command's arrow), then outline, fill and
// cross.
void ArrowOverlay(benchmark::State& state) {
    const int w = int(state.range(0));
    const int h = int(state.range(1));
    PlayingGame& game = PlayingGame::Get();
    CTobrell01View* view = game.Prepare(state, w, h);
    if (view == nullptr)
        return;
    const LONG nCommand = view->m_nCommand;
    view->m_bPartialPaint = 1;
    const CRect rcClient(0, 0, w, h);
    for (auto _ : state) {
        view->m_nCommand = NextCommand(view->m_nCommand);
        CPaintDC dc(view);
        dc.SetStretchBltMode(HALFTONE);
        view->DrawArrowOverlay(&dc, rcClient);
        benchmark::ClobberMemory();
    }
    view->m_bPartialPaint = 0;
    view->m_nCommand = nCommand;
    SetPixelCounters(state, w, h);
}

} // namespace

BENCHMARK(FullPaint)->Apply(ApplyClientSizes);
BENCHMARK(PartialPaint)->Apply(ApplyClientSizes);
BENCHMARK(FullPaintWithArrows)->Apply(ApplyClientSizes);
BENCHMARK(PartialPaintWithArrows)->Apply(ApplyClientSizes);
BENCHMARK(ArrowOverlay)->Apply(ApplyClientSizes);
BENCHMARK(FreshFullPaintWithArrows)->Apply(ApplyClientSizes);
BENCHMARK(FreshPartialPaintWithArrows)->Apply(ApplyClientSizes);

int main(int argc, char** argv) {
    RegisterPeerBenchmarks([] { return PlayingGame::Get().GetFrame(); });
    return RunOnOneProcessor(argc, argv);
}
