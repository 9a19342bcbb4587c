#include "game/screens/playfield.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/play/scroll_speed.h"
#include "game/play/song_clock.h"
#include "game/screens/key_polls.h"

namespace {

void DrawNote(Surface& window, const PlayfieldView& view, int x, int y) {
    BlitSprite(view.sheet, view.mask, 0, 0, ChipCellSize, ChipCellSize, window, x, y + TrackTop);
}

// A chosen scroll time: a note `positions` ahead lies at the track offset positions × TrackFar /
// lookAhead, so that the far end is lookAhead positions away at the BPM in force; the track's
// perspective is the default's, only the notes are spaced wider or closer.
void DrawNotesAtScroll(Surface& window, const PlayfieldView& view, std::int32_t scrollMs) {
    const int p = view.play.clock.position;
    const double lookAhead =
        static_cast<double>(scrollMs) / std::max<std::int32_t>(view.play.clock.stepLength, 1);
    const double scale = TrackFar / lookAhead;
    // Never more positions than the chart has, however slow the BPM in force is.
    const int farthest = std::min(static_cast<int>(std::floor(lookAhead)), stage::PositionSlots);
    const int nearest = static_cast<int>(std::ceil(TrackNear / scale));
    for (int ahead = farthest; ahead >= nearest; --ahead) {
        if (p + ahead < 0) {
            break;
        }
        const int lane = view.play.lanes.At(p + ahead);
        if (lane != 0) {
            const double offset = ahead * scale;
            const int x = (lane - 1) * LanePitch + FirstLaneX +
                          static_cast<int>(std::lround(offset * (FanBase - lane * FanStep)));
            const int y = static_cast<int>(std::lround(offset * RowPitch)) + 32;
            DrawNote(window, view, x, y);
        }
    }
}

void DrawNotes(Surface& window, const PlayfieldView& view) {
    const std::int32_t scrollMs = ScrollInUse(view.scrollMs);
    if (scrollMs != MeasureScroll) {
        DrawNotesAtScroll(window, view, scrollMs);
        return;
    }
    const int p = view.play.clock.position;
    // Far notes first, so that nearer ones cover them.
    for (int offset = TrackFar; offset >= TrackNear; --offset) {
        if (p + offset < 0) {
            break;
        }
        const int lane = view.play.lanes.At(p + offset);
        if (lane != 0) {
            DrawNote(window, view, NoteX(lane, offset), NoteY(offset));
        }
    }
}

void DrawReceptors(Surface& window, const PlayfieldView& view) {
    for (int i = 0; i < LaneCount; ++i) {
        const int cell = view.keysHeld[static_cast<std::size_t>(i)] ? i + 6 : i + 1;
        BlitSprite(view.sheet, view.mask, cell * ChipCellSize, 0, ChipCellSize, ChipCellSize,
                   window, LanePitch * i + FirstLaneX, 32 + TrackTop);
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

void DrawPlayfield(Canvas& canvas, const PlayfieldView& view) {
    const PlayTally& tally = view.play.tally;
    const JudgementFlash& flash = view.play.flash;

    // The track is drawn straight on the window below the top band. What a note would draw
    // above the track is covered by the band drawn after it; below, the window ends where the
    // track does.
    Surface& window = canvas.WindowImage();
    BlitCopy(view.background, 0, TrackTop, WindowSize, WindowSize - TrackTop, window, 0, TrackTop);
    DrawNotes(window, view);
    DrawReceptors(window, view);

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
    if (view.rate != NormalRate) {
        canvas.PrintAt(16, 296, "RATE:" + std::to_string(view.rate) + "%");
    }
    if (!view.note.empty()) {
        canvas.SetTextSize(9);
        canvas.SetTextWeight(FontWeight::Normal);
        canvas.SetTextColour(Yellow);
        canvas.PrintAt(16, 280, view.note);
    }

    if (view.mode != PlayMode::Easy) {
        canvas.FrameBox(8, 25, 309, 30, White);
        canvas.FillBox(8, 26, 8 + 3 * tally.gauge, 29, White);
    }
    canvas.PresentWindow();
}

std::string PassNote(const Session& session) {
    const PracticePasses& passes = session.practicePasses;
    if (!session.practice || !passes.lastPass) {
        return "";
    }
    const PlayTally& pass = *passes.lastPass;
    return "PASS " + std::to_string(passes.passes) + "  GREAT " + std::to_string(pass.greatCount) +
           " GOOD " + std::to_string(pass.goodCount) + " OK " + std::to_string(pass.okCount) +
           " BAD " + std::to_string(BadOfPass(pass, passes.sectionNotes));
}

void DrawPlayFrame(Session& session) {
    const std::string note = PassNote(session);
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
        .scrollMs = session.preferences.values.scrollMs,
        .rate = session.playRate,
        .note = note,
    };
    Canvas canvas = CanvasOf(session);
    DrawPlayfield(canvas, view);
}

void DrawPlayOverlay(Session& session, std::string_view text, std::string_view hint) {
    Canvas canvas = CanvasOf(session);
    canvas.SetTextSize(32);
    canvas.SetTextWeight(FontWeight::Bold);
    canvas.SetTextColour(Yellow);
    // Centred by its length: the overlay's texts are short and of one font.
    const int width = static_cast<int>(text.size()) * 20;
    canvas.PrintAt(std::max(0, (WindowSize - width) / 2), 130, text);
    if (!hint.empty()) {
        canvas.SetTextSize(12);
        canvas.SetTextWeight(FontWeight::Normal);
        canvas.SetTextColour(White);
        canvas.PrintAt(70, 180, hint);
    }
    canvas.PresentWindow();
}
