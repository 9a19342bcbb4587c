#include "game/screens/play_run.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string_view>

#include "game/play/play_timing.h"
#include "game/play/song_clock.h"
#include "game/screens/canvas.h"
#include "game/screens/caption.h"
#include "game/screens/key_polls.h"
#include "game/screens/message_boxes.h"
#include "game/screens/play_loop.h"
#include "game/screens/play_music.h"
#include "game/screens/result_screen.h"
#include "game/screens/waits.h"
#include "stage/field_reader.h"
#include "stage/file_name.h"

namespace {

bool EndsInPng(const std::string& name) {
    return stage::EndsWithIgnoringCase(name, ".png");
}

bool ExistsInStageFolder(const Session& session, const std::string& name) {
    std::error_code error;
    return IsPlainMediaName(name) &&
           std::filesystem::is_regular_file(session.stageFolder + name, error);
}

void WaitOutKeys(Session& session) {
    WaitForLaneRelease(session, 0);
    WaitForRelease(session, Vk::Escape);
    WaitForLaneKeysUp(session);
    // A retry key held from the play before would end this one at its first turn.
    for (const int key : RetryKeys) {
        WaitForRelease(session, key);
    }
}

// PNG by its ending in any letter case, anything else by the other loader. A PNG that does not
// decode leaves an empty picture (black); any other picture that exists but does not load is a
// failure of the play.
std::optional<PlayFailure> LoadPicture(Session& session, const std::string& path, Surface& into) {
    if (EndsInPng(path)) {
        into = session.platform.LoadPngPicture(path).value_or(Surface{});
        return std::nullopt;
    }
    PictureResult result = session.platform.LoadPicture(path);
    if (!result.picture) {
        // The loader's reason already names the picture.
        return PlayFailure{FailurePicture, result.error};
    }
    into = std::move(*result.picture);
    return std::nullopt;
}

std::string MissingPictureMessage(const Session& session, const std::string& name,
                                  std::string_view consequence) {
    return "オブジェクト画像ファイル(" + session.stageFolder + name + ")がありません。\r" +
           std::string(consequence);
}

std::optional<PlayFailure> LoadBackground(Session& session) {
    GameSurfaces& s = session.surfaces;
    const std::string& bgFile = session.chart.header.bgFile;
    if (!bgFile.empty() && ExistsInStageFolder(session, bgFile)) {
        return LoadPicture(session, session.stageFolder + bgFile, s.background);
    }
    if (!bgFile.empty()) {
        ShowWarning(session, MissingPictureMessage(session, bgFile,
                                                   "背景画像を使用しないでゲームを始めます。"));
    }
    s.background = Surface(WindowSize, WindowSize, Black);
    return std::nullopt;
}

// The sheet is rebuilt from the chip set at every play, so a stage's note picture never carries
// over to the next stage. The mask stays the chip set's own.
std::optional<PlayFailure> PrepareChips(Session& session) {
    GameSurfaces& s = session.surfaces;
    const auto keyType = static_cast<std::size_t>(session.keyConfig.keyType);
    BlitCopy(s.builtInSheets[keyType], 0, 0, ChipSheetWidth, ChipCellSize, s.spriteSheet, 0, 0);
    const std::string& objFile = session.chart.header.objFile;
    if (objFile.empty()) {
        return std::nullopt;
    }
    if (!ExistsInStageFolder(session, objFile)) {
        ShowWarning(session, MissingPictureMessage(session, objFile,
                                                   "デフォルトの画像を使用してゲームを始めます。"));
        return std::nullopt;
    }
    if (auto failure = LoadPicture(session, session.stageFolder + objFile, s.stageNotePicture)) {
        return failure;
    }
    BlitCopy(s.stageNotePicture, 0, 0, ChipCellSize, ChipCellSize, s.spriteSheet, 0, 0);
    return std::nullopt;
}

void TypeHereWeGo(Session& session) {
    const std::string_view text = "Here We Go!";
    for (std::size_t i = 1; i <= text.size(); ++i) {
        MoveTextPen(session, 90, 140);
        PrintText(session, text.substr(0, i));
        WaitMs(session, 70);
        PresentWindow(session);
    }
    WaitMs(session, 1000);
}

// The clock at a play's start, before its first position: the first BPM applied.
BpmOutcome ClockAtStart(const Session& session, PlayClock& clock) {
    clock = PlayClock{};
    clock.schedule.phase = 0;
    const BpmOutcome outcome = ApplyBpm(clock, session.chart.bpmChanges[0].bpm);
    clock.schedule.nextChange = 1;
    clock.position = 0;
    return outcome;
}

// The song time of a play's first position, from the chart's BPMs: where the music starts.
std::uint32_t MusicStartMs(const Session& session, PlayFrom from) {
    PlayClock atZero;
    if (from.position <= 0 || ClockAtStart(session, atZero) == BpmOutcome::Refused) {
        return 0;
    }
    const PlayClock at = ClockAtPosition(atZero, from.position, session.chart.bpmChanges);
    return static_cast<std::uint32_t>(TicksSince(at.stepStart, atZero.stepStart));
}

std::optional<PlayFailure> ResetPlay(Session& session) {
    PlayState& play = session.play;
    if (ClockAtStart(session, play.clock) == BpmOutcome::Refused) {
        return PlayFailure{FailureFirstBpm, "The stage's first BPM is " +
                                                std::to_string(session.chart.bpmChanges[0].bpm) +
                                                ": no step can be scheduled."};
    }
    play.clock.endReason = EndReason::Running;
    play.tally = PlayTally{};
    play.flash = JudgementFlash{};
    play.hitErrors.clear();
    play.log = PlayLog{};
    play.pauses = 0;
    return std::nullopt;
}

// A play from a later position: the clock where a whole play has it at that position, the
// notes before it gone, and the music at its time (startMs, MusicStartMs's), or silenced when it
// cannot get there.
void MoveToPosition(Session& session, PlayFrom from, std::uint32_t startMs) {
    if (from.position <= 0) {
        return;
    }
    PlayState& play = session.play;
    play.clock = ClockAtPosition(play.clock, from.position, session.chart.bpmChanges);
    // The play is the chart from the position on: the notes before it are no part of it, in
    // the play or in the result's counts.
    for (int p = 0; p < play.clock.position; ++p) {
        if (play.lanes.At(p) != 0) {
            play.lanes.Erase(p);
            session.chart.noteCount -= 1;
        }
    }
    if (session.platform.SeekMusic(startMs) == MusicSeek::Done) {
        return;
    }
    StopMusic(session);
}

// What the set-up ends in: the play ready to run, an MP3 that did not open (no play), or a
// failure of the general error path.
struct PlaySetUp {
    MusicStart music = MusicStart::Started;
    std::optional<PlayFailure> failure;
    std::uint32_t musicStartMs = 0;  // the music's time at the play's first position
};

void TakeStartTick(Session& session);

// A practice pass holds the section's notes only: the lead-in and what follows are played
// without notes, and the result's counts are the section's.
void KeepSectionNotes(Session& session) {
    const PracticeSpan span = SpanOfSection(*session.practice, session.chart.positionCount);
    std::int32_t kept = 0;
    for (int p = 0; p < stage::PositionSlots; ++p) {
        if (p < span.first || p >= span.end) {
            session.play.lanes.Erase(p);
        } else if (session.play.lanes.At(p) != 0) {
            kept += 1;
        }
    }
    session.chart.noteCount = kept;
}

// Everything from the cleared window to the start tick; a failure stops it where it is.
PlaySetUp SetUpPlay(Session& session, PlayFrom from) {
    ClearWindow(session);
    WaitOutKeys(session);
    session.play.lanes.cells = session.chart.lanes;
    SetTextSize(session, 18);
    SetTextColour(session, Yellow);
    SetTextWeight(session, FontWeight::Bold);
    if (auto failure = LoadBackground(session)) {
        return {.music = MusicStart::Started, .failure = failure};
    }
    if (auto failure = PrepareChips(session)) {
        return {.music = MusicStart::Started, .failure = failure};
    }
    TypeHereWeGo(session);
    SetCaption(session, session.playMode == PlayMode::Auto ? "[Auto]" + session.chart.displayTitle
                                                           : session.chart.displayTitle);
    // The platform plays at 100 % until told otherwise.
    if (session.playRate != session.musicRateTold) {
        session.platform.SetMusicRate(session.playRate);
        session.musicRateTold = session.playRate;
    }
    const std::uint32_t startMs = MusicStartMs(session, from);
    if (StartMusic(session, startMs) == MusicStart::Mp3Failed) {
        return {.music = MusicStart::Mp3Failed, .failure = std::nullopt};
    }
    if (auto failure = ResetPlay(session)) {
        return {.music = MusicStart::Started, .failure = failure};
    }
    MoveToPosition(session, from, startMs);
    if (session.practice) {
        KeepSectionNotes(session);
    }
    TakeStartTick(session);
    return {.music = MusicStart::Started, .failure = std::nullopt, .musicStartMs = startMs};
}

void TakeStartTick(Session& session) {
    // Taken after everything slow, so that none of it eats into the first positions; at the
    // moment the sound of the music's first time is heard, which the platform knows, not when
    // it started: the same rule from every position.
    const Tick now = session.platform.Ticks();
    const std::int32_t heardIn = session.platform.MusicOnsetDelay(now);
    session.play.startTick = now + static_cast<Tick>(heardIn);
    // The player's offset moves the whole schedule, so the playfield and the judgement move
    // together; a negative one starts with positions already due, which the loop catches up.
    session.play.clock.stepStart =
        *session.play.startTick + static_cast<Tick>(AppliedOffsetMs(session.preferences.values));
    // The song runs from the first position's due tick at the play's rate; the offset, a delay
    // of the player's sound output, stays in real milliseconds.
    session.play.song =
        SongClock{.anchor = session.play.clock.stepStart, .percent = session.playRate};
}

// The next pass of a practice play, at once after the last: its notes back, the tally new, and
// the music and the clock from the lead-in again.
void StartNextPass(Session& session, const PracticeSpan& span, std::uint32_t startMs) {
    StopMusic(session);
    session.play.lanes.cells = session.chart.lanes;
    if (ResetPlay(session)) {
        return;  // the first BPM was refused before the first pass already
    }
    session.play.clock = ClockAtPosition(session.play.clock, span.leadIn, session.chart.bpmChanges);
    KeepSectionNotes(session);
    StartMusic(session, startMs);
    TakeStartTick(session);
}

// Passes of the section until the player leaves it: Escape (or a retry key) ends the practice,
// its gauge never fails it.
PlayEnd RunPractice(Session& session, const PracticeSpan& span, std::uint32_t startMs) {
    session.practicePasses = PracticePasses{};
    session.practicePasses.sectionNotes = session.chart.noteCount;
    for (;;) {
        const PlayEnd end = RunPlayLoop(
            session, PlayLoopPlan{.endPosition = span.passEnd, .musicStartMs = startMs});
        // A section of no positions would loop without a turn: it is played once.
        if (end != PlayEnd::Finished || span.passEnd <= span.leadIn) {
            return end;
        }
        AddPass(session.practicePasses, session.play.tally, session.play.hitErrors);
        StartNextPass(session, span, startMs);
    }
}

}  // namespace

PlayOutcome StartPlay(Session& session, PlayFrom from) {
    // A play from a position leaves the notes before it out of the chart's count; a retry
    // starts from the whole count again.
    const std::int32_t noteCount = session.chart.noteCount;
    // Once, and again for every retry: a player may retry any number of times.
    for (;;) {
        session.chart.noteCount = noteCount;
        session.play.startTick.reset();
        if (session.chart.loadedFile.empty()) {
            return PlayOutcome::NotPlayed;
        }
        DecidePlayRecording(session, from.position);
        const PracticeSpan span = SpanOfSection(session.practice.value_or(PracticeSection{}),
                                                session.chart.positionCount);
        const PlaySetUp setUp = SetUpPlay(session, session.practice ? PlayFrom{span.leadIn} : from);
        if (setUp.failure) {
            session.platform.ShowMessageBox(setUp.failure->description,
                                            "エラー" + std::to_string(setUp.failure->number),
                                            MessageIcon::Warning, MessageButtons::Ok);
            return PlayOutcome::EndProgram;
        }
        if (setUp.music == MusicStart::Mp3Failed) {
            return PlayOutcome::NotPlayed;
        }
        const PlayEnd end =
            session.practice
                ? RunPractice(session, span, setUp.musicStartMs)
                : RunPlayLoop(session, PlayLoopPlan{.endPosition = session.chart.positionCount,
                                                    .musicStartMs = setUp.musicStartMs});
        if (ShowPlayEnd(session, end) == AfterPlay::MusicSelect) {
            return PlayOutcome::Played;
        }
        // Nothing of this play may sound into the next: an MP3 plays on into the result screen.
        StopMusic(session);
    }
}
