#pragma once
// What the benchmarks of putting a sprite-sheet frame on screen share. Our own paints are
// measured beside the peers a player's system would otherwise use, all on one thread, on the
// same source frame and the same output sizes:
//   PixmanBilinear  pixman's bilinear scaling (PixmanPeer)
//   QtSmooth        QPainter::drawImage with SmoothPixmapTransform (QtPeer, when Qt is built)
//   MemsetFloor     memset of the output: the floor no way of filling it can beat
//
//   int main(int argc, char** argv) {
//       RegisterPeerBenchmarks([] { return PeerSource{...}; });
//       return RunOnOneProcessor(argc, argv);
//   }

#include "framework/Types.h"
#include "framework/gdi/Dib.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>
#include <vector>

// A source frame as the peers start from it: 0xFFRRGGBB pixels, rows from the top (the peers
// get the colour lookup of the 8-bit bitmap for free).
struct PeerSource {
    std::vector<std::uint32_t> pixels;
    int width = 0;
    int height = 0;
};

// Columns left to left + width of an 8-bit bottom-up bitmap, looked up in its colour table.
PeerSource ReadDibFrame(const BITMAPINFO* info, const BYTE* bits, int left, int width);

// The client sizes every such benchmark runs at (arguments w and h), in microseconds of real
// time: a peer that waits for helper threads is charged the waiting.
void ApplyClientSizes(benchmark::internal::Benchmark* b);

// Pixels and bytes of output per second.
void SetPixelCounters(benchmark::State& state, int width, int height);

// Registers the three peers at every client size. makeSource is called once, when the first
// peer runs.
void RegisterPeerBenchmarks(std::function<PeerSource()> makeSource);

// Pins the process to the processor it runs on and runs the benchmarks the command line
// selects; main's result.
int RunOnOneProcessor(int argc, char** argv);
