// A 60-second AUTO play through tovar-replay --real on SDL's dummy video and audio drivers:
// CPU seconds per second of play (target at most 0.10), and the largest and the 99th-percentile
// gap between two turns of the play loop, each of which polls the keys (targets 3 ms and 2 ms);
// then the same play at 75 % (80 seconds), whose figures are to stay within 30 % of these.
// `bench_play_real K` plays in a real window on $DISPLAY at scale K instead (run it under
// scripts/with-xvfb with XVFB_SCREEN large enough), to weigh the cost of a scaled picture.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr double PlaySeconds = 60.0;

double Seconds(const timeval& t) {
    return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6;
}

// What one play measured: CPU seconds per real second, and the turns' gaps in µs, sorted.
struct PlayFigures {
    double cpuPerSecond = 0;
    std::vector<long long> gapsUs;
};

// Plays the stage in AUTO at `rate` percent; the play lasts PlaySeconds × 100/rate.
std::optional<PlayFigures> Play(const std::filesystem::path& folder,
                                const std::filesystem::path& stage, const char* scale, int rate) {
    const std::string gaps = (folder / "gaps.txt").string();
    const std::string rateText = std::to_string(rate);
    const pid_t child = fork();
    if (child == 0) {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (scale == nullptr) {
            setenv("SDL_VIDEODRIVER", "dummy", 1);
            setenv("QT_QPA_PLATFORM", "offscreen", 1);  // no display at all
        }
        std::freopen("/dev/null", "w", stdout);
        execl(TOVAR_REPLAY, TOVAR_REPLAY, stage.c_str(), "--mode", "auto", "--real", "--turn-gaps",
              gaps.c_str(), "--scale", scale == nullptr ? "1" : scale, "--rate", rateText.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "tovar-replay failed (status %d)\n", status);
        return std::nullopt;
    }
    PlayFigures figures;
    std::ifstream in(gaps);
    for (long long gap = 0; in >> gap;) {
        figures.gapsUs.push_back(gap);
    }
    if (figures.gapsUs.empty()) {
        std::fprintf(stderr, "no turns were timed\n");
        return std::nullopt;
    }
    std::sort(figures.gapsUs.begin(), figures.gapsUs.end());
    const double cpu = Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
    figures.cpuPerSecond = cpu / (PlaySeconds * 100.0 / rate);
    return figures;
}

long long P99(const PlayFigures& f) {
    return f.gapsUs[f.gapsUs.size() * 99 / 100];
}

}  // namespace

int main(int argc, char** argv) {
    const char* scale = argc > 1 ? argv[1] : nullptr;
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("bench_play_real_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    // 480 positions at 120 BPM are 60 seconds; a note on every other position.
    std::string chart;
    for (int p = 0; p < 480; ++p) {
        chart += p % 2 == 1 ? "ZXCVB"[(p / 2) % 5] : '-';
    }
    const std::filesystem::path stage = folder / "minute.sdt";
    std::ofstream(stage, std::ios::binary)
        << "Minute,,Bench,Bench,tone.mid,,,120,1,,,0,120," << chart << "\r\n";
    std::filesystem::copy_file(std::string(TOVAR_TEST_DATA) + "/play/tone.mid",
                               folder / "tone.mid");

    const std::optional<PlayFigures> normal = Play(folder, stage, scale, 100);
    // A practice rate: the play lasts 80 seconds, its loop polls and draws as at 100 %.
    const std::optional<PlayFigures> slow = normal ? Play(folder, stage, scale, 75) : std::nullopt;
    std::filesystem::remove_all(folder);
    if (!normal || !slow) {
        return 1;
    }
    const PlayFigures& f = *normal;
    std::printf("turns: %zu\n", f.gapsUs.size() + 1);
    std::printf("cpu seconds per second of play: %.3f (target <= 0.10)\n", f.cpuPerSecond);
    std::printf("largest gap between key polls: %.2f ms (target <= 3)\n", f.gapsUs.back() / 1000.0);
    std::printf("99th percentile gap: %.2f ms (target <= 2)\n", P99(f) / 1000.0);
    std::printf("median gap: %.2f ms\n", f.gapsUs[f.gapsUs.size() / 2] / 1000.0);
    const PlayFigures& s = *slow;
    std::printf(
        "at 75 %%: turns %zu, cpu seconds per second %.3f (%+.0f %%), 99th percentile "
        "gap %.2f ms (%+.0f %%), median gap %.2f ms (target: within 30 %% of 100 %%)\n",
        s.gapsUs.size() + 1, s.cpuPerSecond, 100.0 * (s.cpuPerSecond / f.cpuPerSecond - 1),
        P99(s) / 1000.0, 100.0 * (static_cast<double>(P99(s)) / static_cast<double>(P99(f)) - 1),
        s.gapsUs[s.gapsUs.size() / 2] / 1000.0);
    return 0;
}
