// Opening the real platform's window on SDL's offscreen driver: the empty Compose table given
// to SDL's input method is for SDL alone, so that a dialog's text boxes later compose as the
// player's settings say; and what reaches the window's surface when a screen draws.
#include <SDL2/SDL.h>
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

// The pixel at the middle of the window as its surface holds it.
std::uint32_t MiddleOfWindow() {
    SDL_Window* window = SDL_GetWindowFromID(1);
    SDL_Surface* surface = window != nullptr ? SDL_GetWindowSurface(window) : nullptr;
    if (surface == nullptr) {
        return 0xDEADBEEF;
    }
    const auto* row = static_cast<const std::uint8_t*>(surface->pixels) +
                      static_cast<std::ptrdiff_t>(surface->h / 2) * surface->pitch;
    return reinterpret_cast<const std::uint32_t*>(row)[surface->w / 2] & 0x00FFFFFF;
}

void SetMiddleOfWindow(std::uint32_t colour) {
    SDL_Surface* surface = SDL_GetWindowSurface(SDL_GetWindowFromID(1));
    auto* row = static_cast<std::uint8_t*>(surface->pixels) +
                static_cast<std::ptrdiff_t>(surface->h / 2) * surface->pitch;
    reinterpret_cast<std::uint32_t*>(row)[surface->w / 2] = colour;
}

// A screen that draws without presenting is shown at the next gathering of events; one that
// drew nothing since the last present is not shown again, so what is on the window stays.
TEST(RealPlatformOpen, WhatAScreenDrewReachesTheWindowAtTheNextPumpAndNothingElseDoes) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    auto opened = RealPlatform::OpenWindow();
    if (!opened) {
        GTEST_SKIP() << "no window here: " << opened.error();
    }
    RealPlatform& platform = *opened.value();
    platform.ShowWindow();
    ASSERT_NE(SDL_GetWindowFromID(1), nullptr);
    constexpr std::uint32_t Red = 0xFF0000;
    constexpr std::uint32_t Marker = 0x123456;

    FillBox(platform.WindowImage(), 0, 0, WindowSize, WindowSize, Red);
    EXPECT_NE(MiddleOfWindow(), Red) << "shown before any present or pump";
    platform.PumpEvents();
    EXPECT_EQ(MiddleOfWindow(), Red) << "drawn without presenting, and not shown at the pump";

    // Nothing drawn since: a pump leaves the window's pixels as they are.
    SetMiddleOfWindow(Marker);
    platform.PumpEvents();
    EXPECT_EQ(MiddleOfWindow(), Marker) << "shown again with nothing drawn";

    // Drawn and presented: shown at once.
    FillBox(platform.WindowImage(), 0, 0, WindowSize, WindowSize, Black);
    platform.PresentWindow();
    EXPECT_EQ(MiddleOfWindow(), 0u);
}

}  // namespace
