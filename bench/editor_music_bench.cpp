// The editor's waveform: the outline of a five-minute MP3 read and gathered into its levels
// (which the editor does once per file, off the window's thread: target under 1 s), and a
// scroll step of the real window with the waveform shown, the session's rows, the controls and
// the paint (target under 16 ms, a frame).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <QScrollBar>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "editor/qt/editor_window.h"
#include "editor/waveform.h"
#include "stage/scramble.h"
#include "tests/editor/scripted_host.h"

namespace {

namespace fs = std::filesystem;
using namespace qxe;

const fs::path& Folder() {
    static const fs::path folder =
        fs::temp_directory_path() / ("bench_editor_music_" + std::to_string(::getpid()));
    return folder;
}

// The bench's own folder, where the build puts the editor's sound module, through which the
// window reads the waveform as the editor does.
std::string ProgramFolder() {
    return fs::read_symlink("/proc/self/exe").parent_path().string() + "/";
}

// Five minutes of a changing stereo sound, made by sox and encoded by lame once.
const std::string& FiveMinuteMp3() {
    static const std::string path = [] {
        fs::create_directories(Folder());
        const std::string make = "cd '" + Folder().string() +
                                 "' && sox -q -n -r 44100 -c 2 long.wav synth 300 pluck 220 pluck"
                                 " 330 tremolo 2 && lame --quiet -b 192 long.wav long.mp3 &&"
                                 " rm long.wav";
        if (std::system(make.c_str()) != 0) {
            std::fprintf(stderr, "sox and lame are needed to make the five-minute MP3\n");
            std::exit(1);
        }
        return (Folder() / "long.mp3").string();
    }();
    return path;
}

void BM_WaveformOfFiveMinuteMp3(benchmark::State& state) {
    const std::string& path = FiveMinuteMp3();
    for (auto _ : state) {
        auto outline = sound::ReadMp3Outline(path, MaxWaveformMs);
        if (!outline) {
            state.SkipWithError(outline.error().what.c_str());
            return;
        }
        const Waveform waveform(std::move(*outline));
        benchmark::DoNotOptimize(waveform.LengthMs());
    }
}
BENCHMARK(BM_WaveformOfFiveMinuteMp3)->Unit(benchmark::kMillisecond)->Iterations(3);

// A saved stage of 150 BPM whose music is the five-minute MP3, with a note on every row, in
// the real window with the waveform shown; each step scrolls the grid by one row and paints.
void BM_ScrollStepWithWaveform(benchmark::State& state) {
    const std::string& mp3 = FiveMinuteMp3();
    ScriptedHost host;
    EditorWindow window(host, ProgramPlace{ProgramFolder(), Folder().string() + "/state/"},
                        stage::MakeRandomByteSource(1));
    window.StartUp();
    EditorSession& session = window.session();
    session.TypeBpmText(0, "150");
    session.CommitBpmCell(0);
    session.TypePropertyText(PropertyBox::Genre, "Bench");
    session.CommitProperty(PropertyBox::Genre);
    session.TypePropertyText(PropertyBox::Music, "long.mp3");
    session.CommitProperty(PropertyBox::Music);
    for (int top = 0; top < 2000; top += GridRows) {
        session.Scroll(top);
        for (int r = 0; r < GridRows; ++r) {
            session.ToggleCell(r * stage::LaneCount + (top + r) % stage::LaneCount);
        }
    }
    // The benchmark may run more than once: each run saves afresh.
    fs::remove(Folder() / "bench.sdt");
    host.AnswerNextFile((Folder() / "bench.sdt").string());
    session.SaveStage(SaveMode::Plain);
    auto outline = sound::ReadMp3Outline(mp3, MaxWaveformMs);
    if (!outline) {
        state.SkipWithError("no outline");
        return;
    }
    session.SetWaveform(mp3, std::make_shared<const Waveform>(std::move(*outline)));
    window.show();
    QApplication::processEvents();
    int top = 0;
    for (auto _ : state) {
        top = (top + 1) % 1900;
        window.gridScrollBar()->setValue(top);
        window.repaint();
    }
    if (!session.view().rows[0].wave) {
        const std::string why =
            "the waveform was not shown" +
            (host.messages.empty() ? std::string() : ": " + host.messages[0].text);
        state.SkipWithError(why.c_str());
    }
}
BENCHMARK(BM_ScrollStepWithWaveform)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ignored;
    fs::remove_all(Folder(), ignored);
    return 0;
}
