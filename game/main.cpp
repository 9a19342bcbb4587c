// tovar_orb: start-up, the endless cycle of screens, and the shutdown when the player closes
// the window (the only way the game ends).
#include <QApplication>
#include <QMessageBox>

#include "game/game.h"
#include "game/key_config.h"
#include "game/key_config_screen.h"
#include "game/platform/real/real_platform.h"
#include "game/platform/real/single_instance.h"
#include "game/screen_helpers.h"
#include "game/sprites.h"

namespace {

// Everything before the title, in the order the game has always done it.
void StartUp(Game& game) {
    Platform& platform = game.platform;
    DrawBuiltInSprites(platform, game.surfaces);
    game.playMode = PlayMode::Normal;
    platform.Mp3Init();
    game.keyConfig = LoadKeyConfig(platform.DefaultStageFolder());
    SetCaption(game, WindowCaption);
    game.stageFolder = platform.DefaultStageFolder();
    game.chart.loadedFile.clear();
}

// Stands in for the title and the music select screens until they exist: a black window that
// waits, with the key configuration on Shift.
void RunHoldingScreen(Game& game) {
    for (;;) {
        FillBox(game, 0, 0, 320, 320, Black);
        while (!KeyDown(game, Vk::Shift)) {
            WaitMs(game, 1);
        }
        RunKeyConfig(game);
    }
}

}  // namespace

int main(int argc, char** argv) {
    // A second start ends at once, before any window.
    const GameInstanceLock instance("tovar_orb");
    if (instance.role() == InstanceRole::Second) {
        return 0;
    }
    QApplication application(argc, argv);
    auto opened = RealPlatform::Open();
    if (!opened) {
        QMessageBox::warning(nullptr, ProgramTitle, QString::fromStdString(opened.error()));
        return 1;
    }
    RealPlatform& platform = *opened.value();
    Game game(platform);
    try {
        StartUp(game);
        RunHoldingScreen(game);
    } catch (const WindowClosed&) {
        // The player closed the window inside a wait or a dialog: stop the music and end.
        platform.SetMidiMusic("");
        platform.Mp3Free();
    }
    return 0;
}
