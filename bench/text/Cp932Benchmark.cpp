// Benchmarks of the code page 932 conversion: a short command text (as a box or the status bar
// shows it), a long mixed text, and one glyph's character (as the font looks it up).

#include "framework/Cp932.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// "アカ あげて　" in code page 932: full-width kana, a space and an ideographic space.
const std::string kCommand = "\x83\x41\x83\x4a\x20\x82\xa0\x82\xb0\x82\xc4\x81\x40";
// ASCII, half-width katakana, kanji and a character of the NEC row, repeated to 1 KiB or so.
std::string LongText() {
    const std::string piece = "Score 123 \xb1\xb6 \x93\xbd\x96\xbc\x87\x40 ";
    std::string text;
    while (text.size() < 1024)
        text += piece;
    return text;
}

void DecodeCommand(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(Cp932ToCodePoints(kCommand));
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(kCommand.size()));
}
BENCHMARK(DecodeCommand);

void DecodeLongText(benchmark::State& state) {
    const std::string text = LongText();
    for (auto _ : state)
        benchmark::DoNotOptimize(Cp932ToCodePoints(text));
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(text.size()));
}
BENCHMARK(DecodeLongText);

void EncodeCommand(benchmark::State& state) {
    const std::u32string points = Cp932ToCodePoints(kCommand);
    for (auto _ : state)
        benchmark::DoNotOptimize(CodePointsToCp932(points));
}
BENCHMARK(EncodeCommand);

void EncodeLongText(benchmark::State& state) {
    const std::u32string points = Cp932ToCodePoints(LongText());
    for (auto _ : state)
        benchmark::DoNotOptimize(CodePointsToCp932(points));
    state.SetItemsProcessed(std::int64_t(state.iterations()) * std::int64_t(points.size()));
}
BENCHMARK(EncodeLongText);

void DecodeOneCharacter(benchmark::State& state) {
    const std::string character = "\x93\xbd";
    for (auto _ : state)
        benchmark::DoNotOptimize(DecodeCp932Char(character));
}
BENCHMARK(DecodeOneCharacter);

} // namespace

BENCHMARK_MAIN();
