// How long the editor's commands take on a chart with a note on every position of 0..1999.
// Each must stay far below what a user notices (tens of milliseconds).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>

#include "editor/editor_session.h"
#include "editor/scripted_host.h"
#include "stage/scramble.h"

namespace {

using namespace qxe;

struct FullChart {
    ScriptedHost host;
    std::string folder =
        (std::filesystem::temp_directory_path() / ("qxe_bench_" + std::to_string(::getpid())))
            .string();
    EditorSession model{host, ProgramPlace{folder + "/", folder + "/state/"},
                        stage::MakeRandomByteSource(1)};

    FullChart() {
        std::filesystem::create_directories(folder);
        model.StartUp();
        model.TypeBpmText(0, "150");
        model.CommitBpmCell(0);
        model.TypePropertyText(PropertyBox::Genre, "Bench");
        model.CommitProperty(PropertyBox::Genre);
        model.TypePropertyText(PropertyBox::Music, "bench.mid");
        model.CommitProperty(PropertyBox::Music);
        for (int top = 0; top < 2000; top += GridRows) {
            model.Scroll(top);
            for (int r = 0; r < GridRows; ++r) {
                model.ToggleCell(r * stage::LaneCount + (top + r) % stage::LaneCount);
            }
        }
        model.Scroll(0);
    }
    ~FullChart() {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    std::string File(const char* name) const { return folder + "/" + name; }
};

void BM_ToggleCellTwice(benchmark::State& state) {
    FullChart chart;
    for (auto _ : state) {
        chart.model.ToggleCell(7);
        chart.model.ToggleCell(7);
    }
}
BENCHMARK(BM_ToggleCellTwice);

// An insertion undone and redone on the full chart, with a history of 1000 steps behind it:
// each must stay under a millisecond.
void BM_UndoRedoInsert(benchmark::State& state) {
    FullChart chart;
    for (int i = 0; i < 1000; ++i) {
        chart.model.ToggleCell(3);
    }
    chart.model.CheckRow(5);
    chart.model.InsertRow();
    for (auto _ : state) {
        chart.model.Undo();
        chart.model.Redo();
    }
}
BENCHMARK(BM_UndoRedoInsert);

// Keyboard charting: a note key on the full chart, its history step and the grid refresh.
void BM_NoteKey(benchmark::State& state) {
    FullChart chart;
    for (auto _ : state) {
        chart.model.PutNote(2);
        chart.model.MoveCursor(CursorMove::Up);
    }
}
BENCHMARK(BM_NoteKey);

std::int64_t SteadyMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Keyboard charting at full speed with the recovery copy following it, as the window drives
// it: a burst of 1 442 note keys (a real two-minute chart's), each followed by the copy's look
// at the clock, and the one write the burst costs a second later. Reported per key.
void BM_NoteKeyBurstWithRecoveryCopy(benchmark::State& state) {
    constexpr int BurstKeys = 1442;
    FullChart chart;
    for (auto _ : state) {
        chart.model.MoveCursor(CursorMove::Home);
        for (int key = 0; key < BurstKeys; ++key) {
            chart.model.PutNote(key % stage::LaneCount);
            chart.model.FollowRecoveryCopy(SteadyMs());
        }
        if (chart.model.FollowRecoveryCopy(SteadyMs() + RecoveryCopyDelayMs)) {
            state.SkipWithError("the burst's copy was not written");
        }
    }
    state.counters["per_key"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * BurstKeys,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_NoteKeyBurstWithRecoveryCopy)->Unit(benchmark::kMillisecond);

// One write of the recovery copy of the full chart, made durable before it replaces the last.
void BM_RecoveryCopyWrite(benchmark::State& state) {
    FullChart chart;
    for (auto _ : state) {
        chart.model.ToggleCell(7);
        chart.model.KeepRecoveryCopy();
    }
}
BENCHMARK(BM_RecoveryCopyWrite)->Unit(benchmark::kMicrosecond);

// Undo history: what a note key's step takes, over 100 000 keys.
void BM_HistoryOfKeys(benchmark::State& state) {
    constexpr int Keys = 100000;
    for (auto _ : state) {
        ScriptedHost host;
        EditorSession model{host, ProgramPlace{"/nonexistent/"}, stage::MakeRandomByteSource(1)};
        model.StartUp();
        for (int key = 0; key < Keys; ++key) {
            if (model.CursorPosition() == LastGridPosition) {
                model.MoveCursor(CursorMove::Home);
            }
            model.PutNote(key % stage::LaneCount);
        }
        state.counters["bytes_per_step"] = static_cast<double>(model.history().memoryUsed()) / Keys;
        state.counters["steps_kept"] = static_cast<double>(model.history().undoCount());
    }
}
BENCHMARK(BM_HistoryOfKeys)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_Scroll(benchmark::State& state) {
    FullChart chart;
    int top = 0;
    for (auto _ : state) {
        top = (top + 20) % 2000;
        chart.model.Scroll(top);
    }
}
BENCHMARK(BM_Scroll);

void BM_InsertThenDeleteRow(benchmark::State& state) {
    FullChart chart;
    for (auto _ : state) {
        chart.model.InsertRow();
        chart.model.DeleteRow();
    }
}
BENCHMARK(BM_InsertThenDeleteRow);

void BM_MeasureDensity(benchmark::State& state) {
    FullChart chart;
    for (auto _ : state) {
        chart.model.MeasureDensity();  // answered No
        chart.host.messages.clear();
    }
}
BENCHMARK(BM_MeasureDensity);

void BM_SaveStage(benchmark::State& state) {
    FullChart chart;
    const SaveMode mode = state.range(0) == 0 ? SaveMode::Plain : SaveMode::Scrambled;
    const std::string path = chart.File(mode == SaveMode::Plain ? "bench.sdt" : "bench.sdx");
    for (auto _ : state) {
        std::filesystem::remove(path);
        chart.host.AnswerNextFile(path);
        chart.model.SaveStage(mode);
    }
    chart.host.messages.clear();
}
BENCHMARK(BM_SaveStage)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_LoadStage(benchmark::State& state) {
    FullChart chart;
    const std::string path = chart.File("bench.sdt");
    chart.host.AnswerNextFile(path);
    chart.model.SaveStage(SaveMode::Plain);
    for (auto _ : state) {
        chart.host.AnswerNextFile(path);
        chart.model.LoadStage();
    }
    if (chart.model.document().endPosition != 1999) {
        state.SkipWithError("the saved chart did not load");
    }
}
BENCHMARK(BM_LoadStage)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
