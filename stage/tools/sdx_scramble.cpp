// sdx-scramble: turns a plain stage file into its scrambled form, for making demo stages.
// Usage: sdx-scramble IN.sdt OUT.sdx
#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>

#include "stage/scramble.h"

namespace {

constexpr const char* Usage = "usage: sdx-scramble IN.sdt OUT.sdx\n";
constexpr const char* Help =
    "Writes the first line of the plain stage file IN.sdt scrambled, with a random first\n"
    "byte, as OUT.sdx; the game and the editor read it as they read the plain file.\n";

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::printf("%s\n%s", Usage, Help);
            return 0;
        }
        if (arg.size() > 1 && arg[0] == '-') {
            std::fprintf(stderr, "sdx-scramble: unknown option %s\n%s", argv[i], Usage);
            return 2;
        }
    }
    if (argc != 3) {
        std::fputs(Usage, stderr);
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "sdx-scramble: cannot read %s\n", argv[1]);
        return 1;
    }
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // The line is scrambled byte for byte as it stands in the file (CP932), without its line end.
    const std::string line = bytes.substr(0, bytes.find_first_of("\r\n"));
    std::random_device device;
    const auto r = static_cast<std::uint8_t>(std::uniform_int_distribution<int>(1, 255)(device));
    const std::string hex = stage::ScrambleStageBytes(line, r);

    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out << hex << "\r\n";
    out.close();
    if (!out) {
        std::fprintf(stderr, "sdx-scramble: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
