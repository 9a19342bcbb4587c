// SPDX-License-Identifier: MIT
#include "editor/game_program.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "tests/editor/editor_fixture.h"

namespace {

namespace fs = std::filesystem;

// Creates the parent folders, writes a shell stub and sets its permissions. The default owner_all
// includes the owner's execute bit.
void MakeProgram(const fs::path& path, fs::perms perms = fs::perms::owner_all) {
    fs::create_directories(path.parent_path());
    WriteFileBytes(path, "#!/bin/sh\n");
    fs::permissions(path, perms);
}

TEST(GameProgram, BesideTheEditorThenTheInstallsFoldersThenPath) {
    TempFolder root;
    const std::string editor = root.Text() + "editor/";
    const std::string installed = root.Text() + "games/";
    const std::string onPath = root.Text() + "path/";
    fs::create_directories(editor);
    const std::vector<std::string> others{installed, onPath};

    // With no program in any folder, the error names the program and PATH.
    auto found = FindGameProgram(editor, others, "tovar_orb");
    ASSERT_FALSE(found.ok());
    EXPECT_NE(found.error().find("tovar_orb"), std::string::npos);
    EXPECT_NE(found.error().find("PATH"), std::string::npos);

    // Not executable, or a folder of that name: no game there.
    MakeProgram(onPath + "tovar_orb", fs::perms::owner_read | fs::perms::owner_write);
    // A non-executable file on the path folder and a directory of that name in the install folder
    // are both passed over.
    fs::create_directories(installed + "tovar_orb");
    EXPECT_FALSE(FindGameProgram(editor, others, "tovar_orb").ok());

    fs::permissions(onPath + "tovar_orb", fs::perms::owner_all);
    // Once executable, the path folder's program is found. Each later step adds a program to an
    // earlier folder, and that one wins: the install folder beats the path folder, and the
    // editor's own folder beats both.
    EXPECT_EQ(FindGameProgram(editor, others, "tovar_orb").value(), onPath + "tovar_orb");
    fs::remove(installed + "tovar_orb");
    MakeProgram(installed + "tovar_orb");
    EXPECT_EQ(FindGameProgram(editor, others, "tovar_orb").value(), installed + "tovar_orb");
    MakeProgram(editor + "tovar_orb");
    EXPECT_EQ(FindGameProgram(editor, others, "tovar_orb").value(), editor + "tovar_orb");
    // An editor folder without its slash gets one.
    EXPECT_EQ(FindGameProgram(root.Text() + "editor", {}, "tovar_orb").value(),
              editor + "tovar_orb");
}

TEST(GameProgram, PathEntriesThatAreRelativeOrEmptyAreLeftOut) {
    // Relative entries "bin" and ".", and the empty entry between two colons, are dropped.
    // "/usr/games" appears twice but is kept once, and every folder ends in a slash.
    const std::vector<std::string> folders =
        OtherGameFolders("/opt/qxe/", ":bin:.::/usr/games:/usr/local/bin/:/usr/games");
    // The install's folders come first (from the build), then PATH's absolute folders, once.
    for (const std::string& folder : folders) {
        EXPECT_EQ(folder.front(), '/') << folder;
        EXPECT_EQ(folder.back(), '/') << folder;
        EXPECT_EQ(std::count(folders.begin(), folders.end(), folder), 1) << folder;
    }
    const auto games = std::find(folders.begin(), folders.end(), "/usr/games/");
    const auto local = std::find(folders.begin(), folders.end(), "/usr/local/bin/");
    ASSERT_NE(games, folders.end());
    ASSERT_NE(local, folders.end());
    // With no PATH at all, only the install's own folders are left, at most two of them.
    EXPECT_TRUE(OtherGameFolders("/opt/qxe/", nullptr).size() <= 2);
}

using GameProgramSessionTest = EditorTest;

TEST_F(GameProgramSessionTest, TheStartButtonSaysWhyWhenThereIsNoGame) {
    // The scratch folder is the session's program folder, so the program is looked for there. The
    // reason text names the missing program.
    session.CheckGameExecutable();
    EXPECT_FALSE(session.view().launchEnabled);
    EXPECT_NE(session.view().launchReason.find("tovar_orb"), std::string::npos);
    WriteFileBytes(scratch.File("tovar_orb"), "#!/bin/sh\n");
    // Once a tovar_orb file is in the program folder, the check enables Start and clears the
    // reason.
    session.CheckGameExecutable();
    EXPECT_TRUE(session.view().launchEnabled);
    EXPECT_TRUE(session.view().launchReason.empty());
}

TEST(GameProgramSession, AGameElsewhereIsStarted) {
    TempFolder editor;
    TempFolder games;
    MakeProgram(games.File("tovar_orb"));
    ScriptedHost host;
    ProgramPlace place{editor.Text()};
    place.gameFolders = {games.Text()};
    // The editor folder is empty, so StartUp must find the game through gameFolders.
    EditorSession session(host, place, stage::MakeRandomByteSource(1));
    session.StartUp();
    EXPECT_TRUE(session.view().launchEnabled);
    // StartGame hands the found path to the host; one start is recorded.
    session.StartGame();
    ASSERT_EQ(host.startedPrograms.size(), 1u);
    EXPECT_EQ(host.startedPrograms[0], games.File("tovar_orb"));
}

}  // namespace
