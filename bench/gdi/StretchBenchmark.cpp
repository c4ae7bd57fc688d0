// How fast a paint can put one 250 x 333 frame of the sprite sheet on screen: our StretchDIBits
// in HALFTONE against the smooth scalers a desktop would otherwise use (pixman's bilinear
// filter, Qt's QPainter with SmoothPixmapTransform), and memset of the output as the floor no
// scaler can beat. All run on one thread, on the same source frame and output sizes.

#include "bench/common/PeerBenchmarks.h"
#include "framework/gdi/CDC.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int SheetWidth = 1250;
constexpr int SheetHeight = 333;
constexpr int FrameWidth = 250;
constexpr int FrameX = 250; // the second frame, so both neighbours exist

// A sheet-sized 8-bit bottom-up bitmap in memory with a smooth picture and hard edges, as a
// drawn sprite sheet has.
class SheetFixture {
public:
    SheetFixture() {
        const std::size_t stride = (SheetWidth + 3) & ~3;
        m_bytes.assign(40 + 1024 + stride * SheetHeight, 0);
        auto put32 = [&](std::size_t at, std::uint32_t v) {
            for (int i = 0; i < 4; ++i)
                m_bytes[at + std::size_t(i)] = BYTE(v >> (8 * i));
        };
        put32(0, 40);
        put32(4, SheetWidth);
        put32(8, SheetHeight);
        m_bytes[12] = 1;
        m_bytes[14] = 8;
        for (int i = 0; i < 256; ++i) {
            m_bytes[40 + 4 * std::size_t(i)] = BYTE(i);               // blue
            m_bytes[40 + 4 * std::size_t(i) + 1] = BYTE(255 - i);     // green
            m_bytes[40 + 4 * std::size_t(i) + 2] = BYTE(i * 7 % 256); // red
        }
        BYTE* bits = m_bytes.data() + 40 + 1024;
        for (int y = 0; y < SheetHeight; ++y)
            for (int x = 0; x < SheetWidth; ++x)
                bits[std::size_t(y) * stride + std::size_t(x)] =
                    BYTE(((x / 25 + y / 30) % 2) ? (x + y) & 0xFF : (x * y / 64) & 0xFF);
    }
    const BITMAPINFO* Info() const { return GetDibInfo(m_bytes.data()); }
    const BYTE* Bits() const { return m_bytes.data() + 40 + 1024; }
    // Never changed once made, as the game's sheet: its one name lets stretches keep rows.
    DibContent Content() const { return m_content; }

private:
    std::vector<BYTE> m_bytes;
    DibContent m_content = NewDibContent();
};

const SheetFixture& Sheet() {
    static const SheetFixture sheet;
    return sheet;
}

void OursHalftone(benchmark::State& state) {
    const int w = int(state.range(0));
    const int h = int(state.range(1));
    Surface surface(w, h);
    for (auto _ : state) {
        CDC dc(surface); // a paint makes its device context anew
        dc.SetStretchBltMode(HALFTONE);
        dc.StretchDIBits(0, 0, w, h, FrameX, 0, FrameWidth, SheetHeight, Sheet().Bits(),
                         Sheet().Info(), DIB_RGB_COLORS, SRCCOPY, Sheet().Content());
        benchmark::DoNotOptimize(surface.Data());
        benchmark::ClobberMemory();
    }
    SetPixelCounters(state, w, h);
}

void OursColorOnColor(benchmark::State& state) {
    const int w = int(state.range(0));
    const int h = int(state.range(1));
    Surface surface(w, h);
    for (auto _ : state) {
        CDC dc(surface);
        dc.SetStretchBltMode(COLORONCOLOR);
        dc.StretchDIBits(0, 0, w, h, FrameX, 0, FrameWidth, SheetHeight, Sheet().Bits(),
                         Sheet().Info(), DIB_RGB_COLORS, SRCCOPY, Sheet().Content());
        benchmark::DoNotOptimize(surface.Data());
        benchmark::ClobberMemory();
    }
    SetPixelCounters(state, w, h);
}

} // namespace

BENCHMARK(OursHalftone)->Apply(ApplyClientSizes);
BENCHMARK(OursColorOnColor)->Apply(ApplyClientSizes);

int main(int argc, char** argv) {
    RegisterPeerBenchmarks(
        [] { return ReadDibFrame(Sheet().Info(), Sheet().Bits(), FrameX, FrameWidth); });
    return RunOnOneProcessor(argc, argv);
}
