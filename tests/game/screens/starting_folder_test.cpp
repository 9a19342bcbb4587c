/*
 * Checks which stage folder StartingStageFolder picks at start. It keeps the folder stored in the
 * preferences when that folder exists. Otherwise it falls back to the platform's default folder
 * and leaves one message that names the stored path. An empty stored value falls back without a
 * message. Each case runs on a fresh LibraryGame.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/screens/loading_screen.h"
#include "tests/game/library_fixture.h"

namespace {

TEST(StartingStageFolder, TheKeptFolderWhenThereElseTheDefaultWithAMessage) {
    struct Case {
        std::string kept;  // "<folder>" stands for an existing folder
        bool keptUsed;
        bool warned;
    };
    const Case cases[] = {
        {"", false, false},
        {"<folder>", true, false},
        {"/nonexistent-stage-folder-of-a-gone-drive/", false, true},
        {"<folder>not-a-folder.sdt", false, true},
    };
    for (const Case& c : cases) {
        LibraryGame g;
        // This plain file exists but is not a folder, so the last case points at a path that is
        // there yet must still be refused.
        g.WritePlain("not-a-folder.sdt", "x");
        std::string kept = c.kept;
        // "<folder>" is eight characters long, so substr(8) keeps only the rest. For the last case
        // that gives the fixture folder followed by "not-a-folder.sdt".
        if (kept.starts_with("<folder>")) {
            kept = g.folder.Text() + kept.substr(8);
        }
        g.session.preferences.values.stageFolder = kept;
        const std::string chosen = StartingStageFolder(g.session);
        EXPECT_EQ(chosen, c.keptUsed ? kept : g.platform.DefaultStageFolder()) << kept;
        std::string message = FolderGoneMessageHead;
        message += kept;
        message += FolderGoneMessageTail;
        // A warning is expected to be exactly one message: the head, then the stored path, then
        // the tail. A stored folder that is used, or an empty one, gives no message.
        const std::vector<std::string> expected =
            c.warned ? std::vector<std::string>{message} : std::vector<std::string>{};
        EXPECT_EQ(g.MessageTexts(), expected) << kept;
        // The choice stays for the next start.
        EXPECT_EQ(g.session.preferences.values.stageFolder, kept);
    }
}

}  // namespace
