// A 60-second AUTO play through tovar-replay --real on SDL's dummy video and audio drivers:
// CPU seconds per second of play (target at most 0.10), and the largest and the 99th-percentile
// gap between two turns of the play loop, each of which polls the keys (targets 3 ms and 2 ms).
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
#include <string>
#include <vector>

namespace {

constexpr double PlaySeconds = 60.0;

double Seconds(const timeval& t) {
    return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6;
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
    const std::string gaps = (folder / "gaps.txt").string();

    const pid_t child = fork();
    if (child == 0) {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (scale == nullptr) {
            setenv("SDL_VIDEODRIVER", "dummy", 1);
            setenv("QT_QPA_PLATFORM", "offscreen", 1);  // no display at all
        }
        std::freopen("/dev/null", "w", stdout);
        execl(TOVAR_REPLAY, TOVAR_REPLAY, stage.c_str(), "--mode", "auto", "--real", "--turn-gaps",
              gaps.c_str(), "--scale", scale == nullptr ? "1" : scale, static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "tovar-replay failed (status %d)\n", status);
        return 1;
    }
    std::vector<long long> gapsUs;
    std::ifstream in(gaps);
    for (long long gap = 0; in >> gap;) {
        gapsUs.push_back(gap);
    }
    std::filesystem::remove_all(folder);
    if (gapsUs.empty()) {
        std::fprintf(stderr, "no turns were timed\n");
        return 1;
    }
    std::sort(gapsUs.begin(), gapsUs.end());
    const double cpu = Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
    const long long p99 = gapsUs[gapsUs.size() * 99 / 100];
    std::printf("turns: %zu\n", gapsUs.size() + 1);
    std::printf("cpu seconds per second of play: %.3f (target <= 0.10)\n", cpu / PlaySeconds);
    std::printf("largest gap between key polls: %.2f ms (target <= 3)\n", gapsUs.back() / 1000.0);
    std::printf("99th percentile gap: %.2f ms (target <= 2)\n", p99 / 1000.0);
    std::printf("median gap: %.2f ms\n", gapsUs[gapsUs.size() / 2] / 1000.0);
    return 0;
}
