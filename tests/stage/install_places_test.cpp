// SPDX-License-Identifier: MIT
#include "stage/install_places.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "tests/common/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// The install's places relative to the game's folder, as this build was configured.
const std::string InstalledData = std::string(TOVAR_DATA_FROM_GAME) + "/data/";
const std::string InstalledModules = std::string(TOVAR_MODULES_FROM_GAME) + "/";
// The same relative to the editor's folder, the install's bin folder.
const std::string InstalledEditorModules = std::string(TOVAR_MODULES_FROM_BIN) + "/";

TEST(InstallPlaces, BesideTheProgramInABuildTreeElseTheInstallsPlaces) {
    TempFolder prefix;
    const std::string bin = prefix.Text() + "bin/";
    fs::create_directories(bin);

    // An install: nothing beside the program, the parts at their places relative to it.
    EXPECT_EQ(stage::DemoStageFolder(bin), bin + InstalledData);
    EXPECT_EQ(stage::ModuleFolder(bin, "module.so"), bin + InstalledModules);
    EXPECT_EQ(stage::EditorModuleFolder(bin, "module.so"), bin + InstalledEditorModules);

    // A build tree: "data/" and the module beside the program win.
    fs::create_directories(bin + "data");
    WriteFileBytes(bin + "module.so", "");
    EXPECT_EQ(stage::DemoStageFolder(bin), bin + "data/");
    EXPECT_EQ(stage::ModuleFolder(bin, "module.so"), bin);
    EXPECT_EQ(stage::EditorModuleFolder(bin, "module.so"), bin);

    // A file named "data" or a folder named like the module is neither.
    fs::remove(bin + "data");
    WriteFileBytes(bin + "data", "");
    fs::remove(bin + "module.so");
    fs::create_directories(bin + "module.so");
    EXPECT_EQ(stage::DemoStageFolder(bin), bin + InstalledData);
    EXPECT_EQ(stage::ModuleFolder(bin, "module.so"), bin + InstalledModules);
    EXPECT_EQ(stage::EditorModuleFolder(bin, "module.so"), bin + InstalledEditorModules);
}

TEST(InstallPlaces, TheGameIsLookedForBesideTheEditorFirstAndNowhereTwice) {
    const std::vector<std::string> folders = stage::GameProgramFolders("/opt/tovar/bin/");
    ASSERT_FALSE(folders.empty());
    EXPECT_EQ(folders.front(), "/opt/tovar/bin/");
    for (const std::string& folder : folders) {
        EXPECT_EQ(folder.back(), '/') << folder;
        EXPECT_EQ(std::count(folders.begin(), folders.end(), folder), 1) << folder;
    }
}

}  // namespace
