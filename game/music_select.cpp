/*
 * Runs the music select screen as a loop of turns until the decide key is down while the library
 * holds a stage. Each turn redraws the panel, steps the selection, and handles the mode,
 * key-config and folder keys, then waits 100 ms. The turns share the game's library (its entries
 * and selected index), playMode, keyConfig and stageFolder, and the drawing reads the state the
 * keys change. StagePositionText and RightAlign3 build the "selected/count" text that the panel
 * shows.
 */
#include "game/music_select.h"

#include <algorithm>
#include <cstddef>
#include <optional>

#include "game/key_config_screen.h"
#include "game/screen_helpers.h"

namespace {

// Lane keys of this screen, by lane index.
constexpr int DecideLane = 0;
constexpr int BackLane = 1;
constexpr int ForwardLane = 2;
constexpr int ModeLane = 3;
constexpr int KeyConfigLane = 4;

// A hand-edited level asks for up to 32767 stars. Each star advances at least one pixel, so
// no more than the window's width of them can show; the rest would only cost time.
constexpr int MaxStarsDrawn = WindowSize;

// The title text and colour shown for one play mode.
struct ModeLook {
    const char* title;
    Pixel colour;
};

// Normal breaks out of the switch, so it falls through to the plain cyan title, the same one any
// other value would get.
ModeLook LookOf(PlayMode mode) {
    switch (mode) {
        case PlayMode::Easy:
            return {"MUSIC SELECT [EASY]", Green};
        case PlayMode::Auto:
            return {"MUSIC SELECT [AUTO]", SpringGreen};
        case PlayMode::Normal:
            break;
    }
    return {"MUSIC SELECT", Cyan};
}

// Cycles by integer value modulo 3, so the value after 2 wraps to 0.
PlayMode NextMode(PlayMode mode) {
    return static_cast<PlayMode>((static_cast<int>(mode) + 1) % 3);
}

bool LibraryEmpty(const Game& game) {
    return game.library.entries.empty();
}

void DrawModeTitle(Game& game) {
    const ModeLook look = LookOf(game.playMode);
    SetTextSize(game, 18);
    SetTextWeight(game, FontWeight::Normal);
    SetTextColour(game, look.colour);
    MoveTextPen(game, 50, 16);
    PrintText(game, look.title);
}

void DrawStage(Game& game, const stage::StageHeader& stage) {
    SetTextSize(game, 14);
    SetTextColour(game, Green);
    MoveTextPen(game, 30, 55);
    PrintText(game, "[" + stage.genre + "]");
    SetTextColour(game, White);
    MoveTextPen(game, 225, 55);
    PrintText(game, StagePositionText(game.library));

    SetTextWeight(game, FontWeight::Bold);
    SetTextColour(game, Yellow);
    SetTextSize(game, 16);
    MoveTextPen(game, 30, 80);
    PrintText(game, stage.stageName);
    SetTextSize(game, 12);
    MoveTextPen(game, 30, 105);
    PrintText(game, stage.subTitle);

    SetTextWeight(game, FontWeight::Normal);
    SetTextSize(game, 14);
    SetTextColour(game, White);
    MoveTextPen(game, 30, 135);
    std::string stars;
    // The clamp keeps a negative level at no stars and caps a level of 32767 at MaxStarsDrawn
    // stars.
    for (int n = 0; n < std::clamp<int>(stage.level, 0, MaxStarsDrawn); ++n) {
        stars += "★";
    }
    PrintText(game, "LEVEL :" + stars);
    MoveTextPen(game, 30, 160);
    PrintText(game, "ARTIST:" + stage.artist);
    MoveTextPen(game, 30, 185);
    PrintText(game, "BPM   :" + stage.titleBpm);
    SetTextSize(game, 12);
}

void DrawNoStage(Game& game) {
    SetTextWeight(game, FontWeight::Normal);
    SetTextSize(game, 14);
    SetTextColour(game, White);
    MoveTextPen(game, 225, 55);
    PrintText(game, StagePositionText(game.library));
    SetTextColour(game, Yellow);
    MoveTextPen(game, 30, 100);
    PrintText(game, "NO STAGE IN THIS FOLDER");
    SetTextSize(game, 12);
    SetTextColour(game, White);
    MoveTextPen(game, 30, 140);
    PrintText(game, "Push Enter Key To Change Folder");
}

void DrawHelp(Game& game) {
    const KeyConfig& keys = game.keyConfig;
    SetTextColour(game, White);
    SetTextWeight(game, FontWeight::Normal);
    SetTextSize(game, 12);
    const std::string lines[] = {
        KeyName(keys, DecideLane) + " Key   - DECIDE",
        KeyName(keys, BackLane) + "&" + KeyName(keys, ForwardLane) + " - SELECT MUSIC",
        KeyName(keys, ModeLane) + " Key   - CHANGE MODE",
        KeyName(keys, KeyConfigLane) + " Key   - KEY CONFIG",
        "Enter Key   - CHANGE FOLDER",
    };
    // The five help lines start at y 224 and sit 18 pixels apart, so the last one is at y 296.
    int y = 224;
    for (const std::string& line : lines) {
        MoveTextPen(game, 40, y);
        PrintText(game, line);
        y += 18;
    }
}

void DrawTurn(Game& game) {
    // The panel is blacked out first so that no text of the stage shown before stays visible.
    FillBox(game, 20, 50, 299, 214, Black);
    FrameBox(game, 20, 50, 299, 214, White);
    DrawModeTitle(game);
    if (LibraryEmpty(game)) {
        DrawNoStage(game);
    } else {
        DrawStage(game, game.library.entries.at(game.library.selected).header);
    }
    DrawHelp(game);
    SetTextSize(game, 12);
    SetTextColour(game, White);
    SetTextWeight(game, FontWeight::Normal);
    PresentWindow(game);
}

// Exactly one of the two step keys moves the selection, wrapping at both ends; a held key
// steps once per turn.
void StepSelection(Game& game) {
    const bool back = LaneKeyDown(game, BackLane);
    const bool forward = LaneKeyDown(game, ForwardLane);
    if (back == forward || LibraryEmpty(game)) {
        return;
    }
    StageLibrary& library = game.library;
    // This cannot underflow, because an empty library has already returned above.
    const std::size_t last = library.count() - 1;
    if (back) {
        // Stepping back from 0, or from a selection beyond the end, goes to the last entry: with 5
        // stages, 0 becomes 4.
        library.selected =
            library.selected == 0 || library.selected > last ? last : library.selected - 1;
    } else {
        // Stepping forward from the last entry, or from beyond it, wraps to 0.
        library.selected = library.selected >= last ? 0 : library.selected + 1;
    }
}

void ChangeMode(Game& game) {
    game.playMode = NextMode(game.playMode);
    SetTextSize(game, 18);
    SetTextWeight(game, FontWeight::Normal);
    // Erases the "[EASY]" or "[AUTO]" of the title before.
    FillBox(game, 200, 16, 320, 45, Black);
    DrawModeTitle(game);
    // Holding here keeps one press from cycling the mode again on the next turns.
    WaitForLaneRelease(game, ModeLane);
}

void ChangeKeyConfig(Game& game) {
    RunKeyConfig(game);
    // The key config screen has drawn over the window; the next turn's DrawTurn redraws the panel
    // on the cleared window.
    ClearWindow(game);
    WaitForLaneKeysUp(game);
}

void ChangeFolder(Game& game) {
    const std::string before = game.stageFolder;
    // An empty answer, as from a cancelled choice, leaves the folder as it was.
    const std::optional<std::string> chosen = game.platform.ChooseStageFolder(game.stageFolder);
    if (chosen) {
        game.stageFolder = *chosen;
    }
    // The same folder confirmed again keeps the library and the selection.
    if (game.stageFolder != before) {
        ScanStageFolder(game);
    }
    WaitForRelease(game, Vk::Enter);
}

bool Decided(Game& game) {
    return LaneKeyDown(game, DecideLane) && !LibraryEmpty(game);
}

}  // namespace

// Numbers of fewer than three digits are padded on the left with spaces, and longer ones keep only
// their last three digits: 7 gives "  7", and 1234 gives "234".
std::string RightAlign3(std::size_t number) {
    const std::string digits = std::to_string(number);
    if (digits.size() >= 3) {
        return digits.substr(digits.size() - 3);
    }
    return std::string(3 - digits.size(), ' ') + digits;
}

std::string StagePositionText(const StageLibrary& library) {
    const std::size_t count = library.count();
    // An empty library shows "  0/  0", while selected index 4 of 12 stages shows "  5/ 12".
    const std::size_t shown = count == 0 ? 0 : library.selected + 1;
    return RightAlign3(shown) + "/" + RightAlign3(count);
}

void RunMusicSelect(Game& game) {
    // These waits let go of the keys still held from the screen before, so a held key does not act
    // here at once.
    ClearWindow(game);
    WaitForRelease(game, Vk::Space);
    WaitForLaneKeysUp(game);
    WaitForRelease(game, Vk::Enter);
    // The play set its own caption.
    SetCaption(game, WindowCaption);

    // The decide key is checked before each turn's drawing, so a press is taken only on a
    // non-empty library.
    while (!Decided(game)) {
        DrawTurn(game);
        StepSelection(game);
        if (LaneKeyDown(game, ModeLane)) {
            ChangeMode(game);
        }
        if (LaneKeyDown(game, KeyConfigLane)) {
            ChangeKeyConfig(game);
        }
        if (KeyDown(game, Vk::Enter)) {
            ChangeFolder(game);
        }
        // The pause paces the turns, so a held step key moves at most about ten entries a second.
        WaitMs(game, 100);
    }
}
