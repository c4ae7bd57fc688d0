#include "bench/common/PeerBenchmarks.h"

#include "bench/common/PixmanPeer.h"

#if defined(RADOZU_HAVE_QT_PEER)
#include "platform/qt/bench/QtPeer.h"
#endif

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

#include <cstdio>
#include <cstring>
#include <memory>
#include <sched.h>
#include <utility>

PeerSource ReadDibFrame(const BITMAPINFO* info, const BYTE* bits, int left, int width) {
    PeerSource frame;
    frame.width = width;
    frame.height = int(GetDibHeight(info));
    frame.pixels.resize(std::size_t(frame.width) * std::size_t(frame.height));
    const std::size_t stride = GetDibStride8(info);
    const BYTE* table = GetDibColorTable(info);
    for (int y = 0; y < frame.height; ++y) {
        const BYTE* row = bits + std::size_t(frame.height - 1 - y) * stride + std::size_t(left);
        for (int x = 0; x < width; ++x) {
            const BYTE* e = table + 4 * std::size_t(row[x]);
            frame.pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)] =
                0xFF000000u | (std::uint32_t(e[2]) << 16) | (std::uint32_t(e[1]) << 8) | e[0];
        }
    }
    return frame;
}

void ApplyClientSizes(benchmark::internal::Benchmark* b) {
    b->ArgNames({"w", "h"});
    for (const auto& [w, h] :
         {std::pair{250, 333}, std::pair{500, 666}, std::pair{1920, 1080}, std::pair{3840, 2160}})
        b->Args({w, h});
    b->Unit(benchmark::kMicrosecond);
    b->UseRealTime();
}

void SetPixelCounters(benchmark::State& state, int width, int height) {
    state.SetItemsProcessed(std::int64_t(state.iterations()) * width * height);
    state.SetBytesProcessed(std::int64_t(state.iterations()) * width * height * 4);
}

namespace {

// The source, made when the first peer needs it (the caller's program may have to start first).
class SharedSource {
public:
    explicit SharedSource(std::function<PeerSource()> make) : m_make(std::move(make)) {}
    const PeerSource& Get() {
        if (!m_made) {
            m_source = m_make();
            m_made = true;
        }
        return m_source;
    }

private:
    std::function<PeerSource()> m_make;
    PeerSource m_source;
    bool m_made = false;
};

template <class Peer> void RunPeer(benchmark::State& state, SharedSource& source) {
    const int w = int(state.range(0));
    const int h = int(state.range(1));
    const PeerSource& frame = source.Get();
    if (frame.pixels.empty()) {
        state.SkipWithError("no source frame");
        return;
    }
    Peer peer(frame.pixels.data(), frame.width, frame.height, w, h);
    for (auto _ : state) {
        peer.Draw();
        benchmark::DoNotOptimize(peer.GetResult());
        benchmark::ClobberMemory();
    }
    SetPixelCounters(state, w, h);
}

void RunMemsetFloor(benchmark::State& state) {
    const int w = int(state.range(0));
    const int h = int(state.range(1));
    std::vector<std::uint32_t> out(std::size_t(w) * std::size_t(h));
    int value = 0;
    for (auto _ : state) {
        std::memset(out.data(), ++value & 0xFF, out.size() * 4);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    SetPixelCounters(state, w, h);
}

#if defined(__x86_64__) && defined(__GNUC__)
// The output written with ordinary 32-byte stores, row by row, each store a new value: what any
// drawing that computes its pixels in vector registers and stores them through the caches pays
// at least. memset is cheaper than this: its string stores write whole lines without reading
// them first.
__attribute__((target("avx2"))) void RunPlainStoreFloor(benchmark::State& state) {
    const int w = int(state.range(0));
    const int h = int(state.range(1));
    std::vector<std::uint32_t> out(std::size_t(w) * std::size_t(h));
    const __m256i step = _mm256_set1_epi32(1);
    __m256i value = _mm256_setzero_si256();
    for (auto _ : state) {
        for (int y = 0; y < h; ++y) {
            std::uint32_t* row = out.data() + std::size_t(y) * std::size_t(w);
            int x = 0;
            for (; x + 8 <= w; x += 8) {
                value = _mm256_add_epi32(value, step);
                _mm256_storeu_si256(reinterpret_cast<__m256i*>(row + x), value);
            }
            for (; x < w; ++x)
                row[x] = std::uint32_t(x);
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    SetPixelCounters(state, w, h);
}
#endif

} // namespace

void RegisterPeerBenchmarks(std::function<PeerSource()> makeSource) {
    // Lives as long as the program: the benchmarks run after this returns.
    static std::unique_ptr<SharedSource> source;
    source = std::make_unique<SharedSource>(std::move(makeSource));
    SharedSource* shared = source.get();
    benchmark::RegisterBenchmark("PixmanBilinear", [shared](benchmark::State& state) {
        RunPeer<PixmanPeer>(state, *shared);
    })->Apply(ApplyClientSizes);
#if defined(RADOZU_HAVE_QT_PEER)
    benchmark::RegisterBenchmark("QtSmooth", [shared](benchmark::State& state) {
        RunPeer<QtPeer>(state, *shared);
    })->Apply(ApplyClientSizes);
#endif
    benchmark::RegisterBenchmark("MemsetFloor", RunMemsetFloor)->Apply(ApplyClientSizes);
#if defined(__x86_64__) && defined(__GNUC__)
    if (__builtin_cpu_supports("avx2"))
        benchmark::RegisterBenchmark("PlainStoreFloor", RunPlainStoreFloor)
            ->Apply(ApplyClientSizes);
#endif
}

// Qt hands large fills to a thread pool; on one processor that pool gets no more than the one
// core everything else uses, so every figure is single-threaded.
int RunOnOneProcessor(int argc, char** argv) {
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
