/*
 * Lets the player choose the key type with the arrow keys, showing that type's five lane marks,
 * and writes the choice when Space is pressed. RunKeyConfig clears the window, waits until the
 * keys that led here are released and prints the fixed page once. On each pass after that it
 * redraws only the marks area.
 */
#include "game/key_config_screen.h"

#include "game/screen_helpers.h"

namespace {

// Where the five lane marks stand, between the two arrows.
constexpr int MarksX = 80;
constexpr int MarksY = 112;

void WaitForEntryKeysReleased(Game& game) {
    // The keys that may have brought the player here, so one press does not act twice.
    WaitForRelease(game, Vk::Space);
    WaitForRelease(game, Vk::Shift);
    WaitForRelease(game, Vk::Control);
    WaitForLaneKeysUp(game);
}

void DrawPage(Game& game) {
    SetTextSize(game, 18);
    SetTextWeight(game, FontWeight::Normal);
    SetTextColour(game, Cyan);
    MoveTextPen(game, 70, 20);
    PrintText(game, "KEY CONFIG MODE");

    SetTextSize(game, 12);
    SetTextColour(game, White);
    SetTextWeight(game, FontWeight::Normal);
    MoveTextPen(game, 40, 236);
    PrintText(game, "Left&Right   - SELECT KEYTYPE");
    MoveTextPen(game, 40, 254);
    PrintText(game, "Space  Key   - DECIDE");
    MoveTextPen(game, 56, 120);
    PrintText(game, "←");
    MoveTextPen(game, 248, 120);
    PrintText(game, "→");
}

// Wraps at both ends: with a count of 3, stepping 0 by -1 gives 2 and stepping 2 by +1 gives 0.
std::int16_t StepKeyType(std::int16_t keyType, int step) {
    const int next = keyType + step;
    if (next < 0) {
        return KeyTypeCount - 1;
    }
    if (next >= KeyTypeCount) {
        return 0;
    }
    return static_cast<std::int16_t>(next);
}

}  // namespace

void RunKeyConfig(Game& game) {
    KeyConfig& config = game.keyConfig;
    GameSurfaces& surfaces = game.surfaces;
    ClearWindow(game);
    WaitForEntryKeysReleased(game);
    DrawPage(game);

    while (!KeyDown(game, Vk::Space)) {
        // Clears the 160 by 33 box that the five 32-pixel marks cover before they are redrawn.
        FillBox(game, MarksX, MarksY, 239, 144, Black);
        const int sheet = config.keyType;
        BlitSprite(surfaces.builtInSheets[sheet], surfaces.builtInMasks[sheet], ChipCellSize, 0,
                   ChipCellSize * LaneCount, ChipCellSize, WindowImage(game), MarksX, MarksY);
        const bool left = KeyDown(game, Vk::Left);
        const bool right = KeyDown(game, Vk::Right);
        // Holding neither arrow or both leaves the type as it is. A new type is drawn on the next
        // pass.
        if (left != right) {
            config.keyType = StepKeyType(config.keyType, left ? -1 : 1);
        }
        // A held arrow therefore steps the type about ten times a second.
        WaitMs(game, 100);
    }

    // The key string is set from the chosen type before the write. If the write fails, the warning
    // names the path and the reason, and the choice still stays in game.keyConfig.
    config.keyString = KeyStringOfType(config.keyType);
    auto saved = SaveKeyConfig(config, game.platform.DefaultStageFolder());
    if (!saved) {
        ShowWarning(game, "設定ファイル(" + saved.error().path + ")に書き込めません。\n" +
                              saved.error().reason + "\nキー設定はゲームを終えるまで有効です。");
    }
}
