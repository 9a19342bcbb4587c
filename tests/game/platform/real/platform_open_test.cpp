// Opening the real platform's window on SDL's offscreen driver: the empty Compose table given
// to SDL's input method is for SDL alone, so that a dialog's text boxes later compose as the
// player's settings say.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>

#include "game/platform/real/real_platform.h"

namespace {

std::optional<std::string> ComposeFile() {
    const char* value = std::getenv("XCOMPOSEFILE");
    return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
}

TEST(RealPlatformOpen, TheComposeSettingIsThePlayersAgainOnceTheWindowIsOpen) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    const std::optional<std::string> cases[] = {std::nullopt, "/home/player/.XCompose"};
    for (const std::optional<std::string>& before : cases) {
        SCOPED_TRACE(before.value_or("(not set)"));
        if (before) {
            setenv("XCOMPOSEFILE", before->c_str(), 1);
        } else {
            unsetenv("XCOMPOSEFILE");
        }
        auto opened = RealPlatform::OpenWindow();
        if (!opened) {
            GTEST_SKIP() << "no window here: " << opened.error();
        }
        EXPECT_EQ(ComposeFile(), before);
        opened.value()->ShowWindow();
        EXPECT_EQ(ComposeFile(), before);
    }
    unsetenv("XCOMPOSEFILE");
}

}  // namespace
