#include "game/screens/playfield.h"

#include <string>

#include "game/play/song_clock.h"
#include "game/screens/key_polls.h"

namespace {

void DrawNotes(Surface& composing, const PlayfieldView& view) {
    const int p = view.play.clock.position;
    // Far notes first, so that nearer ones cover them.
    for (int offset = TrackFar; offset >= TrackNear; --offset) {
        if (p + offset < 0) {
            break;
        }
        const int lane = view.play.lanes.At(p + offset);
        if (lane != 0) {
            BlitSprite(view.sheet, view.mask, 0, 0, ChipCellSize, ChipCellSize, composing,
                       NoteX(lane, offset), NoteY(offset));
        }
    }
}

void DrawReceptors(Surface& composing, const PlayfieldView& view) {
    for (int i = 0; i < LaneCount; ++i) {
        const int cell = view.keysHeld[static_cast<std::size_t>(i)] ? i + 6 : i + 1;
        BlitSprite(view.sheet, view.mask, cell * ChipCellSize, 0, ChipCellSize, ChipCellSize,
                   composing, LanePitch * i + FirstLaneX, 32);
    }
}

}  // namespace

std::string_view JudgementText(Judgement judgement) {
    switch (judgement) {
        case Judgement::Great:
            return "GREAT!";
        case Judgement::Good:
            return "GOOD!";
        case Judgement::Ok:
            return " OK! ";
        case Judgement::Miss:
            break;
    }
    return "";
}

void DrawPlayfield(Canvas& canvas, Surface& composing, const PlayfieldView& view) {
    const PlayTally& tally = view.play.tally;
    const JudgementFlash& flash = view.play.flash;

    BlitCopy(view.background, 0, 32, WindowSize, 288, composing, 0, 0);
    DrawNotes(composing, view);
    DrawReceptors(composing, view);
    BlitCopy(composing, 0, 0, WindowSize, 288, canvas.WindowImage(), 0, 32);

    if (view.judgementShown) {
        canvas.SetTextSize(12);
        canvas.SetTextWeight(FontWeight::Bold);
        canvas.SetTextColour(White);
        canvas.PrintAt(flash.flashLane * LanePitch + 8, 44,
                       JudgementText(flash.flashJudgement.value_or(Judgement::Miss)));
    }

    BlitCopy(view.background, 0, 0, WindowSize, 32, canvas.WindowImage(), 0, 0);
    canvas.SetTextSize(16);
    canvas.SetTextWeight(FontWeight::Bold);
    canvas.SetTextColour(White);
    canvas.PrintAt(16, 4, "SCORE:" + std::to_string(tally.shownScore));
    canvas.PrintAt(188, 4, "COMBO:" + std::to_string(tally.combo));
    canvas.PrintAt(224, 296, "BPM:" + std::to_string(view.play.clock.schedule.bpm));

    if (view.mode != PlayMode::Easy) {
        canvas.FrameBox(8, 25, 309, 30, White);
        canvas.FillBox(8, 26, 8 + 3 * tally.gauge, 29, White);
    }
    canvas.PresentWindow();
}

void DrawPlayFrame(Session& session) {
    const GameSurfaces& s = session.surfaces;
    const JudgementFlash& flash = session.play.flash;
    const LaneKeys held = QueryLaneKeys(session);
    // The clock is read only when there is a judgement text to time.
    const bool judgementShown =
        flash.flashJudgement && TicksSince(SongTick(session.play.song, session.platform.Ticks()),
                                           flash.flashTick) < FlashMs;
    const PlayfieldView view{
        .play = session.play,
        .mode = session.playMode,
        .background = s.background,
        .sheet = s.spriteSheet,
        .mask = s.builtInMasks[static_cast<std::size_t>(session.keyConfig.keyType)],
        .keysHeld = held,
        .judgementShown = judgementShown,
    };
    Canvas canvas = CanvasOf(session);
    DrawPlayfield(canvas, session.surfaces.playfieldImage, view);
}
