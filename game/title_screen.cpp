#include "game/title_screen.h"

#include <string>

#include "game/key_config_screen.h"
#include "game/screen_helpers.h"

namespace {

enum class TitleVariant { First, AfterKeyConfig };

void DrawTitlePicture(Game& game) {
    // The title picture always comes from the game's own data folder, whatever stage folder
    // the player chose; without it the page shows its texts on black.
    Surface& picture = game.surfaces.background;
    picture = game.platform.LoadPngPicture(game.platform.DefaultStageFolder() + "titlebg.png")
                  .value_or(Surface(WindowSize, WindowSize, Black));
    // Rows 64 to 319 of the picture fill the window's rows 0 to 255.
    BlitCopy(picture, 0, 64, 320, 256, WindowImage(game), 0, 0);
}

void DrawTitlePage(Game& game, TitleVariant variant) {
    ClearWindow(game);
    DrawTitlePicture(game);

    SetTextSize(game, 12);
    SetTextColour(game, Green);
    SetTextWeight(game, FontWeight::Bold);
    if (variant == TitleVariant::First) {
        MoveTextPen(game, 64, 10);
        PrintText(game, "The Simple Music Game");
    } else {
        MoveTextPen(game, 72, 20);
        PrintText(game, "The Near Music Game");
    }
    SetTextSize(game, 12);
    SetTextColour(game, Yellow);
    MoveTextPen(game, 160, 190);
    PrintText(game, std::string("Version ") + VersionText);

    // The press that closed the key configuration, or a key still held from start-up, must not
    // act on the page: the prompts appear only once both keys are up.
    while (KeyDown(game, Vk::Space) || KeyDown(game, Vk::Shift)) {
        WaitMs(game, 1);
    }

    SetTextSize(game, 12);
    SetTextWeight(game, FontWeight::Bold);
    SetTextColour(game, Cyan);
    MoveTextPen(game, 35, 220);
    PrintText(game, "Push Space Key To Start Game");
    MoveTextPen(game, 35, 240);
    PrintText(game, "Push Shift Key To Key Config");
    SetTextSize(game, 12);
    SetTextColour(game, White);
    MoveTextPen(game, 30, 280);
    PrintText(game, TitleCreditLine);
}

}  // namespace

void ShowTitle(Game& game) {
    SetCaption(game, WindowCaption);
    DrawTitlePage(game, TitleVariant::First);
    while (!KeyDown(game, Vk::Space)) {
        if (KeyDown(game, Vk::Shift)) {
            RunKeyConfig(game);
            SetCaption(game, WindowCaption);
            DrawTitlePage(game, TitleVariant::AfterKeyConfig);
        }
        WaitMs(game, 1);
    }
}
