// The texts a screen printed on the window, as boxes measured with the real fonts, and the check
// that every one stays inside the picture and clear of the others.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/platform/common/text_renderer.h"
#include "game/platform/game_window.h"
#include "game/platform/sim/sim_platform.h"

struct TextBox {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    std::string text;
};

inline std::vector<TextBox> WindowTextBoxes(const SimPlatform& platform, TextRenderer& fonts) {
    std::vector<TextBox> boxes;
    for (const SimText& shown : platform.Texts()) {
        if (shown.onWindow) {
            boxes.push_back({shown.x, shown.y, shown.x + fonts.Measure(shown.style, shown.text),
                             shown.y + shown.style.points * 4 / 3, shown.text});
        }
    }
    return boxes;
}

inline void ExpectInsideAndApart(const std::vector<TextBox>& boxes) {
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const TextBox& a = boxes[i];
        EXPECT_TRUE(a.left >= 0 && a.top >= 0 && a.right <= WindowSize && a.bottom <= WindowSize)
            << '"' << a.text << "\" reaches " << a.right << "," << a.bottom;
        for (std::size_t j = i + 1; j < boxes.size(); ++j) {
            const TextBox& b = boxes[j];
            const bool overlap =
                a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
            EXPECT_FALSE(overlap) << '"' << a.text << "\" at " << a.left << "," << a.top
                                  << " and \"" << b.text << "\" at " << b.left << "," << b.top;
        }
    }
}
