/*
 * Draws one play frame. The track is built on playfieldImage from the background, the notes and
 * the lane marks, then copied into the window below the header band. The judgement text, header
 * texts and gauge are drawn over it, and then the window is presented. The sprite mask comes from
 * the key configuration's type.
 */
#include "game/playfield.h"

#include <string>

#include "game/screen_helpers.h"

namespace {

void DrawNotes(Game& game, const Surface& mask) {
    GameSurfaces& s = game.surfaces;
    const int p = game.play.clock.position;
    // Far notes first, so that nearer ones cover them.
    for (int offset = TrackFar; offset >= TrackNear; --offset) {
        if (p + offset < 0) {
            // Offsets fall as the loop runs, so once p + offset is negative every later one is
            // negative too.
            break;
        }
        const int lane = game.play.lanes.At(p + offset);
        if (lane != 0) {
            BlitSprite(s.spriteSheet, mask, 0, 0, ChipCellSize, ChipCellSize, s.playfieldImage,
                       NoteX(lane, offset), NoteY(offset));
        }
    }
}

// The lane marks follow the real keys only: AUTO's own presses leave them unlit.
void DrawReceptors(Game& game, const Surface& mask) {
    GameSurfaces& s = game.surfaces;
    for (int i = 0; i < LaneCount; ++i) {
        // Cell i + 1 is lane i's unlit mark and cell i + 6 its lit one, while cell 0 is the note.
        // A mark's x, 64 × i + 16, matches NoteX of lane i + 1 at offset 0.
        const int cell = LaneKeyState(game, i) != 0 ? i + 6 : i + 1;
        BlitSprite(s.spriteSheet, mask, cell * ChipCellSize, 0, ChipCellSize, ChipCellSize,
                   s.playfieldImage, 64 * i + 16, 32);
    }
}

}  // namespace

void DrawPlayfield(Game& game) {
    GameSurfaces& s = game.surfaces;
    const PlayTally& tally = game.play.tally;
    const JudgementFlash& flash = game.play.flash;
    const Surface& mask = s.builtInMasks[static_cast<std::size_t>(game.keyConfig.keyType)];

    BlitCopy(s.background, 0, 32, WindowSize, 288, s.playfieldImage, 0, 0);
    DrawNotes(game, mask);
    DrawReceptors(game, mask);
    BlitCopy(s.playfieldImage, 0, 0, WindowSize, 288, WindowImage(game), 0, 32);

    if (!flash.flashText.empty() && TicksSince(game.platform.Ticks(), flash.flashTick) < FlashMs) {
        SetTextSize(game, 12);
        SetTextWeight(game, FontWeight::Bold);
        SetTextColour(game, White);
        PrintAt(game, flash.flashLane * 64 + 8, 44, flash.flashText);
    }

    BlitCopy(s.background, 0, 0, WindowSize, 32, WindowImage(game), 0, 0);
    SetTextSize(game, 16);
    SetTextWeight(game, FontWeight::Bold);
    SetTextColour(game, White);
    PrintAt(game, 16, 4, "SCORE:" + std::to_string(tally.shownScore));
    PrintAt(game, 188, 4, "COMBO:" + std::to_string(tally.combo));
    PrintAt(game, 224, 296, "BPM:" + std::to_string(game.play.clock.currentBpm));

    if (game.playMode != PlayMode::Easy) {
        FrameBox(game, 8, 25, 309, 30, White);
        // Three pixels of bar for each gauge point, starting at x 8.
        FillBox(game, 8, 26, 8 + 3 * tally.gauge, 29, White);
    }
    PresentWindow(game);
}
