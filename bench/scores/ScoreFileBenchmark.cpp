// Benchmarks of the high-score store: the reader and writer in memory, the load and the
// atomic save through the real file layer in a temporary directory (the save includes its two
// flushes to the disk, so its figure depends on the file system under $TMPDIR), and the listing.

#include "scores/HighScoreFile.h"
#include "scores/HighScoreListing.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

void FillFullTable(HighScoreFile::Table& table) {
    const char* names[] = {"\x82\xc6\x82\xd4\x82\xea\x82\xe9",
                           "forty bytes of name, as many as it takes", "", "a b",
                           "\x93\xbd\x96\xbc"};
    const LONG scores[] = {1000000001, 61, 20, 7, 1};
    for (int i = 0; i < 5; ++i) {
        table[i].lScore = scores[i];
        table[i].strName = names[i];
    }
}

// A temporary directory holding a score file, removed at the end.
class ScoreDirectory {
public:
    ScoreDirectory() {
        std::string pattern = std::filesystem::temp_directory_path() / "radozu-bench-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr)
            std::abort();
        m_strDirectory = pattern;
        m_strPath = m_strDirectory + "/KELDOVAR.dat";
    }
    ~ScoreDirectory() {
        std::error_code ignored;
        std::filesystem::remove_all(m_strDirectory, ignored);
    }
    const char* Path() const { return m_strPath.c_str(); }

private:
    std::string m_strDirectory;
    std::string m_strPath;
};

void BM_ParseTable(benchmark::State& state) {
    HighScoreFile::Table table;
    FillFullTable(table);
    const std::vector<BYTE> bytes = HighScoreFile::FormatTable(table);
    for (auto _ : state) {
        HighScoreFile::ParseTable(bytes, table);
        benchmark::DoNotOptimize(table[4].lScore);
    }
}
BENCHMARK(BM_ParseTable);

void BM_FormatTable(benchmark::State& state) {
    HighScoreFile::Table table;
    FillFullTable(table);
    for (auto _ : state)
        benchmark::DoNotOptimize(HighScoreFile::FormatTable(table));
}
BENCHMARK(BM_FormatTable);

void BM_LoadHighScores(benchmark::State& state) {
    ScoreDirectory directory;
    HighScoreFile::Table table;
    FillFullTable(table);
    HighScoreFile::Load(directory.Path(), table); // creates the file
    HighScoreFile::Save(directory.Path(), table);
    for (auto _ : state) {
        HighScoreFile::Load(directory.Path(), table);
        benchmark::DoNotOptimize(table[0].lScore);
    }
}
BENCHMARK(BM_LoadHighScores);

void BM_SaveHighScores(benchmark::State& state) {
    ScoreDirectory directory;
    HighScoreFile::Table table;
    FillFullTable(table);
    HighScoreFile::Load(directory.Path(), table);
    FillFullTable(table);
    for (auto _ : state)
        HighScoreFile::Save(directory.Path(), table);
}
BENCHMARK(BM_SaveHighScores)->Unit(benchmark::kMicrosecond);

void BM_FormatListing(benchmark::State& state) {
    HighScoreFile::Table table;
    FillFullTable(table);
    char message[600];
    for (auto _ : state) {
        HighScoreListing::Format(message, sizeof message, table);
        benchmark::DoNotOptimize(message[0]);
    }
}
BENCHMARK(BM_FormatListing);

} // namespace

BENCHMARK_MAIN();
