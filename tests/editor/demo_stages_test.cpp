// The plain demo stages of the game's stage folder load in the editor and save back unchanged.
#include <filesystem>

#include "editor_fixture.h"

using namespace qxe;

namespace {

using DemoStagesTest = EditorTest;

TEST_F(DemoStagesTest, EveryPlainDemoStageSavesBackToTheSameBytes) {
    int stages = 0;
    // Only files ending in .sdt are counted and round-tripped.
    for (const auto& entry : std::filesystem::directory_iterator(TOVAR_SOURCE_DATA)) {
        if (entry.path().extension() != ".sdt") {
            continue;
        }
        ++stages;
        const std::string name = entry.path().filename().string();
        SCOPED_TRACE(name);
        host.messages.clear();
        LoadFrom(entry.path().string());
        // The load must post no message at all. The failure text reads messages[0] only when there
        // is one.
        ASSERT_TRUE(host.messages.empty()) << host.messages[0].text;
        EXPECT_EQ(session.view().caption, "QXE -Tovarinth Stage Editor- : " + name);
        SaveAs(name);
        // The save must post exactly one message. Its file must match the source byte for byte.
        ASSERT_EQ(host.messages.size(), 1u) << host.messages.back().text;
        EXPECT_EQ(ReadFileBytes(scratch.File(name)), ReadFileBytes(entry.path().string()));
    }
    // A folder with no .sdt file skips the test rather than passing it empty.
    if (stages == 0) {
        GTEST_SKIP() << "no plain demo stage in " << TOVAR_SOURCE_DATA;
    }
}

}  // namespace
