// Keys across a message box or dialog on the simulated platform: a key that is down when the box
// closes (the key that closed it, or one held through it) reads as up until it is let go; every
// other key reads as it is.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "tests/game/platform_fixture.h"

namespace {

enum class Modal { MessageBox, FolderDialog };

void Open(SimPlatform& platform, Modal modal) {
    if (modal == Modal::MessageBox) {
        platform.ShowMessageBox("text", "caption", MessageIcon::Warning, MessageButtons::Ok);
    } else {
        platform.ChooseStageFolder("data/");
    }
}

bool Down(SimPlatform& platform, int key) {
    return platform.KeyState(key) != 0;
}

TEST(PlatformModalKeys, AKeyDownWhenTheBoxClosesCountsOnlyAfterItsRelease) {
    for (const Modal modal : {Modal::MessageBox, Modal::FolderDialog}) {
        SCOPED_TRACE(modal == Modal::MessageBox ? "message box" : "folder dialog");
        SimPlatform platform;
        const std::uint32_t t = platform.Now();
        platform.PressKey(Vk::Enter, t, t + 100);        // closes the box, held on
        platform.PressKey(Vk::Enter, t + 100, t + 150);  // held on: the same press
        platform.PressKey(Vk::Enter, t + 300, t + 400);  // pressed again after the release
        platform.PressKey('Z', t + 50, t + 500);         // pressed after the box
        platform.PressKey('X', t - 10, t);               // let go before the box closed
        platform.HoldKey(Vk::Space, t);                  // held for ever
        Open(platform, modal);

        const struct {
            std::uint32_t at;
            bool enter, z, x, space;
        } expected[] = {
            {t, false, false, false, false},          {t + 60, false, true, false, false},
            {t + 149, false, true, false, false},     {t + 200, false, true, false, false},
            {t + 300, true, true, false, false},      {t + 450, false, true, false, false},
            {t + 100000, false, false, false, false},
        };
        for (const auto& e : expected) {
            platform.Sleep(e.at - platform.Now());
            SCOPED_TRACE("at +" + std::to_string(e.at - t) + " ms");
            EXPECT_EQ(Down(platform, Vk::Enter), e.enter);
            EXPECT_EQ(Down(platform, 'Z'), e.z);
            EXPECT_EQ(Down(platform, 'X'), e.x);
            EXPECT_EQ(Down(platform, Vk::Space), e.space);
        }
    }
}

TEST(PlatformModalKeys, AKeyHeldOverTwoBoxesWaitsForItsOneRelease) {
    SimPlatform platform;
    const std::uint32_t t = platform.Now();
    platform.PressKey(Vk::Enter, t, t + 200);
    Open(platform, Modal::MessageBox);
    platform.Sleep(100);
    Open(platform, Modal::FolderDialog);
    EXPECT_FALSE(Down(platform, Vk::Enter));
    platform.PressKey(Vk::Enter, t + 250, t + 260);
    platform.Sleep(150);
    EXPECT_TRUE(Down(platform, Vk::Enter));
}

}  // namespace
