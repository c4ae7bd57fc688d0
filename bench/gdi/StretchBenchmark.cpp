// How fast a paint can put one 250 x 333 frame of the sprite sheet on screen: our StretchDIBits
// in HALFTONE against the smooth scalers a desktop would otherwise use (pixman's bilinear
// filter, Qt's QPainter with SmoothPixmapTransform), and memset of the output as the floor no
// scaler can beat. All run on one thread, on the same source frame and output sizes.

#include "framework/gdi/CDC.h"

#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cstdio>
#include <cstring>
#include <sched.h>
#include <vector>

#if defined(RADOZU_HAVE_QT_PEER)
#include "platform/qt/bench/QtPeer.h"
#endif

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

    // The frame as 0xFFRRGGBB pixels, top row first: what the peers start from (they get the
    // colour lookup for free).
    std::vector<std::uint32_t> FramePixels() const {
        std::vector<std::uint32_t> pixels(std::size_t(FrameWidth) * SheetHeight);
        const std::size_t stride = (SheetWidth + 3) & ~3;
        const BYTE* table = m_bytes.data() + 40;
        for (int y = 0; y < SheetHeight; ++y)
            for (int x = 0; x < FrameWidth; ++x) {
                const BYTE index =
                    Bits()[std::size_t(SheetHeight - 1 - y) * stride + std::size_t(FrameX + x)];
                const BYTE* e = table + 4 * index;
                pixels[std::size_t(y) * FrameWidth + std::size_t(x)] =
                    0xFF000000u | (std::uint32_t(e[2]) << 16) | (std::uint32_t(e[1]) << 8) | e[0];
            }
        return pixels;
    }

private:
    std::vector<BYTE> m_bytes;
};

const SheetFixture& Sheet() {
    static const SheetFixture sheet;
    return sheet;
}

void SetCounters(benchmark::State& state, int width, int height) {
    state.SetItemsProcessed(std::int64_t(state.iterations()) * width * height);
    state.SetBytesProcessed(std::int64_t(state.iterations()) * width * height * 4);
}

void OursHalftone(benchmark::State& state) {
    const int w = int(state.range(0));
    const int h = int(state.range(1));
    Surface surface(w, h);
    for (auto _ : state) {
        CDC dc(surface); // a paint makes its device context anew
        dc.SetStretchBltMode(HALFTONE);
        dc.StretchDIBits(0, 0, w, h, FrameX, 0, FrameWidth, SheetHeight, Sheet().Bits(),
                         Sheet().Info(), DIB_RGB_COLORS, SRCCOPY);
        benchmark::DoNotOptimize(surface.Data());
        benchmark::ClobberMemory();
    }
    SetCounters(state, w, h);
}

void OursColorOnColor(benchmark::State& state) {
    const int w = int(state.range(0));
    const int h = int(state.range(1));
    Surface surface(w, h);
    for (auto _ : state) {
        CDC dc(surface);
        dc.SetStretchBltMode(COLORONCOLOR);
        dc.StretchDIBits(0, 0, w, h, FrameX, 0, FrameWidth, SheetHeight, Sheet().Bits(),
                         Sheet().Info(), DIB_RGB_COLORS, SRCCOPY);
        benchmark::DoNotOptimize(surface.Data());
        benchmark::ClobberMemory();
    }
    SetCounters(state, w, h);
}

void PixmanBilinear(benchmark::State& state) {
    const int w = int(state.range(0));
    const int h = int(state.range(1));
    std::vector<std::uint32_t> frame = Sheet().FramePixels();
    std::vector<std::uint32_t> out(std::size_t(w) * std::size_t(h));
    pixman_image_t* src = pixman_image_create_bits(PIXMAN_x8r8g8b8, FrameWidth, SheetHeight,
                                                   frame.data(), FrameWidth * 4);
    pixman_image_t* dst = pixman_image_create_bits(PIXMAN_x8r8g8b8, w, h, out.data(), w * 4);
    pixman_transform_t transform;
    pixman_transform_init_scale(&transform, pixman_double_to_fixed(double(FrameWidth) / w),
                                pixman_double_to_fixed(double(SheetHeight) / h));
    pixman_image_set_transform(src, &transform);
    pixman_image_set_filter(src, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    pixman_image_set_repeat(src, PIXMAN_REPEAT_PAD);
    for (auto _ : state) {
        pixman_image_composite32(PIXMAN_OP_SRC, src, nullptr, dst, 0, 0, 0, 0, 0, 0, w, h);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    pixman_image_unref(src);
    pixman_image_unref(dst);
    SetCounters(state, w, h);
}

#if defined(RADOZU_HAVE_QT_PEER)
void QtSmooth(benchmark::State& state) {
    const int w = int(state.range(0));
    const int h = int(state.range(1));
    const std::vector<std::uint32_t> frame = Sheet().FramePixels();
    QtPeer peer(frame.data(), FrameWidth, SheetHeight, w, h);
    for (auto _ : state) {
        peer.Draw();
        benchmark::DoNotOptimize(peer.GetResult());
        benchmark::ClobberMemory();
    }
    SetCounters(state, w, h);
}
#endif

void MemsetFloor(benchmark::State& state) {
    const int w = int(state.range(0));
    const int h = int(state.range(1));
    std::vector<std::uint32_t> out(std::size_t(w) * std::size_t(h));
    int value = 0;
    for (auto _ : state) {
        std::memset(out.data(), ++value & 0xFF, out.size() * 4);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    SetCounters(state, w, h);
}

void Sizes(benchmark::internal::Benchmark* b) {
    b->ArgNames({"w", "h"});
    for (const auto& [w, h] :
         {std::pair{250, 333}, std::pair{500, 666}, std::pair{1920, 1080}, std::pair{3840, 2160}})
        b->Args({w, h});
    b->Unit(benchmark::kMicrosecond);
    b->UseRealTime(); // a peer that waits for helper threads is charged the waiting
}

} // namespace

BENCHMARK(OursHalftone)->Apply(Sizes);
BENCHMARK(PixmanBilinear)->Apply(Sizes);
#if defined(RADOZU_HAVE_QT_PEER)
BENCHMARK(QtSmooth)->Apply(Sizes);
#endif
BENCHMARK(MemsetFloor)->Apply(Sizes);
BENCHMARK(OursColorOnColor)->Apply(Sizes);

// Everything runs pinned to the processor the program starts on: Qt hands large fills to a
// thread pool, and on one processor that pool gets no more than the one core the others use.
int main(int argc, char** argv) {
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(sched_getcpu(), &one);
    if (sched_setaffinity(0, sizeof one, &one) != 0)
        std::perror("sched_setaffinity");
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
