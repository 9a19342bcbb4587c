// Start-up services: the single-instance lock and the game launch button.
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

#include "editor_fixture.h"
#include "stage/single_instance.h"

using namespace qxe;
using namespace stage;

namespace {

TEST(SingleInstanceTest, ASecondLockIsRefusedUntilTheFirstEnds) {
    TempFolder runtime;
    // The pointer from getenv is copied into a string before setenv, because setenv may reuse the
    // storage the pointer refers to.
    const char* previous = std::getenv("XDG_RUNTIME_DIR");
    const std::string saved = previous ? previous : "";
    ::setenv("XDG_RUNTIME_DIR", runtime.Text().c_str(), 1);
    // The lock path is the runtime folder's text with the program name and ".lock" appended.
    EXPECT_EQ(InstanceLockPath("qxe"), runtime.Text() + "qxe.lock");
    {
        const InstanceLock first = TakeInstanceLock("qxe");
        EXPECT_EQ(first.state, InstanceState::First);
        // A second lock of the same name is refused while the first InstanceLock still lives.
        const InstanceLock second = TakeInstanceLock("qxe");
        EXPECT_EQ(second.state, InstanceState::AlreadyRunning);
        // Locks are kept per program name, so another name is unaffected.
        const InstanceLock other = TakeInstanceLock("another_program");
        EXPECT_EQ(other.state, InstanceState::First);
    }
    // The three locks ended with their block, so the name can be taken again.
    const InstanceLock again = TakeInstanceLock("qxe");
    EXPECT_EQ(again.state, InstanceState::First);
    // Restoring or unsetting the variable keeps the private folder out of later tests.
    if (previous) {
        ::setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
    } else {
        ::unsetenv("XDG_RUNTIME_DIR");
    }
}

using LaunchTest = EditorTest;

TEST_F(LaunchTest, TheButtonFollowsTheGameBesideTheEditorAtStartUpOnly) {
    EXPECT_FALSE(session.view().launchEnabled);  // the scratch folder has no game
    std::filesystem::create_directory(scratch.File("tovar_orb"));
    // The flag changes only when CheckGameExecutable runs, not when the folder changes.
    session.CheckGameExecutable();
    EXPECT_FALSE(session.view().launchEnabled);  // a folder of that name is no game
    std::filesystem::remove(scratch.File("tovar_orb"));
    // Nor is a named pipe, which is never opened: an open would wait for a writer for ever.
    ASSERT_EQ(::mkfifo(scratch.File("tovar_orb").c_str(), 0700), 0);
    session.CheckGameExecutable();
    EXPECT_FALSE(session.view().launchEnabled);
    std::filesystem::remove(scratch.File("tovar_orb"));
    WriteFileBytes(scratch.File("tovar_orb"), "#!/bin/sh\n");
    EXPECT_FALSE(session.view().launchEnabled);  // not checked again by itself
    session.CheckGameExecutable();
    EXPECT_TRUE(session.view().launchEnabled);
    // Resetting the document leaves the launch flag as it was.
    session.ResetDocument();
    EXPECT_TRUE(session.view().launchEnabled);
}

TEST_F(LaunchTest, StartGameStartsTheGameBesideTheEditor) {
    session.StartGame();
    ASSERT_EQ(host.startedPrograms.size(), 1u);
    EXPECT_EQ(host.startedPrograms[0], scratch.Text() + "tovar_orb");
    EXPECT_TRUE(host.messages.empty());

    // A failed start is reported as one warning naming the game.
    host.startSucceeds = false;
    WriteFileBytes(scratch.File("tovar_orb"), "#!/bin/sh\n");
    session.StartGame();
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0],
              (Message{"tovar_orb を起動できませんでした。", "TovarinthStageEditor",
                       MessageIcon::Warning, MessageButtons::Ok}));
}

TEST(GamePathTest, AProgramFolderWithoutItsSlashGetsOne) {
    ScriptedHost host;
    // "/opt/tovar" has no trailing slash; the session adds one, giving "/opt/tovar/tovar_orb".
    EditorSession session(host, ProgramPlace{"/opt/tovar"}, stage::MakeRandomByteSource(1));
    session.StartGame();
    ASSERT_EQ(host.startedPrograms.size(), 1u);
    EXPECT_EQ(host.startedPrograms[0], "/opt/tovar/tovar_orb");
}

}  // namespace
