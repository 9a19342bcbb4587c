// tovar_orb: start-up, the endless cycle of screens, and the shutdown when the player closes
// the window (the only way the game ends); or, with --play, one play of one stage file and the
// end after it.
#include <cstdio>
#include <optional>
#include <string>
#include <variant>

#include "game/gfx/sprites.h"
#include "game/platform/real/real_platform.h"
#include "game/screens/caption.h"
#include "game/screens/controller_page.h"
#include "game/screens/direct_play.h"
#include "game/screens/header_cache.h"
#include "game/screens/loading_screen.h"
#include "game/screens/music_select.h"
#include "game/screens/play_run.h"
#include "game/screens/replay_commands.h"
#include "game/screens/replay_watch.h"
#include "game/screens/stage_loading.h"
#include "game/screens/title_screen.h"
#include "game/screens/window_keys.h"
#include "game/session.h"
#include "game/settings/command_line.h"
#include "game/settings/key_config.h"
#include "stage/single_instance.h"
#include "stage/terminal_text.h"
#include "stage/user_folders.h"
#include "stage/version.h"

namespace {

// Everything before the title, in the order the game has always done it.
void StartUp(Session& session) {
    Platform& platform = session.platform;
    DrawBuiltInSprites(platform, session.surfaces);
    session.playMode = PlayMode::Normal;
    platform.Mp3Init();
    session.keyConfig = LoadKeyConfig(KeySettingsPlaceOfEnvironment(platform.DefaultStageFolder()));
    ApplyControllerKeys(session);
    SetCaption(session, WindowCaption());
    session.stageFolder = StartingStageFolder(session);
    session.chart.loadedFile.clear();
    ScanStageFolder(session);
}

// The program's icon: the note disc of the built-in sprite sheet.
Surface NoteIcon(const GameSurfaces& surfaces) {
    Surface icon(ChipCellSize, ChipCellSize);
    BlitCopy(surfaces.builtInSheets[0], 0, 0, ChipCellSize, ChipCellSize, icon, 0, 0);
    return icon;
}

// Select, load, play (which ends in its result or failure screen), and back to the select, for
// ever; only the general error path of a play ends it.
void RunMainCycle(Session& session) {
    for (;;) {
        RunMusicSelect(session);
        LoadStageForPlay(session);
        if (StartPlay(session) == PlayOutcome::EndProgram) {
            return;
        }
    }
}

// The preferences file of this user, and what was wrong in it on standard error.
LoadedPreferences ReadPreferences(const std::optional<std::string>& path) {
    if (!path) {
        return {};
    }
    LoadedPreferences loaded = LoadPreferences(*path);
    for (const PreferenceProblem& problem : loaded.problems) {
        std::fprintf(stderr, "tovar_orb: %s\n", DescribePreferenceProblem(problem).c_str());
    }
    return loaded;
}

}  // namespace

int main(int argc, char** argv) {
    // The libraries and the programs started from here follow the folder rule too.
    stage::UnsetIgnoredUserVariables();
    // The arguments first: the help and a wrong argument answer even without a display.
    const CommandLine commandLine = ParseCommandLine({argv + 1, argv + argc});
    if (std::holds_alternative<HelpRequest>(commandLine)) {
        std::printf("%s\n\n%s", GameUsage, GameHelp);
        return 0;
    }
    if (std::holds_alternative<VersionRequest>(commandLine)) {
        stage::PrintVersion("tovar_orb");
        return 0;
    }
    if (const auto* wrong = std::get_if<ArgumentError>(&commandLine)) {
        std::fprintf(stderr, "tovar_orb: %s\n%s\n", wrong->reason.c_str(), GameUsage);
        return ArgumentErrorExitStatus;
    }
    if (const auto* report = std::get_if<RecordsRequest>(&commandLine)) {
        if (report->weakStage) {
            return PrintWeakSpots(records::RecordsPathOfEnvironment(), *report->weakStage, stdout,
                                  stderr);
        }
        return records::PrintRecordsReport(report->format, records::RecordsPathOfEnvironment(),
                                           stdout, stderr);
    }
    if (const auto* exported = std::get_if<ExportReplayRequest>(&commandLine)) {
        return ExportBestReplay(records::RecordsPathOfEnvironment(), exported->stage,
                                exported->mode, exported->output, stdout, stderr);
    }
    const auto& overrides = std::get<RunOverrides>(commandLine);
    std::optional<ChartData> directChart;
    // The replay is found before any window: a stage without one answers on the terminal.
    std::optional<records::BestReplay> replay;
    if (overrides.replayBest) {
        const CommandLineReplay found = FindBestReplay(
            records::RecordsPathOfEnvironment(), overrides.replayBest->file,
            overrides.replayBest->mode == PlayMode::Easy ? records::RecordedMode::Easy
                                                         : records::RecordedMode::Normal);
        if (!found.replay) {
            std::fprintf(stderr, "tovar_orb: %s\n", stage::TerminalSafe(found.whyNone).c_str());
            return 1;
        }
        replay = found.replay;
    }
    if (const auto& direct = overrides.replayBest ? overrides.replayBest : overrides.directPlay) {
        auto read = ReadDirectPlayStage(*direct);
        if (const auto* wrong = std::get_if<ArgumentError>(&read)) {
            std::fprintf(stderr, "tovar_orb: %s\n%s\n", wrong->reason.c_str(), GameUsage);
            return ArgumentErrorExitStatus;
        }
        directChart = std::get<ChartData>(std::move(read));
    }

    // A second start ends at once, before any window; a play asked for on the command line has
    // then failed.
    const stage::InstanceLock instance = stage::TakeInstanceLock("tovar_orb");
    if (instance.state == stage::InstanceState::AlreadyRunning) {
        std::fprintf(stderr, "tovar_orb: not started: the game is already running\n");
        return directChart ? 1 : 0;
    }
    // The window first, black at its chosen size and mode; the fonts, which take most of the
    // start, come after it, and the dialogs only when the first one opens.
    auto opened = RealPlatform::OpenWindow();
    if (!opened) {
        RealPlatform::ShowFailedStart(ProgramTitle, opened.error());
        return 1;
    }
    RealPlatform& platform = *opened.value();
    Session session(platform);
    session.preferences.path = PreferencesPathOfEnvironment();
    session.headerCachePath = HeaderCachePathOfEnvironment();
    if (const auto recordsPath = records::RecordsPathOfEnvironment()) {
        session.records.book = records::OpenSqliteRecordBook(*recordsPath);
    }
    session.records.run = overrides.recording;
    ShowChosenWindow(session, ReadPreferences(session.preferences.path), overrides);
    platform.ShowWindow();
    if (auto fonts = platform.OpenFonts(); !fonts) {
        RealPlatform::ShowFailedStart(ProgramTitle, fonts.error());
        return 1;
    }
    try {
        if (directChart) {
            const DirectPlay& direct =
                overrides.replayBest ? *overrides.replayBest : *overrides.directPlay;
            PrepareDirectPlay(
                session, direct,
                LoadKeyConfig(KeySettingsPlaceOfEnvironment(platform.DefaultStageFolder())));
            ApplyControllerKeys(session);
            session.chart = std::move(*directChart);
            platform.SetWindowIcon(NoteIcon(session.surfaces));
            if (replay) {
                WatchReplay(session, *replay, direct.mode);
            } else {
                StartPlay(session, PlayFrom{direct.from});
            }
        } else {
            StartUp(session);
            platform.SetWindowIcon(NoteIcon(session.surfaces));
            ShowTitle(session);
            RunMainCycle(session);
        }
    } catch (const WindowClosed&) {
        // The player closed the window inside a wait or a dialog.
    }
    // Closed, or ended by the general error path of a play: stop the music, keep a window
    // choice made during the last play, and end.
    platform.SetMidiMusic("");
    platform.Mp3Free();
    WritePreferencesIfChanged(session);
    return 0;
}
