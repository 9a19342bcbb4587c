// The records' two costs the player could feel: the write after a play (one transaction, on a
// real file in a temporary folder) and the best look-up the music select screen makes, in a
// file of 10 000 plays over 200 stages. Targets: a write median under 5 ms, a look-up under
// 1 ms.
#include <benchmark/benchmark.h>

#include <string>

#include "game/records/record_book.h"
#include "game/records/stage_identity.h"
#include "tests/common/temp_folder.h"

namespace {

constexpr int Stages = 200;
constexpr int Plays = 10000;

records::PlayRecord PlayOf(int n) {
    return records::PlayRecord{
        .playedAt = "2026-12-13T08:30:05Z",
        .stageId = records::StageIdentityOfText("stage " + std::to_string(n % Stages)),
        .fileName = "stage" + std::to_string(n % Stages) + ".sdx",
        .title = "ステージ " + std::to_string(n % Stages),
        .mode = n % 3 == 0 ? records::RecordedMode::Easy : records::RecordedMode::Normal,
        .keyType = 0,
        .offsetMs = 0,
        .ending = records::PlayEnding::Finished,
        .score = (n * 7919) % 1000000,
        .greatCount = 300,
        .goodCount = 20,
        .okCount = 5,
        .badCount = 1,
        .maxCombo = 200,
        .greatRatio = 92,
        .rank = "SS",
        .timingMedianMs = 1.5,
        .timingMeanMs = -0.25,
        .ratePercent = records::NormalRatePercent,
        .paused = records::Paused::No,
        .keyPresses = {},
        .measures = {},
    };
}

// A records file already holding `plays` plays.
struct FilledBook {
    TempFolder folder;
    std::unique_ptr<records::RecordBook> book;
    explicit FilledBook(int plays) : book(records::OpenSqliteRecordBook(folder.File("r.sqlite3"))) {
        for (int n = 0; n < plays; ++n) {
            if (!book->Add(PlayOf(n)).ok()) {
                std::abort();
            }
        }
    }
};

void BM_WriteAfterAPlay(benchmark::State& state) {
    FilledBook filled(Plays);
    int n = Plays;
    for (auto _ : state) {
        auto added = filled.book->Add(PlayOf(n++));
        if (!added.ok()) {
            state.SkipWithError(added.error().reason.c_str());
            break;
        }
        benchmark::DoNotOptimize(added);
    }
}
BENCHMARK(BM_WriteAfterAPlay)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_SelectScreenBestLookUp(benchmark::State& state) {
    FilledBook filled(Plays);
    int n = 0;
    for (auto _ : state) {
        const records::PlayRecord play = PlayOf(n++);
        auto best = filled.book->BestOf(play.stageId, play.mode);
        if (!best.ok() || !best->has_value()) {
            state.SkipWithError("no best found");
            break;
        }
        benchmark::DoNotOptimize(best);
    }
}
BENCHMARK(BM_SelectScreenBestLookUp)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
