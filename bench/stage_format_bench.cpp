// The stage format on the longest chart it can hold: 2001 positions, a BPM change on every one,
// and a double-byte stage name.
#include <benchmark/benchmark.h>

#include "stage/cp932.h"
#include "stage/scramble.h"
#include "stage/stage_file.h"
#include "stage/stage_line.h"
#include "stage/stage_text.h"

namespace {

// The end is MaxPosition, so every position from 0 to it holds a value; position 205, for example,
// gets BPM 105 (100 + 205 % 100) and lane 1 (205 % 6).
stage::StageLineDocument LongestDocument() {
    stage::StageLineDocument document;
    document.header = {"夜行列車",    "ﾘﾐｯｸｽ",    "Techno", "NoName", "night.mid",
                       "nightbg.png", "ball.png", "140",    10};
    document.endPosition = stage::MaxPosition;
    for (int p = 0; p <= stage::MaxPosition; ++p) {
        document.bpm[static_cast<std::size_t>(p)] = static_cast<std::int16_t>(100 + p % 100);
        document.lanes[static_cast<std::size_t>(p)] = static_cast<std::uint8_t>(p % 6);
    }
    return document;
}

// Built once before any benchmark runs, so each read benchmark parses the same line and times only
// the reading.
const std::string Line = stage::BuildStageLine(LongestDocument());
// Relies on the encoding succeeding; every benchmark below depends on these bytes.
const std::string LineBytes = stage::EncodeCp932(Line).value();
// The input to the decode benchmark: the scrambled bytes ended by CR LF, as a line of a file.
const std::string Hex = stage::ScrambleStageBytes(LineBytes, 99) + "\r\n";

void BM_BuildStageLine(benchmark::State& state) {
    // The document is built outside the timed loop, so only BuildStageLine is measured.
    const stage::StageLineDocument document = LongestDocument();
    for (auto _ : state) {
        // DoNotOptimize keeps the result, so the call cannot be dropped as unused.
        benchmark::DoNotOptimize(stage::BuildStageLine(document));
    }
}
BENCHMARK(BM_BuildStageLine);

void BM_ScrambleStageText(benchmark::State& state) {
    // Made once outside the loop and passed to every call.
    const stage::RandomByteSource random = stage::MakeRandomByteSource(1);
    for (auto _ : state) {
        benchmark::DoNotOptimize(stage::ScrambleStageText(Line, random));
    }
}
BENCHMARK(BM_ScrambleStageText);

void BM_DecodeScrambledFile(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(stage::DecodeStageFileBytes(Hex, stage::StageFileForm::Scrambled));
    }
}
BENCHMARK(BM_DecodeScrambledFile);

void BM_ReadStageTextForGame(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(stage::ReadStageTextForGame(Line));
    }
}
BENCHMARK(BM_ReadStageTextForGame);

void BM_ReadStageTextForEditor(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(stage::ReadStageTextForEditor(Line));
    }
}
BENCHMARK(BM_ReadStageTextForEditor);

void BM_ReadStageHeaderFields(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(stage::ReadStageHeaderFields(Line));
    }
}
BENCHMARK(BM_ReadStageHeaderFields);

}  // namespace

BENCHMARK_MAIN();
