// Scans a folder of 1000 stage files (half of them scrambled, charts of 2001 positions) and
// reports the median scan time and its ratio to reading the same files' bytes alone.
// Targets: a median of at most 300 ms and a ratio of at most 3.
// Also a large library: 10 000 stage files scanned as the game does it, with its progress line
// drawn and the window's events let through, cold and from the header cache. Target: at most
// 500 ms cold, far less cached.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "game/platform/sim/sim_platform.h"
#include "game/screens/loading_screen.h"
#include "game/screens/stage_library.h"
#include "game/session.h"
#include "stage/scramble.h"
#include "stage/stage_line.h"

namespace {

constexpr int StageFiles = 1000;
constexpr int LargeLibraryFiles = 10000;

std::string StageLineOf(int n) {
    stage::StageLineDocument document;
    document.header.stageName = "Stage " + std::to_string(n);
    document.header.subTitle = "Bench";
    document.header.genre = "Techno";
    document.header.artist = "ORB Sound Lab";
    document.header.musicFile = "music.mid";
    document.header.bgFile = "bg.png";
    document.header.titleBpm = "120-180";
    document.header.level = static_cast<std::int16_t>(1 + n % 10);
    document.endPosition = stage::MaxPosition;
    for (int p = 0; p <= stage::MaxPosition; ++p) {
        if (p % 256 == 0) {
            document.bpm[static_cast<std::size_t>(p)] = static_cast<std::int16_t>(120 + p / 64);
        }
        document.lanes[static_cast<std::size_t>(p)] =
            static_cast<std::uint8_t>(p % 2 == 0 ? 1 + (p + n) % 5 : 0);
    }
    return stage::BuildStageLine(document);
}

// A folder of stage files that lives for the whole run.
struct StageFolderFixture {
    std::filesystem::path path;
    explicit StageFolderFixture(int files) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "bench_library_XXXXXX").string();
        path = mkdtemp(pattern.data());
        const stage::RandomByteSource random = stage::MakeRandomByteSource(7);
        for (int n = 0; n < files; ++n) {
            const std::string line = StageLineOf(n);
            const bool scrambled = n % 2 == 1;
            const std::string name = "stage" + std::to_string(n) + (scrambled ? ".sdx" : ".sdt");
            std::ofstream out(path / name, std::ios::binary);
            out << (scrambled ? stage::ScrambleStageText(line, random).value() : line) << "\r\n";
        }
    }
    ~StageFolderFixture() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::string Text() const { return path.string() + "/"; }
};

const StageFolderFixture& Folder() {
    static const StageFolderFixture folder(StageFiles);
    return folder;
}

const StageFolderFixture& LargeFolder() {
    static const StageFolderFixture folder(LargeLibraryFiles);
    return folder;
}

// The floor of any scan: open and read every file of the folder whole.
std::size_t ReadAllBytes(const std::string& folder) {
    std::size_t total = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>()};
        total += bytes.size();
    }
    return total;
}

double MillisecondsOf(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    const auto end = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::milli>(end - start).count();
}

// Each repetition reads the bytes, then scans; both run on a warm file cache.
void BM_ScanStageFolder(benchmark::State& state) {
    const std::string folder = Folder().Text();
    SimOptions options;
    options.defaultStageFolder = folder;
    options.maxFrames = 1;
    SimPlatform platform{options};
    Session session{platform, folder};
    ReadAllBytes(folder);
    for (auto _ : state) {
        std::size_t bytes = 0;
        const double readMs = MillisecondsOf([&] { bytes = ReadAllBytes(folder); });
        const double scanMs = MillisecondsOf([&] { ScanStageFolder(session); });
        state.SetIterationTime(scanMs / 1000.0);
        state.counters["read_ms"] = readMs;
        state.counters["ratio"] = scanMs / readMs;
        state.counters["MB"] = static_cast<double>(bytes) / 1e6;
        if (session.library.lastIndex() != StageFiles - 1 || !platform.MessageBoxes().empty()) {
            state.SkipWithError("the scan did not read every stage");
        }
    }
}
BENCHMARK(BM_ScanStageFolder)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

// The large library's scan on a warm file cache, as the loading screen runs it: every header
// read (cold, arg 0), or taken from the header cache filled by a scan before (cached, arg 1).
void BM_ScanLargeLibrary(benchmark::State& state) {
    const std::string folder = LargeFolder().Text();
    SimOptions options;
    options.defaultStageFolder = folder;
    options.maxFrames = 1;
    SimPlatform platform{options};
    Session session{platform, folder};
    ReadAllBytes(folder);
    // Beside the stage folder, not in it: the scan lists only the folder's files.
    const std::filesystem::path cacheFolder = LargeFolder().path.string() + "_cache";
    if (state.range(0) == 1) {
        session.headerCachePath = (cacheFolder / "stage_headers.cache").string();
        ScanStageFolder(session);
    }
    for (auto _ : state) {
        const std::size_t pumpsBefore = platform.PumpCount();
        const double scanMs = MillisecondsOf([&] { ScanStageFolder(session); });
        state.SetIterationTime(scanMs / 1000.0);
        state.counters["pumps"] = static_cast<double>(platform.PumpCount() - pumpsBefore);
        if (session.library.lastIndex() != LargeLibraryFiles - 1 ||
            !platform.MessageBoxes().empty()) {
            state.SkipWithError("the scan did not read every stage");
        }
    }
    std::error_code ignored;
    std::filesystem::remove_all(cacheFolder, ignored);
}
BENCHMARK(BM_ScanLargeLibrary)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
