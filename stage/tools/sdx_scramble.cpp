// sdx-scramble: turns a plain stage file into its scrambled form, for making demo stages.
// Usage: sdx-scramble IN.sdt OUT.sdx
#include <cerrno>
#include <cstdio>
#include <random>
#include <string>
#include <string_view>

#include "stage/file_io.h"
#include "stage/scramble.h"
#include "stage/version.h"

namespace {

constexpr const char* Usage = "usage: sdx-scramble IN.sdt OUT.sdx\n       sdx-scramble --version\n";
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
    }
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--version") {
            stage::PrintVersion("sdx-scramble");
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
    // The game and the editor refuse a stage file beyond this bound; scrambling one would only
    // make a file that neither reads.
    const auto read = stage::ReadWholeFile(argv[1], stage::StageFileMaxBytes);
    if (!read) {
        const std::string in = argv[1];
        std::string message = "cannot read " + in;
        switch (read.error()) {
            case stage::ReadFailure::NotRegularFile:
                message = in + " is not a regular file";
                break;
            case stage::ReadFailure::TooLarge:
                message = in + " is larger than " + std::to_string(stage::StageFileMaxBytes) +
                          " bytes, too large for a stage file";
                break;
            case stage::ReadFailure::CannotOpen:
                break;
        }
        std::fprintf(stderr, "sdx-scramble: %s\n", message.c_str());
        return 1;
    }
    const std::string& bytes = *read;
    // The line is scrambled byte for byte as it stands in the file (CP932), without its line end.
    const std::string line = bytes.substr(0, bytes.find_first_of("\r\n"));
    std::random_device device;
    const auto r = static_cast<std::uint8_t>(std::uniform_int_distribution<int>(1, 255)(device));
    const std::string hex = stage::ScrambleStageBytes(line, r);

    if (stage::WriteFileReplacing(argv[2], hex + "\r\n") != stage::WriteStatus::Written) {
        std::fprintf(stderr, "sdx-scramble: cannot write %s: %s\n", argv[2],
                     stage::SystemReason(errno).c_str());
        return 1;
    }
    return 0;
}
