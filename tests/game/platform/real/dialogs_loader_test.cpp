// The dialogs module as the game loads it: the real one beside the executable shows a message
// box with Japanese buttons through Qt; every other file in its place is refused with a reason
// and without a crash.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "game/platform/real/dialogs_loader.h"
#include "game/platform/real/dialogs_module.h"

namespace {

namespace fs = std::filesystem;

// A fresh folder under the system temp folder, removed with everything in it when the object ends.
// Path ends in a slash so a file name can be appended directly, and is empty when mkdtemp failed,
// which every test checks before use.
class ScratchFolder {
  public:
    ScratchFolder() {
        std::string pattern = (fs::temp_directory_path() / "dialogs-loader-XXXXXX").string();
        // mkdtemp rewrites the XXXXXX inside pattern's own buffer, so afterwards pattern names the
        // created folder: "/tmp/dialogs-loader-XXXXXX" becomes, say, "/tmp/dialogs-loader-a1B2c3",
        // and path_ is that plus "/".
        path_ = mkdtemp(pattern.data()) != nullptr ? pattern + "/" : "";
    }
    ~ScratchFolder() {
        // The error_code overload keeps the destructor from throwing when removal fails.
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const std::string& Path() const { return path_; }
    std::string ModulePath() const { return path_ + DialogsModuleFile; }

  private:
    std::string path_;
};

// The platform variable is set before QApplication is built, because Qt chooses its platform
// plugin at construction; the offscreen one lets the box open with no display.
TEST(DialogsModule, TheModuleBesideTheExecutableShowsAMessageBox) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    int argc = 1;
    char name[] = "dialogs_loader_tests";
    char* argv[] = {name, nullptr};
    // QApplication keeps references to argc and argv, so both are locals that live as long as the
    // application does.
    QApplication application(argc, argv);

    const std::optional<std::string> folder = ExecutableFolder();
    ASSERT_TRUE(folder.has_value());
    ASSERT_TRUE(fs::exists(*folder + DialogsModuleFile)) << "the module is built beside us";
    auto loaded = LoadDialogsModule(*folder);
    ASSERT_TRUE(loaded) << loaded.error();

    std::string shown;
    // The timer fires only once an event loop runs, which happens inside the modal ShowMessage. It
    // records the box's text and each button's text, each joined by '|', then clicks No so that
    // ShowMessage returns.
    QTimer::singleShot(0, [&shown] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) {
            return;
        }
        shown = box->text().toStdString();
        for (QAbstractButton* button : box->buttons()) {
            shown += '|';
            shown += button->text().toStdString();
        }
        box->button(QMessageBox::No)->click();
    });
    int pumps = 0;
    const MessageAnswer answer = loaded.value()->ShowMessage(
        "保存しますか？\r二行目", "Tovarinth ORB", MessageIcon::Question, MessageButtons::YesNo,
        DialogOwnerWindow{}, [&pumps] {
            ++pumps;
            return false;
        });
    // No is the answer because the timer clicked No.
    EXPECT_EQ(answer, MessageAnswer::No);
    // The game's CR line break, Qt's Japanese buttons.
    EXPECT_NE(shown.find("保存しますか？\n二行目"), std::string::npos) << shown;
    EXPECT_NE(shown.find("はい(&Y)"), std::string::npos) << shown;
    EXPECT_NE(shown.find("いいえ(&N)"), std::string::npos) << shown;
}

TEST(DialogsModule, AnythingElseInItsPlaceIsRefusedWithAReason) {
    struct Case {
        const char* what;
        std::string source;  // the file put in the module's place; empty: none
        std::string reason;  // a piece of the reason given
    };
    // Each case gets its own scratch folder, so no file is left over from an earlier case.
    const Case cases[] = {
        {"no file", "", DialogsModuleFile},
        {"an empty file", "empty", DialogsModuleFile},
        {"a file of text", "text", DialogsModuleFile},
        {"a library without our entry", TOVAR_NO_ENTRY_MODULE, DialogsModuleEntry},
        {"the module of another build", TOVAR_OTHER_BUILD_MODULE, "another build"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFolder folder;
        ASSERT_FALSE(folder.Path().empty());
        // "empty" and "text" are markers, not paths. Any other non-empty source is the path of a
        // prebuilt library, copied in under the module's file name.
        if (c.source == "empty") {
            std::ofstream(folder.ModulePath()).flush();
        } else if (c.source == "text") {
            std::ofstream(folder.ModulePath()) << "not a library\n";
        } else if (!c.source.empty()) {
            fs::copy_file(c.source, folder.ModulePath());
        }
        auto loaded = LoadDialogsModule(folder.Path());
        ASSERT_FALSE(loaded);
        // The reason must contain the case's piece: the module file name when the file is absent
        // or unloadable, the entry name when the symbol is missing.
        EXPECT_NE(loaded.error().find(c.reason), std::string::npos) << loaded.error();
    }
}

TEST(DialogsModule, AFolderWithoutASlashIsNeverSearchedForElsewhere) {
    // A bare name would send the loader through the library path; the folder "" means here.
    const fs::path here = fs::current_path();
    ScratchFolder folder;
    ASSERT_FALSE(folder.Path().empty());
    // The working directory becomes the scratch folder, so an empty folder argument should make
    // the loader look for "./" plus the module file there.
    fs::current_path(folder.Path());
    auto loaded = LoadDialogsModule("");
    // The old directory is restored before any ASSERT, which would return early and leave the
    // process in a folder that ScratchFolder then deletes.
    fs::current_path(here);
    ASSERT_FALSE(loaded);
    EXPECT_NE(loaded.error().find("./" + std::string(DialogsModuleFile)), std::string::npos)
        << loaded.error();
}

}  // namespace
