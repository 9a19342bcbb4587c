#include "game/screens/title_screen.h"

#include <string>

#include "game/screens/canvas.h"
#include "game/screens/caption.h"
#include "game/screens/key_config_screen.h"
#include "game/screens/key_polls.h"
#include "game/screens/waits.h"
#include "stage/credits.h"

namespace {

enum class TitleVariant { First, AfterKeyConfig };

// The title picture always comes from the game's own data folder, whatever stage folder the
// player chose; without it the page shows its texts on black.
const Surface& LoadTitlePicture(Session& session) {
    Surface& picture = session.surfaces.background;
    picture = session.platform.LoadPngPicture(session.platform.DefaultStageFolder() + "titlebg.png")
                  .value_or(Surface(WindowSize, WindowSize, Black));
    return picture;
}

void DrawTitleHeading(Canvas& canvas, const Surface& picture, TitleVariant variant) {
    // Rows 64 to 319 of the picture fill the window's rows 0 to 255.
    BlitCopy(picture, 0, 64, 320, 256, canvas.WindowImage(), 0, 0);

    canvas.SetTextSize(12);
    canvas.SetTextColour(Green);
    canvas.SetTextWeight(FontWeight::Bold);
    if (variant == TitleVariant::First) {
        canvas.MoveTextPen(64, 10);
        canvas.PrintText("The Simple Music Game");
    } else {
        canvas.MoveTextPen(72, 20);
        canvas.PrintText("The Near Music Game");
    }
    canvas.SetTextSize(12);
    canvas.SetTextColour(Yellow);
    canvas.MoveTextPen(160, 190);
    canvas.PrintText(std::string("Version ") + stage::GameVersion);
}

void DrawTitlePrompts(Canvas& canvas) {
    canvas.SetTextSize(12);
    canvas.SetTextWeight(FontWeight::Bold);
    canvas.SetTextColour(Cyan);
    canvas.MoveTextPen(35, 220);
    canvas.PrintText("Push Space Key To Start Game");
    canvas.MoveTextPen(35, 240);
    canvas.PrintText("Push Shift Key To Key Config");
    canvas.SetTextSize(12);
    canvas.SetTextColour(White);
    canvas.MoveTextPen(30, 280);
    canvas.PrintText(stage::CreditLine);
}

void ShowTitlePage(Session& session, TitleVariant variant) {
    Canvas canvas = CanvasOf(session);
    canvas.ClearWindow();
    DrawTitleHeading(canvas, LoadTitlePicture(session), variant);

    // The press that closed the key configuration, or a key still held from start-up, must not
    // act on the page: the prompts appear only once both keys are up.
    while (KeyDown(session, Vk::Space) || KeyDown(session, Vk::Shift)) {
        WaitMs(session, 1);
    }
    DrawTitlePrompts(canvas);
}

}  // namespace

void ShowTitle(Session& session) {
    SetCaption(session, WindowCaption());
    ShowTitlePage(session, TitleVariant::First);
    while (!KeyDown(session, Vk::Space)) {
        if (KeyDown(session, Vk::Shift)) {
            RunKeyConfig(session);
            SetCaption(session, WindowCaption());
            ShowTitlePage(session, TitleVariant::AfterKeyConfig);
        }
        WaitMs(session, 1);
    }
}
