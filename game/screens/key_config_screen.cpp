#include "game/screens/key_config_screen.h"

#include "game/screens/canvas.h"
#include "game/screens/controller_page.h"
#include "game/screens/key_polls.h"
#include "game/screens/message_boxes.h"
#include "game/screens/waits.h"

namespace {

// Where the five lane marks stand, between the two arrows.
constexpr int MarksX = 80;
constexpr int MarksY = 112;

void WaitForEntryKeysReleased(Session& session) {
    // The keys that may have brought the player here, so one press does not act twice.
    WaitForRelease(session, Vk::Space);
    WaitForRelease(session, Vk::Shift);
    WaitForRelease(session, Vk::Control);
    WaitForLaneKeysUp(session);
}

void DrawPage(Canvas& canvas) {
    canvas.SetTextSize(18);
    canvas.SetTextWeight(FontWeight::Normal);
    canvas.SetTextColour(Cyan);
    canvas.MoveTextPen(70, 20);
    canvas.PrintText("KEY CONFIG MODE");

    canvas.SetTextSize(12);
    canvas.SetTextColour(White);
    canvas.SetTextWeight(FontWeight::Normal);
    canvas.MoveTextPen(40, 236);
    canvas.PrintText("Left&Right   - SELECT KEYTYPE");
    canvas.MoveTextPen(40, 254);
    canvas.PrintText("Space  Key   - DECIDE");
    // The controller page's key, below the lines the screen always had.
    canvas.MoveTextPen(40, 272);
    canvas.PrintText("G      Key   - CONTROLLER");
    canvas.MoveTextPen(56, 120);
    canvas.PrintText("←");
    canvas.MoveTextPen(248, 120);
    canvas.PrintText("→");
}

// The five lane marks of the key type, unlit, in place of the ones before.
void DrawLaneMarks(Canvas& canvas, const GameSurfaces& surfaces, std::int16_t keyType) {
    canvas.FillBox(MarksX, MarksY, 239, 144, Black);
    BlitSprite(surfaces.builtInSheets[keyType], surfaces.builtInMasks[keyType], ChipCellSize, 0,
               ChipCellSize * LaneCount, ChipCellSize, canvas.WindowImage(), MarksX, MarksY);
}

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

void RunKeyConfig(Session& session) {
    KeyConfig& config = session.keyConfig;
    Canvas canvas = CanvasOf(session);
    canvas.ClearWindow();
    WaitForEntryKeysReleased(session);
    DrawPage(canvas);

    while (!KeyDown(session, Vk::Space)) {
        DrawLaneMarks(canvas, session.surfaces, config.keyType);
        if (KeyDown(session, 'G')) {
            RunControllerPage(session);
            canvas.ClearWindow();
            DrawPage(canvas);
            continue;
        }
        const bool left = KeyDown(session, Vk::Left);
        const bool right = KeyDown(session, Vk::Right);
        if (left != right) {
            config.keyType = StepKeyType(config.keyType, left ? -1 : 1);
        }
        // A held arrow therefore steps the type about ten times a second.
        WaitMs(session, 100);
    }

    config.keyString = KeyStringOfType(config.keyType);
    ApplyControllerKeys(session);
    auto saved =
        SaveKeyConfig(config, KeySettingsPlaceOfEnvironment(session.platform.DefaultStageFolder()));
    if (!saved) {
        ShowWarning(session, "設定ファイル(" + saved.error().path + ")に書き込めません。\n" +
                                 saved.error().reason + "\nキー設定はゲームを終えるまで有効です。");
    }
}
