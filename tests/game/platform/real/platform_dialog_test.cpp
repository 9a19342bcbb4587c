// The real platform's dialogs on SDL's and Qt's offscreen drivers: a message box has Qt's
// Japanese buttons, opens centred over the game window and answers with the button pressed;
// the stage folder dialog is told where the game window is; a key tapped before a dialog does
// not reach the screen after it.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "game/platform/real/dialog_owner.h"
#include "game/platform/real/qt_dialogs.h"
#include "game/platform/real/real_platform.h"

namespace {

// What a message box showed: its button texts, sorted, and where it stood.
struct BoxSeen {
    // Sorted, so that the comparison does not depend on the order in which Qt lays out the
    // buttons.
    std::vector<std::string> buttons;
    QRect geometry;
};

// Scans SDL window ids 1 to 63 and returns the position and size of the first window found. It
// returns an empty QRect when there is none, which the isValid expectation in the folder test then
// catches.
QRect GameWindowArea() {
    for (Uint32 id = 1; id < 64; ++id) {
        if (SDL_Window* window = SDL_GetWindowFromID(id)) {
            int x = 0;
            int y = 0;
            int width = 0;
            int height = 0;
            SDL_GetWindowPosition(window, &x, &y);
            SDL_GetWindowSize(window, &width, &height);
            return {x, y, width, height};
        }
    }
    return {};
}

// Queues a synthetic key-down, with the scancode taken from the keycode, so that the platform
// reads it at its next event gathering as a real press.
void PushKeyDown(SDL_Keycode key) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.keysym.sym = key;
    event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    SDL_PushEvent(&event);
}

}  // namespace

class PlatformDialogTest : public ::testing::Test {
  protected:
    // Both offscreen drivers are set before the platform opens. If Open fails, its reason is kept
    // in whyNot_ and platform_ stays null, so SetUp skips every test. The objects live on the heap
    // so they outlast single tests and are deleted only in TearDownTestSuite.
    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        auto opened = RealPlatform::Open();
        if (!opened) {
            whyNot_ = new std::string(opened.error());
            return;
        }
        platform_ = opened.value().release();
        // The test's own application, so that the dialogs can be replaced without ending it.
        application_ = new QApplication(argc_, argv_);
        platform_->UseDialogs(OpenQtDialogs());
    }
    static void TearDownTestSuite() {
        // The platform is deleted before the application, the reverse of the order in which they
        // were created.
        delete platform_;
        platform_ = nullptr;
        delete application_;
        application_ = nullptr;
        delete whyNot_;
        whyNot_ = nullptr;
    }
    void SetUp() override {
        if (platform_ == nullptr) {
            GTEST_SKIP() << "no real platform here: " << (whyNot_ != nullptr ? *whyNot_ : "");
        }
    }

    // The answer of a message box with `buttons` when the player presses `pressed`, and what it
    // showed meanwhile.
    static MessageAnswer Answer(MessageButtons buttons, QMessageBox::StandardButton pressed,
                                BoxSeen& seen) {
        // The box is modal inside ShowMessageBox, so a zero-delay timer inspects it from the
        // dialog's own event loop. Results go into a shared_ptr copied into the lambda, and seen
        // is filled only after the call returns.
        auto shared = std::make_shared<BoxSeen>();
        QTimer::singleShot(0, [shared, pressed] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr) {
                return;
            }
            for (const QAbstractButton* shown : box->buttons()) {
                shared->buttons.push_back(shown->text().toStdString());
            }
            std::sort(shared->buttons.begin(), shared->buttons.end());
            shared->geometry = box->geometry();
            // button() returns null when the box has no such standard button; in that case nothing
            // is clicked.
            if (QAbstractButton* button = box->button(pressed)) {
                button->click();
            }
        });
        const MessageAnswer answer =
            platform_->ShowMessageBox("ステージデータの読み込みに失敗しました。", "Tovarinth ORB",
                                      MessageIcon::Warning, buttons);
        seen = *shared;
        return answer;
    }

    static inline int argc_ = 1;
    static inline char name_[] = "platform_dialog_tests";
    static inline char* argv_[] = {name_, nullptr};
    static inline QApplication* application_ = nullptr;
    static inline RealPlatform* platform_ = nullptr;
    static inline std::string* whyNot_ = nullptr;
};

TEST_F(PlatformDialogTest, MessageBoxButtonsAreJapaneseAndAnswer) {
    struct Case {
        MessageButtons buttons;
        QMessageBox::StandardButton pressed;
        MessageAnswer answer;
        std::vector<std::string> texts;
    };
    // The texts are written in display order and sorted at the comparison. "OK" sorts first
    // because its ASCII bytes are below the UTF-8 bytes of the Japanese texts.
    const std::vector<Case> cases = {
        {MessageButtons::Ok, QMessageBox::Ok, MessageAnswer::Ok, {"OK"}},
        {MessageButtons::OkCancel,
         QMessageBox::Cancel,
         MessageAnswer::Cancel,
         {"OK", "キャンセル"}},
        {MessageButtons::YesNo, QMessageBox::Yes, MessageAnswer::Yes, {"いいえ(&N)", "はい(&Y)"}},
        {MessageButtons::YesNoCancel,
         QMessageBox::No,
         MessageAnswer::No,
         {"いいえ(&N)", "はい(&Y)", "キャンセル"}},
    };
    for (const Case& c : cases) {
        BoxSeen seen;
        EXPECT_EQ(Answer(c.buttons, c.pressed, seen), c.answer);
        std::vector<std::string> texts = c.texts;
        std::sort(texts.begin(), texts.end());
        EXPECT_EQ(seen.buttons, texts);
    }
}

TEST_F(PlatformDialogTest, MessageBoxOpensCentredOverTheGameWindow) {
    BoxSeen seen;
    Answer(MessageButtons::Ok, QMessageBox::Ok, seen);
    ASSERT_TRUE(seen.geometry.isValid());
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The expected place is computed at the box's own shown size. x and y are compared separately
    // so that a failure shows which one is off.
    const QPoint expected = CentredOver(GameWindowArea(), seen.geometry.size(), screen);
    EXPECT_EQ(seen.geometry.x(), expected.x());
    EXPECT_EQ(seen.geometry.y(), expected.y());
}

TEST_F(PlatformDialogTest, FolderDialogIsToldWhereTheGameWindowIs) {
    DialogOwner owner;
    std::string asked;
    platform_->UseDialogs(OpenQtDialogs([&](const std::string& folder, const DialogOwner& given) {
        asked = folder;
        owner = given;
        return std::optional<std::string>("/stages/other/");
    }));
    const std::optional<std::string> chosen = platform_->ChooseStageFolder("/stages/");
    platform_->UseDialogs(OpenQtDialogs());
    EXPECT_EQ(chosen.value_or("none"), "/stages/other/");
    EXPECT_EQ(asked, "/stages/");
    EXPECT_EQ(owner.area, GameWindowArea());
    EXPECT_TRUE(owner.area.isValid());
    // Qt's offscreen screens cannot hold an SDL window.
    EXPECT_EQ(owner.window, nullptr);
}

TEST_F(PlatformDialogTest, KeyTappedBeforeADialogIsForgottenAfterIt) {
    PushKeyDown(SDLK_RETURN);
    // A tapped key reads as KeyDownState on the first query and as 0 after that.
    ASSERT_EQ(platform_->KeyState(Vk::Enter), KeyDownState) << "a tap counts once";
    EXPECT_EQ(platform_->KeyState(Vk::Enter), 0);

    // This second tap is still queued when the box opens; Enter reads 0 after it, so the pending
    // press was dropped across the dialog.
    PushKeyDown(SDLK_RETURN);
    BoxSeen seen;
    Answer(MessageButtons::Ok, QMessageBox::Ok, seen);
    EXPECT_EQ(platform_->KeyState(Vk::Enter), 0);
}
