// The sdx-scramble tool turns a plain stage file into a scrambled one that reads the same.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "stage/cp932.h"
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

}  // namespace
}  // namespace stage
