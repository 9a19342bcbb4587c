// How long the editor's commands take on a chart with a note on every position of 0..1999.
// Each must stay far below what a user notices (tens of milliseconds).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>

#include "editor/editor_session.h"
#include "stage/scramble.h"
#include "tests/editor/scripted_host.h"

namespace {

using namespace qxe;

struct FullChart {
    ScriptedHost host;
    std::string folder =
        (std::filesystem::temp_directory_path() / ("qxe_bench_" + std::to_string(::getpid())))
            .string();
    EditorSession session{host, ProgramPlace{folder + "/", folder + "/state/"},
                          stage::MakeRandomByteSource(1)};

    FullChart() {
        std::filesystem::create_directories(folder);
        session.StartUp();
        session.TypeBpmText(0, "150");
        session.CommitBpmCell(0);
        session.TypePropertyText(PropertyBox::Genre, "Bench");
        session.CommitProperty(PropertyBox::Genre);
        session.TypePropertyText(PropertyBox::Music, "bench.mid");
        session.CommitProperty(PropertyBox::Music);
        for (int top = 0; top < 2000; top += GridRows) {
            session.Scroll(top);
            for (int r = 0; r < GridRows; ++r) {
                session.ToggleCell(r * stage::LaneCount + (top + r) % stage::LaneCount);
            }
        }
        session.Scroll(0);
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
        chart.session.ToggleCell(7);
        chart.session.ToggleCell(7);
    }
}
BENCHMARK(BM_ToggleCellTwice);

// An insertion undone and redone on the full chart, with a history of 1000 steps behind it:
// each must stay under a millisecond.
void BM_UndoRedoInsert(benchmark::State& state) {
    FullChart chart;
    for (int i = 0; i < 1000; ++i) {
        chart.session.ToggleCell(3);
    }
    chart.session.CheckRow(5);
    chart.session.InsertRow();
    for (auto _ : state) {
        chart.session.Undo();
        chart.session.Redo();
    }
}
BENCHMARK(BM_UndoRedoInsert);

// Keyboard charting: a note key on the full chart, its history step and the grid refresh.
void BM_NoteKey(benchmark::State& state) {
    FullChart chart;
    for (auto _ : state) {
        chart.session.PutNote(2);
        chart.session.MoveCursor(CursorMove::Up);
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
        chart.session.MoveCursor(CursorMove::Home);
        for (int key = 0; key < BurstKeys; ++key) {
            chart.session.PutNote(key % stage::LaneCount);
            chart.session.FollowRecoveryCopy(SteadyMs());
        }
        if (chart.session.FollowRecoveryCopy(SteadyMs() + RecoveryCopyDelayMs)) {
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
        chart.session.ToggleCell(7);
        chart.session.KeepRecoveryCopy();
    }
}
BENCHMARK(BM_RecoveryCopyWrite)->Unit(benchmark::kMicrosecond);

// Undo history: what a note key's step takes, over 100 000 keys.
void BM_HistoryOfKeys(benchmark::State& state) {
    constexpr int Keys = 100000;
    for (auto _ : state) {
        ScriptedHost host;
        EditorSession session{host, ProgramPlace{"/nonexistent/"}, stage::MakeRandomByteSource(1)};
        session.StartUp();
        for (int key = 0; key < Keys; ++key) {
            if (session.CursorPosition() == LastGridPosition) {
                session.MoveCursor(CursorMove::Home);
            }
            session.PutNote(key % stage::LaneCount);
        }
        state.counters["bytes_per_step"] =
            static_cast<double>(session.history().memoryUsed()) / Keys;
        state.counters["steps_kept"] = static_cast<double>(session.history().undoCount());
    }
}
BENCHMARK(BM_HistoryOfKeys)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_Scroll(benchmark::State& state) {
    FullChart chart;
    int top = 0;
    for (auto _ : state) {
        top = (top + 20) % 2000;
        chart.session.Scroll(top);
    }
}
BENCHMARK(BM_Scroll);

void BM_InsertThenDeleteRow(benchmark::State& state) {
    FullChart chart;
    for (auto _ : state) {
        chart.session.InsertRow();
        chart.session.DeleteRow();
    }
}
BENCHMARK(BM_InsertThenDeleteRow);

void BM_MeasureDensity(benchmark::State& state) {
    FullChart chart;
    for (auto _ : state) {
        chart.session.MeasureDensity();  // answered No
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
        chart.session.SaveStage(mode);
    }
    chart.host.messages.clear();
}
BENCHMARK(BM_SaveStage)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_LoadStage(benchmark::State& state) {
    FullChart chart;
    const std::string path = chart.File("bench.sdt");
    chart.host.AnswerNextFile(path);
    chart.session.SaveStage(SaveMode::Plain);
    for (auto _ : state) {
        chart.host.AnswerNextFile(path);
        chart.session.LoadStage();
    }
    if (chart.session.document().endPosition != 1999) {
        state.SkipWithError("the saved chart did not load");
    }
}
BENCHMARK(BM_LoadStage)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
