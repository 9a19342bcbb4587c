// sdx-scramble: turns a plain stage file into its scrambled form, for making demo stages.
// Usage: sdx-scramble IN.sdt OUT.sdx
#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "stage/scramble.h"

namespace {

int Usage() {
    std::fputs("usage: sdx-scramble IN.sdt OUT.sdx\n", stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        return Usage();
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
