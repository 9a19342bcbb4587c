// The sdx-scramble tool turns a plain stage file into a scrambled one that reads the same.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "stage/cp932.h"
#include "stage/file_io.h"
#include "stage/stage_file.h"
#include "tests/common/temp_folder.h"

namespace stage {
namespace {

std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

TEST(SdxScrambleTool, WritesTheScrambledFormOfThePlainLine) {
    const TempFolder temp;
    ASSERT_FALSE(temp.path.empty());
    const std::filesystem::path& folder = temp.path;
    const std::string line = "夜行列車,Remix,Techno,NoName,night.mid,,,140,3,,,0,140,Z-X";
    std::ofstream(folder / "night.sdt", std::ios::binary) << EncodeCp932(line).value() << "\r\n";

    const std::string command = std::string(SDX_SCRAMBLE_TOOL) + " " +
                                (folder / "night.sdt").string() + " " +
                                (folder / "night.sdx").string();
    ASSERT_EQ(std::system(command.c_str()), 0);

    const std::string bytes = ReadBytes(folder / "night.sdx");
    const std::size_t lineBytes = EncodeCp932(line).value().size();
    EXPECT_EQ(bytes.size(), 2 * lineBytes + 4 + 2);
    EXPECT_TRUE(bytes.ends_with("\r\n"));
    EXPECT_EQ(ReadStageFile(folder / "night.sdx").value(), line);

    const std::string missing = std::string(SDX_SCRAMBLE_TOOL) + " " +
                                (folder / "none.sdt").string() + " " +
                                (folder / "none.sdx").string() + " 2>/dev/null";
    EXPECT_NE(std::system(missing.c_str()), 0);
}

// Runs the tool on IN and OUT with its standard error kept in ERR; a tool that waits on a pipe
// is stopped after a few seconds, so such a fault fails the test instead of holding it.
int RunTool(const std::filesystem::path& in, const std::filesystem::path& out,
            const std::filesystem::path& err) {
    const std::string command = "timeout 5 " + std::string(SDX_SCRAMBLE_TOOL) + " '" + in.string() +
                                "' '" + out.string() + "' 2>'" + err.string() + "'";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// What the game and the editor would refuse is refused here too, at once and with its reason: a
// named pipe (an ordinary open waits for a writer for ever), a folder, and a stage line followed
// by megabytes. Nothing is written.
TEST(SdxScrambleTool, RefusesAnythingButAStageSizedRegularFile) {
    const TempFolder temp;
    ASSERT_FALSE(temp.path.empty());
    const std::string line = EncodeCp932("S,,G,A,m.mid,,,140,3,,,0,140,Z").value();
    ASSERT_EQ(::mkfifo(temp.File("pipe.sdt").c_str(), 0600), 0);
    std::filesystem::create_directory(temp.path / "folder.sdt");
    std::ofstream(temp.path / "huge.sdt", std::ios::binary)
        << line << std::string(StageFileMaxBytes, ' ') << "\r\n";
    const struct {
        const char* in;
        const char* reason;
    } cases[] = {
        {"pipe.sdt", "pipe.sdt is not a regular file"},
        {"folder.sdt", "folder.sdt is not a regular file"},
        {"huge.sdt", "huge.sdt is larger than 4194304 bytes, too large for a stage file"},
        {"none.sdt", "cannot read"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RunTool(temp.path / c.in, temp.path / "out.sdx", temp.path / "err"), 1) << c.in;
        const std::string err = ReadBytes(temp.path / "err");
        EXPECT_NE(err.find(c.reason), std::string::npos) << err;
        EXPECT_TRUE(err.starts_with("sdx-scramble: ")) << err;
        EXPECT_FALSE(std::filesystem::exists(temp.path / "out.sdx")) << c.in;
    }
}

// An output name that is a named pipe would hold an ordinary open until some reader came; the
// scrambled file takes its place instead, as it replaces any earlier file of that name.
TEST(SdxScrambleTool, OutputThatIsAPipeIsReplacedByTheFile) {
    const TempFolder temp;
    ASSERT_FALSE(temp.path.empty());
    const std::string line = "S,,G,A,m.mid,,,140,3,,,0,140,Z";
    std::ofstream(temp.path / "in.sdt", std::ios::binary) << EncodeCp932(line).value() << "\r\n";
    ASSERT_EQ(::mkfifo(temp.File("out.sdx").c_str(), 0600), 0);
    ASSERT_EQ(RunTool(temp.path / "in.sdt", temp.path / "out.sdx", temp.path / "err"), 0)
        << ReadBytes(temp.path / "err");
    EXPECT_TRUE(std::filesystem::is_regular_file(temp.path / "out.sdx"));
    EXPECT_EQ(ReadStageFile(temp.path / "out.sdx").value(), line);
}

}  // namespace
}  // namespace stage
