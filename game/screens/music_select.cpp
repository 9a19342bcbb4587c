#include "game/screens/music_select.h"

#include <algorithm>
#include <cstddef>
#include <optional>

#include "game/play/practice_loop.h"
#include "game/play/scroll_speed.h"
#include "game/play/song_clock.h"
#include "game/screens/calibration_screen.h"
#include "game/screens/canvas.h"
#include "game/screens/caption.h"
#include "game/screens/figure_text.h"
#include "game/screens/key_config_screen.h"
#include "game/screens/key_polls.h"
#include "game/screens/library_order.h"
#include "game/screens/loading_screen.h"
#include "game/screens/record_keeping.h"
#include "game/screens/records_warning.h"
#include "game/screens/replay_watch.h"
#include "game/screens/select_preview.h"
#include "game/screens/select_search.h"
#include "game/screens/waits.h"
#include "game/screens/window_keys.h"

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

struct ModeLook {
    const char* title;
    Pixel colour;
};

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

// The mode key's cycle: normal, EASY, AUTO, PRACTICE (a normal play that loops a section).
void StepMode(Session& session) {
    if (session.practice) {
        session.practice.reset();
        session.playMode = PlayMode::Normal;
    } else if (session.playMode == PlayMode::Auto) {
        session.playMode = PlayMode::Normal;
        session.practice = PracticeSection{.firstMeasure = 0, .lastMeasure = 3};
    } else {
        session.playMode = static_cast<PlayMode>(static_cast<int>(session.playMode) + 1);
    }
}

void DrawModeTitle(Canvas& canvas, PlayMode mode, bool practice) {
    const ModeLook look = practice ? ModeLook{"MUSIC SELECT [PRACTICE]", Yellow} : LookOf(mode);
    // The longest title starts further left, so that its last bracket stays in the window.
    const int x = practice ? 40 : 50;
    canvas.SetTextSize(18);
    canvas.SetTextWeight(FontWeight::Normal);
    canvas.SetTextColour(look.colour);
    canvas.MoveTextPen(x, 16);
    canvas.PrintText(look.title);
}

void DrawStage(Canvas& canvas, const StageLibrary& library, const stage::StageHeader& stage) {
    canvas.SetTextSize(14);
    canvas.SetTextColour(Green);
    canvas.MoveTextPen(30, 55);
    canvas.PrintText("[" + stage.genre + "]");
    canvas.SetTextColour(White);
    canvas.MoveTextPen(225, 55);
    canvas.PrintText(StagePositionText(library));

    canvas.SetTextWeight(FontWeight::Bold);
    canvas.SetTextColour(Yellow);
    canvas.SetTextSize(16);
    canvas.MoveTextPen(30, 80);
    canvas.PrintText(stage.stageName);
    canvas.SetTextSize(12);
    canvas.MoveTextPen(30, 105);
    canvas.PrintText(stage.subTitle);

    canvas.SetTextWeight(FontWeight::Normal);
    canvas.SetTextSize(14);
    canvas.SetTextColour(White);
    canvas.MoveTextPen(30, 135);
    std::string stars;
    for (int n = 0; n < std::clamp<int>(stage.level, 0, MaxStarsDrawn); ++n) {
        stars += "★";
    }
    canvas.PrintText("LEVEL :" + stars);
    canvas.MoveTextPen(30, 160);
    canvas.PrintText("ARTIST:" + stage.artist);
    canvas.MoveTextPen(30, 185);
    canvas.PrintText("BPM   :" + stage.titleBpm);
    canvas.SetTextSize(12);
}

void DrawNoStage(Canvas& canvas, const StageLibrary& library) {
    canvas.SetTextWeight(FontWeight::Normal);
    canvas.SetTextSize(14);
    canvas.SetTextColour(White);
    canvas.MoveTextPen(225, 55);
    canvas.PrintText(StagePositionText(library));
    canvas.SetTextColour(Yellow);
    canvas.MoveTextPen(30, 100);
    canvas.PrintText("NO STAGE IN THIS FOLDER");
    canvas.SetTextSize(12);
    canvas.SetTextColour(White);
    canvas.MoveTextPen(30, 140);
    canvas.PrintText("Push Enter Key To Change Folder");
}

void DrawHelp(Canvas& canvas, const KeyConfig& keys) {
    canvas.SetTextColour(White);
    canvas.SetTextWeight(FontWeight::Normal);
    canvas.SetTextSize(12);
    const std::string lines[] = {
        KeyName(keys, DecideLane) + " Key   - DECIDE",
        KeyName(keys, BackLane) + "&" + KeyName(keys, ForwardLane) + " - SELECT MUSIC",
        KeyName(keys, ModeLane) + " Key   - CHANGE MODE",
        KeyName(keys, KeyConfigLane) + " Key   - KEY CONFIG",
        "Enter Key   - CHANGE FOLDER",
    };
    int y = 224;
    for (const std::string& line : lines) {
        canvas.MoveTextPen(40, y);
        canvas.PrintText(line);
        y += 18;
    }
    // Beside the shortest line, where it fits with every key set.
    canvas.PrintAt(CalibrationHelpX, 224, "F7 - TIMING");
}

// The shown stage's best in the mode shown, right of the second and third help lines, where the
// widest help line of any key type leaves room (the first has the calibration's key beside it):
// "BEST" and the rank letters, then the score; "NO RECORD" before the first play. Nothing in
// AUTO, which keeps no records.
void DrawBest(Canvas& canvas, PlayMode mode, const std::optional<records::BestOfStage>& best) {
    if (mode == PlayMode::Auto) {
        return;
    }
    constexpr int BestX = 262;
    constexpr int BestY = 244;
    canvas.SetTextWeight(FontWeight::Normal);
    canvas.SetTextSize(9);
    canvas.SetTextColour(Yellow);
    if (!best) {
        canvas.MoveTextPen(BestX, BestY);
        canvas.PrintText("NO RECORD");
        return;
    }
    canvas.MoveTextPen(BestX, BestY);
    canvas.PrintText("BEST " + best->rank);
    canvas.SetTextColour(White);
    canvas.MoveTextPen(BestX, BestY + 18);
    canvas.PrintText(SevenWide(static_cast<std::int32_t>(best->score)));
}

// Right of the last help lines, under the best, the keys with what they chose: the rate (F8,
// the help nearest to F7's that the place leaves), the scroll time (1 and 2) and, in PRACTICE,
// the section in measures counted from 1 as the result screen counts them (3 to 6). Smaller than
// the best's text: three lines fit only so, the first reaching further left beside the shorter
// fourth help line.
void DrawPlayChoices(Canvas& canvas, const Session& session) {
    constexpr int FirstX = 246;
    constexpr int X = 257;  // right of the fifth help line
    constexpr int Y = 283;  // under the best's place
    constexpr int Line = 10;
    canvas.SetTextWeight(FontWeight::Normal);
    canvas.SetTextSize(8);
    canvas.SetTextColour(session.playRate == NormalRate ? White : Yellow);
    canvas.PrintAt(FirstX, Y, "F8 RATE " + std::to_string(session.playRate) + "%");
    canvas.SetTextColour(session.preferences.values.scrollMs == MeasureScroll ? White : Yellow);
    canvas.PrintAt(X, Y + Line, "1/2 " + ScrollText(session.preferences.values.scrollMs));
    if (session.practice) {
        canvas.SetTextColour(Yellow);
        canvas.PrintAt(X, Y + 2 * Line,
                       "M. " + std::to_string(session.practice->firstMeasure + 1) + "-" +
                           std::to_string(session.practice->lastMeasure + 1));
    }
}

void DrawTurn(Canvas& canvas, const Session& session,
              const std::optional<records::BestOfStage>& best,
              const std::optional<SearchLine>& search) {
    const StageLibrary& library = session.library;
    const PlayMode mode = session.playMode;
    const KeyConfig& keys = session.keyConfig;
    const std::optional<PracticeSection>& practice = session.practice;
    // The whole window, not only the panel: the best beside the help lines changes with the
    // stage and the mode too, and a text drawn over the one before would mix the two.
    canvas.ClearWindow();
    canvas.FrameBox(20, 50, 299, 214, White);
    DrawModeTitle(canvas, mode, practice.has_value());
    if (library.entries.empty()) {
        DrawNoStage(canvas, library);
    } else {
        DrawStage(canvas, library, library.entries.at(library.selected).header);
    }
    DrawHelp(canvas, keys);
    if (!library.entries.empty()) {
        DrawBest(canvas, mode, best);
    }
    DrawTopBand(canvas, search, library.order);
    DrawPlayChoices(canvas, session);
    canvas.SetTextSize(12);
    canvas.SetTextColour(White);
    canvas.SetTextWeight(FontWeight::Normal);
    canvas.PresentWindow();
}

// Exactly one of the two step keys moves the selection, wrapping at both ends; a held key
// steps once per turn.
void StepSelection(Session& session) {
    const bool back = LaneKeyDown(session, BackLane);
    const bool forward = LaneKeyDown(session, ForwardLane);
    if (back == forward || session.library.entries.empty()) {
        return;
    }
    StageLibrary& library = session.library;
    const std::size_t last = library.count() - 1;
    if (back) {
        library.selected =
            library.selected == 0 || library.selected > last ? last : library.selected - 1;
    } else {
        library.selected = library.selected >= last ? 0 : library.selected + 1;
    }
}

void ChangeMode(Session& session) {
    StepMode(session);
    Canvas canvas = CanvasOf(session);
    canvas.SetTextSize(18);
    canvas.SetTextWeight(FontWeight::Normal);
    // Erases the title before: the modes' titles differ only after "MUSIC SELECT", but
    // PRACTICE's starts further left.
    canvas.FillBox(0, 16, 320, 45, Black);
    DrawModeTitle(canvas, session.playMode, session.practice.has_value());
    WaitForLaneRelease(session, ModeLane);
}

// F8 steps the rate up, Shift+F8 down, within MinRate..MaxRate.
void StepRate(Session& session) {
    const std::int32_t step = KeyDown(session, Vk::Shift) ? -RateStep : RateStep;
    session.playRate = std::clamp(session.playRate + step, MinRate, MaxRate);
    WaitForRelease(session, Vk::F8);
}

void StepScrollChoice(Session& session, ScrollStep step, int key) {
    int& scrollMs = session.preferences.values.scrollMs;
    // One measure at 120 BPM: where a first step from the default starts without a chart.
    constexpr std::int32_t MeasureAt120Bpm = 2000;
    scrollMs = StepScroll(scrollMs, step, MeasureAt120Bpm);
    session.preferences.unsaved = true;
    WaitForRelease(session, key);
}

// In PRACTICE, 3 and 4 move the section's first measure, 5 and 6 its last, a press a step.
void StepSectionChoice(Session& session) {
    struct SectionKey {
        int key;
        SectionEnd end;
        MeasureStep step;
    };
    constexpr SectionKey keys[] = {{'3', SectionEnd::First, MeasureStep::Earlier},
                                   {'4', SectionEnd::First, MeasureStep::Later},
                                   {'5', SectionEnd::Last, MeasureStep::Earlier},
                                   {'6', SectionEnd::Last, MeasureStep::Later}};
    for (const SectionKey& key : keys) {
        if (session.practice && KeyDown(session, key.key)) {
            session.practice = StepSection(*session.practice, key.end, key.step);
            WaitForRelease(session, key.key);
        }
    }
}

// The play's own keys of this screen.
void ActOnPlayChoiceKeys(Session& session) {
    if (KeyDown(session, Vk::F8)) {
        StepRate(session);
    }
    if (KeyDown(session, ScrollShorterKey)) {
        StepScrollChoice(session, ScrollStep::Shorter, ScrollShorterKey);
    }
    if (KeyDown(session, ScrollLongerKey)) {
        StepScrollChoice(session, ScrollStep::Longer, ScrollLongerKey);
    }
    StepSectionChoice(session);
}

void ChangeKeyConfig(Session& session) {
    RunKeyConfig(session);
    ClearWindow(session);
    WaitForLaneKeysUp(session);
}

void Calibrate(Session& session) {
    RunCalibration(session);
    ClearWindow(session);
    // Neither the keys of the measuring nor the Space that kept it act here.
    WaitForLaneKeysUp(session);
    WaitForRelease(session, Vk::Space);
    WaitForRelease(session, Vk::Escape);
}

void ChangeFolder(Session& session) {
    const std::string before = session.stageFolder;
    const std::optional<std::string> chosen =
        session.platform.ChooseStageFolder(session.stageFolder);
    if (chosen) {
        session.stageFolder = *chosen;
    }
    // The same folder confirmed again keeps the library and the selection. A new one is kept
    // for the next start.
    if (session.stageFolder != before) {
        ScanStageFolder(session);
        session.preferences.values.stageFolder = session.stageFolder;
        session.preferences.unsaved = true;
        WritePreferencesIfChanged(session);
    }
    WaitForRelease(session, Vk::Enter);
}

// The search line's turn: typed text and Backspace edit the query, and the first stage it names
// is shown; Enter keeps that stage, Escape shows the one before again. Answers whether the line
// stays open.
bool SearchTurn(Session& session, SearchLine& search, bool& backspaceWasDown) {
    StageLibrary& library = session.library;
    if (KeyDown(session, Vk::Escape)) {
        library.selected = search.stageBefore;
        return false;
    }
    if (KeyDown(session, Vk::Enter)) {
        return false;
    }
    const std::string before = search.query;
    TypeInto(search.query, session.platform.TakeTypedText());
    const bool backspace = KeyDown(session, Vk::Backspace);
    if (backspace && !backspaceWasDown) {
        EraseLastCharacter(search.query);
    }
    backspaceWasDown = backspace;
    if (search.query != before) {
        const std::optional<std::size_t> match = FirstMatch(library, search.query);
        search.found = match.has_value();
        library.selected = match.value_or(search.stageBefore);
    }
    return true;
}

void OpenSearch(Session& session, std::optional<SearchLine>& search) {
    search = SearchLine{.query = {}, .stageBefore = session.library.selected, .found = false};
    // What was typed before the line opened (the "/" that opened it among it) is not searched.
    session.platform.TakeTypedText();
}

// Neither the key that closed the line nor a lane key typed in it acts on the screen.
void CloseSearch(Session& session, std::optional<SearchLine>& search) {
    search.reset();
    WaitForRelease(session, Vk::Enter);
    WaitForRelease(session, Vk::Escape);
    WaitForLaneKeysUp(session);
}

// Page Up/Down ten stages, Home and End the ends; S the next order. Answers whether any acted.
void JumpKeys(Session& session) {
    constexpr std::ptrdiff_t PageStep = 10;
    StageLibrary& library = session.library;
    if (KeyDown(session, Vk::PageUp)) {
        JumpBy(library, -PageStep);
    } else if (KeyDown(session, Vk::PageDown)) {
        JumpBy(library, PageStep);
    } else if (KeyDown(session, Vk::Home)) {
        JumpTo(library, LibraryEnd::First);
    } else if (KeyDown(session, Vk::End)) {
        JumpTo(library, LibraryEnd::Last);
    }
    if (KeyDown(session, 'S')) {
        SortLibrary(session, NextOrder(library.order));
        WaitForRelease(session, 'S');
    }
}

void WatchBest(Session& session) {
    WaitForRelease(session, 'R');
    WatchShownBestReplay(session);
    ClearWindow(session);
    SetCaption(session, WindowCaption());
    WaitForLaneKeysUp(session);
}

bool Decided(Session& session) {
    return LaneKeyDown(session, DecideLane) && !session.library.entries.empty();
}

}  // namespace

std::string RightAlign3(std::size_t number) {
    const std::string digits = std::to_string(number);
    if (digits.size() >= 3) {
        return digits.substr(digits.size() - 3);
    }
    return std::string(3 - digits.size(), ' ') + digits;
}

std::string StagePositionText(const StageLibrary& library) {
    const std::size_t count = library.count();
    const std::size_t shown = count == 0 ? 0 : library.selected + 1;
    return RightAlign3(shown) + "/" + RightAlign3(count);
}

void RunMusicSelect(Session& session) {
    ClearWindow(session);
    WaitForRelease(session, Vk::Space);
    WaitForLaneKeysUp(session);
    WaitForRelease(session, Vk::Enter);
    // The play set its own caption.
    SetCaption(session, WindowCaption());

    std::optional<SearchLine> search;
    bool backspaceWasDown = false;
    SelectPreview preview;
    while (search || !Decided(session)) {
        PreviewTurn(session, preview);
        const ShownStageBest shown = BestOfShownStage(session);
        if (shown.failureToTell) {
            ShowRecordsWarning(session, *shown.failureToTell);
        }
        Canvas canvas = CanvasOf(session);
        DrawTurn(canvas, session, shown.best, search);
        if (search) {
            // A shorter turn: typing shows at once.
            if (!SearchTurn(session, *search, backspaceWasDown)) {
                CloseSearch(session, search);
            }
            WaitMs(session, 30);
            continue;
        }
        StepSelection(session);
        if (LaneKeyDown(session, ModeLane)) {
            ChangeMode(session);
        }
        if (LaneKeyDown(session, KeyConfigLane)) {
            ChangeKeyConfig(session);
        }
        if (KeyDown(session, Vk::Enter)) {
            EndPreview(session, preview);
            ChangeFolder(session);
        }
        if (KeyDown(session, Vk::F7)) {
            EndPreview(session, preview);
            Calibrate(session);
        }
        ActOnPlayChoiceKeys(session);
        JumpKeys(session);
        if (KeyDown(session, 'R')) {
            EndPreview(session, preview);
            WatchBest(session);
        }
        if (KeyDown(session, Vk::Slash) || KeyDown(session, Vk::F3)) {
            OpenSearch(session, search);
            backspaceWasDown = false;
            continue;
        }
        WaitMs(session, 100);
    }
    EndPreview(session, preview);
}
