// Peak resident memory of a play with music, MIDI and MP3, through tovar-replay --real on SDL's
// dummy video and audio drivers (targets: at most 60 MB for either at 100 %, 120 MB for a
// five-minute MP3 at any rate), and the seconds from the program's start to the end of a short
// play (the music's opening included).
//
//     bench_music_memory [PERCENT [REPLAY]]
//
// PERCENT (default 100) plays at that rate (passed on as --rate when not 100); REPLAY names
// another tovar-replay to measure, to set two builds side by side. The five-minute MP3 is made
// by sox and lame on the spot.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

struct Run {
    bool ok = false;
    double peakMb = 0.0;
    double seconds = 0.0;
};

Run Play(const std::string& replay, const fs::path& stage, int percent) {
    const auto start = std::chrono::steady_clock::now();
    std::fflush(stdout);  // or the child would print it again
    const pid_t child = fork();
    if (child == 0) {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        std::freopen("/dev/null", "w", stdout);
        const std::string rate = std::to_string(percent);
        if (percent == 100) {
            execl(replay.c_str(), replay.c_str(), stage.c_str(), "--mode", "auto", "--real",
                  static_cast<char*>(nullptr));
        } else {
            execl(replay.c_str(), replay.c_str(), stage.c_str(), "--mode", "auto", "--real",
                  "--rate", rate.c_str(), static_cast<char*>(nullptr));
        }
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    Run run;
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    run.peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0;
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return run;
}

// A stage of 40 positions (5 s at 120 BPM) with a note on every fourth, playing `music`.
fs::path Stage(const fs::path& folder, const std::string& music) {
    std::string chart;
    for (int p = 0; p < 40; ++p) {
        chart += p % 4 == 1 ? "ZXCVB"[(p / 4) % 5] : '-';
    }
    const fs::path stage = folder / (music + ".sdt");
    std::ofstream(stage, std::ios::binary)
        << "Memory,,Bench,Bench," << music << ",,,120,1,,,0,120," << chart << "\r\n";
    return stage;
}

}  // namespace

int main(int argc, char** argv) {
    const int percent = argc > 1 ? std::atoi(argv[1]) : 100;
    const std::string replay = argc > 2 ? argv[2] : TOVAR_REPLAY;
    const fs::path folder =
        fs::temp_directory_path() / ("bench_music_memory_" + std::to_string(getpid()));
    fs::create_directories(folder);
    fs::copy_file(std::string(TOVAR_SOURCE_DATA) + "/storm.mid", folder / "storm.mid");
    const std::string make =
        "cd '" + folder.string() +
        "' && sox -q -n -r 44100 -c 2 long.wav synth 300 pluck 220 pluck 330 tremolo 2 &&"
        " lame --quiet -b 192 long.wav long.mp3 && rm long.wav";
    if (std::system(make.c_str()) != 0) {
        std::fprintf(stderr, "sox and lame are needed to make the five-minute MP3\n");
        fs::remove_all(folder);
        return 1;
    }
    int failures = 0;
    for (const char* music : {"storm.mid", "long.mp3"}) {
        const Run run = Play(replay, Stage(folder, music), percent);
        if (!run.ok) {
            std::fprintf(stderr, "%s: tovar-replay failed\n", music);
            ++failures;
            continue;
        }
        const double target = percent == 100 ? 60.0 : 120.0;
        std::printf(
            "%s at %d %%: peak resident memory %.1f MB (target <= %.0f), %.2f s for a "
            "5-second play\n",
            music, percent, run.peakMb, target, run.seconds);
    }
    fs::remove_all(folder);
    return failures == 0 ? 0 : 1;
}
