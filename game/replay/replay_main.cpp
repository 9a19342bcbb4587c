// tovar-replay: plays one stage file without the menus, on the simulated platform (no waiting,
// no window, no sound) or with --real on the real one, with the keys of a key file, and prints
// the outcome. Chart authors try their stages with it; the tests and benchmarks use it too.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "game/platform/common/picture_saver.h"
#include "game/platform/real/real_platform.h"
#include "game/platform/sim/sim_platform.h"
#include "game/play/play_result.h"
#include "game/play/timing_figures.h"
#include "game/replay/replay_platform.h"
#include "game/screens/direct_play.h"
#include "game/screens/figure_text.h"
#include "game/screens/play_run.h"
#include "game/screens/stage_loading.h"
#include "game/session.h"
#include "game/settings/command_line.h"
#include "game/settings/preferences.h"
#include "stage/file_io.h"
#include "stage/terminal_text.h"
#include "stage/version.h"

namespace {

// Also appended to every argument error, on the same line as the reason.
constexpr const char* Usage =
    "usage: tovar-replay STAGEFILE [--mode normal|easy|auto] [--from POSITION] [--keytype 0|1|2] "
    "[--keys KEYFILE] [--frames DIR] [--offset MS] [--rate PERCENT] [--scroll MS] "
    "[--practice FIRST-LAST] [--real] [--scale K] "
    "[--turn-gaps FILE] [--version]";

// What --help prints after the usage line.
constexpr const char* Help =
    "Plays one stage file without the menus and prints the outcome: its title, positions and\n"
    "notes, how the play ended, the judgements, score, max combo, gauge, ratio and rank, and\n"
    "the median and mean of the judged presses' timing (ms, early negative; none without).\n"
    "\n"
    "  --mode MODE       normal (the default), easy or auto\n"
    "  --from POSITION   starts the play at that chart position, 0 (the default) to the\n"
    "                    stage's end position: the notes before it are not played, and the\n"
    "                    keys' times count from that position's time\n"
    "  --keytype N       the key set 0 (the default), 1 or 2\n"
    "  --keys KEYFILE    the keys pressed, as lines \"MS KEY down|up\": MS after the play's\n"
    "                    start, KEY a lane 1 to 5, esc or p (pause); without it no key\n"
    "                    is pressed (with --real: the keyboard)\n"
    "  --frames DIR      saves the frame of every position and the last screen as PNG files\n"
    "  --offset MS       every note due MS ms later (earlier if negative), -300 to 300, as\n"
    "                    the game's timing offset does; the key file's MS still count from\n"
    "                    the music's start\n"
    "  --rate PERCENT    plays the song and the chart at that rate, 50 to 150 in steps of 5\n"
    "                    (100 the default): the key file's MS are real time, the judgement\n"
    "                    and the timing figures song time, so a key file whose times are all\n"
    "                    scaled by 100/PERCENT (rounded up) is judged as the unscaled one at\n"
    "                    100 (above 100: where they scale to whole ms)\n"
    "  --scroll MS       notes come into view MS ms before their marks, 200 to 4000, at every\n"
    "                    BPM; without it one measure ahead, as the game's default\n"
    "  --practice F-L    loops measures F to L (counted from 1, 16 positions each) with a\n"
    "                    measure of lead-in until an esc of the key file, the gauge never\n"
    "                    failing; prints passes: N and the tally over the finished passes\n"
    "  --real            plays in a window, in real time, with the music; also prints the\n"
    "                    play's start tick and where the music's first sample lies in the\n"
    "                    sound output: its frame, the tick the mixer handed it over, the rate\n"
    "  --scale K         with --real: every game pixel a K x K block, K from 1 to 16 (the\n"
    "                    frames saved stay 320 x 320)\n"
    "  --turn-gaps FILE  writes the real time between turns of the play loop, in microseconds\n"
    "  -h, --help        prints this help\n"
    "  --version         prints the version and the licence\n"
    "\n"
    "Exit status: 0 played, 1 the stage or its music could not be played, 2 wrong arguments\n"
    "or files that cannot be read or written.\n";

enum class Where { Simulated, Real };

// Filled by ParseArguments from its defaults and the command line; Replay only reads it.
struct Options {
    DirectPlay play;  // the stage file, the mode and the position the play starts from
    int keyType = 0;
    std::string keyFile;
    std::string framesDir;
    std::string turnGapsFile;  // the real time between turns of the play loop, one a line (µs)
    int scale = 1;
    int offsetMs = 0;
    // Starts at the game's one-measure default and is replaced only by a valid --scroll.
    int scrollMs = MeasureScroll;
    // Set only with --practice; ParseArguments refuses it together with a nonzero --from.
    std::optional<PracticeSection> practice;
    Where where = Where::Simulated;
};

// A help request anywhere wins over everything else on the line, as people add it to the
// command they are unsure of.
std::variant<Options, HelpRequest, ArgumentError> ParseArguments(
    const std::vector<std::string>& args) {
    // Scanned before any parsing, so even "--mode bogus -h" prints the help instead of an error.
    for (const std::string& arg : args) {
        if (arg == "--help" || arg == "-h") {
            return HelpRequest{};
        }
    }
    Options options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Checked before the value is taken, so an option last on the line reports that it needs a
        // value instead of reading past the end.
        const bool hasValue = i + 1 < args.size();
        if (arg == "--real") {
            options.where = Where::Real;
        } else if (arg == "--mode" || arg == "--keytype" || arg == "--keys" || arg == "--frames" ||
                   arg == "--turn-gaps" || arg == "--scale" || arg == "--offset" ||
                   arg == "--from" || arg == "--rate" || arg == "--scroll" || arg == "--practice") {
            if (!hasValue) {
                return ArgumentError{arg + " needs a value"};
            }
            // Advancing i here consumes the value, so a value starting with "-", such as a
            // negative --offset, is never read as an option.
            const std::string& value = args[++i];
            if (arg == "--mode") {
                const std::optional<PlayMode> mode = ParsePlayMode(value);
                if (!mode) {
                    return ArgumentError{"--mode is normal, easy or auto, not " + Quoted(value)};
                }
                options.play.mode = *mode;
            } else if (arg == "--from") {
                const std::optional<int> from = ParsePlayPosition(value);
                if (!from) {
                    return ArgumentError{"--from is a chart position from 0 to " +
                                         std::to_string(stage::MaxPosition) + ", not " +
                                         Quoted(value)};
                }
                options.play.from = *from;
            } else if (arg == "--rate") {
                const std::optional<std::int32_t> rate = ParsePlayRate(value);
                if (!rate) {
                    return ArgumentError{RateError(value)};
                }
                options.play.rate = *rate;
            } else if (arg == "--scroll") {
                const std::optional<int> scroll = ParseScrollMs(value);
                if (!scroll) {
                    return ArgumentError{"--scroll is an integer from " +
                                         std::to_string(MinScrollMs) + " to " +
                                         std::to_string(MaxScrollMs) + ", not " + Quoted(value)};
                }
                options.scrollMs = *scroll;
            } else if (arg == "--practice") {
                // Stored before the check; an invalid section leaves the optional empty and
                // returns the error.
                options.practice = ParsePracticeSection(value);
                if (!options.practice) {
                    return ArgumentError{"--practice is FIRST-LAST, measures from 1 to " +
                                         std::to_string(LastPossibleMeasure + 1) +
                                         " with FIRST <= LAST, not " + Quoted(value)};
                }
            } else if (arg == "--keytype") {
                if (value != "0" && value != "1" && value != "2") {
                    return ArgumentError{"--keytype is 0, 1 or 2, not " + Quoted(value)};
                }
                // The three accepted strings are single digits, so the first character gives 0, 1
                // or 2.
                options.keyType = value[0] - '0';
            } else if (arg == "--keys") {
                options.keyFile = value;
            } else if (arg == "--frames") {
                options.framesDir = value;
            } else if (arg == "--scale") {
                const std::optional<int> scale = ParseWindowScale(value);
                if (!scale) {
                    return ArgumentError{"--scale is an integer from 1 to 16, not " +
                                         Quoted(value)};
                }
                options.scale = *scale;
            } else if (arg == "--offset") {
                const std::optional<int> offset = ParseOffsetMs(value);
                if (!offset) {
                    return ArgumentError{"--offset is an integer from " +
                                         std::to_string(MinOffsetMs) + " to " +
                                         std::to_string(MaxOffsetMs) + ", not " + Quoted(value)};
                }
                options.offsetMs = *offset;
            } else {
                // Of the options that take a value, only --turn-gaps is left.
                options.turnGapsFile = value;
            }
        } else if (arg.size() > 1 && arg[0] == '-') {
            return ArgumentError{"unknown option " + Quoted(arg)};
        } else if (options.play.file.empty()) {
            options.play.file = arg;
        } else {
            return ArgumentError{"more than one stage file"};
        }
    }
    if (options.play.file.empty()) {
        return ArgumentError{"no stage file"};
    }
    // Checked after the loop, so the two options conflict whichever comes first.
    if (options.practice && options.play.from != 0) {
        return ArgumentError{"--practice chooses where the play starts: not with --from"};
    }
    return options;
}

// The message names files and words of the command line and the key file: they reach the
// terminal without their control characters.
int Fail(int status, const std::string& message) {
    // Every failure goes to stderr with the tool's name and hands the exit status back for the
    // caller to return.
    std::fprintf(stderr, "tovar-replay: %s\n", stage::TerminalSafe(message).c_str());
    return status;
}

std::unique_ptr<Platform> OpenPlatform(Where where, std::string& error) {
    if (where == Where::Real) {
        // RealPlatform::Open yields either a platform or an error message, which reaches the
        // caller through error.
        auto real = RealPlatform::Open();
        if (!real) {
            error = real.error();
            return nullptr;
        }
        return std::move(real.value());
    }
    SimOptions options;
    options.pollsPerMs = 1000;  // only sleeps move the clock: one turn per virtual millisecond
    options.maxFrames = 0;
    // The run limit is set to the largest uint32, as far off as the type allows.
    options.runLimitMs = std::numeric_limits<std::uint32_t>::max();
    return std::make_unique<SimPlatform>(options);
}

const char* EndName(PlayOutcome outcome, EndReason reason) {
    // Without a played outcome, the end reason is ignored.
    if (outcome != PlayOutcome::Played) {
        return "not-loaded";
    }
    switch (reason) {
        case EndReason::Quit:
            return "quit";
        case EndReason::Failed:
            return "failed";
        case EndReason::Retry:
            return "retry";
        // Running reaches the return below, so a play that stopped without a quit, fail or retry
        // counts as finished.
        case EndReason::Running:
            break;
    }
    return "finished";
}

// Read once the sound output is closed: which frame the mixer handed the output as the music's
// first sample, the tick it did so, and how many frames it handed over in all. With the play's
// start tick, the onsets in what SDL's disk writer wrote can be set against the chart's notes.
std::string MusicStartLines(const Session& session, const std::optional<MusicStartRecord>& start) {
    std::string lines;
    // The start tick line is written only when the play got as far as a start tick.
    if (session.play.startTick) {
        lines += "start_tick: " + std::to_string(*session.play.startTick) + "\n";
    }
    if (start) {
        char tick[64];
        // The tick is fractional and is printed to three decimals.
        std::snprintf(tick, sizeof tick, "%.3f", start->tick);
        lines += "music_start_frame: " + std::to_string(start->frame) + "\n";
        lines += "music_start_tick: " + std::string(tick) + "\n";
        lines += "output_rate: " + std::to_string(start->rate) + "\n";
        lines += "output_frames_mixed: " + std::to_string(start->framesMixed) + "\n";
    }
    return lines;
}

// A practice loop's outcome is its finished passes' together: the notes of every pass and the
// sum of their tallies.
void PrintOutcome(const Session& session, const char* end) {
    const PracticePasses& passes = session.practicePasses;
    // With a practice loop, the tally, note count and timing all come from the finished passes;
    // otherwise they come from the single play.
    const PlayTally& tally = session.practice ? passes.total : session.play.tally;
    const ChartData& chart = session.chart;
    // Computed in 64 bits and clamped: 1,000 section notes over 3,000,000 passes make
    // 3,000,000,000, above the int32 range, which prints as 2147483647.
    const std::int64_t notes = session.practice
                                   ? static_cast<std::int64_t>(passes.sectionNotes) * passes.passes
                                   : chart.noteCount;
    const std::int32_t noteCount =
        static_cast<std::int32_t>(std::min<std::int64_t>(notes, INT32_MAX));
    const PlayFigures figures = FiguresFor(tally, noteCount);
    std::printf("title: %s\n", stage::TerminalSafe(chart.displayTitle).c_str());
    std::printf("positions: %d\n", chart.positionCount);
    if (session.practice) {
        std::printf("passes: %d\n", passes.passes);
    }
    std::printf("notes: %d\n", noteCount);
    std::printf("end: %s\n", end);
    std::printf("great: %d\n", tally.greatCount);
    std::printf("good: %d\n", tally.goodCount);
    std::printf("ok: %d\n", tally.okCount);
    // Bad, ratio and rank are read from the figures that FiguresFor derives, not from the tally.
    std::printf("bad: %d\n", figures.badCount);
    std::printf("score: %d\n", tally.shownScore);
    std::printf("maxcombo: %d\n", tally.maxCombo);
    std::printf("gauge: %d\n", tally.gauge);
    std::printf("ratio: %d\n", figures.greatRatio);
    std::printf("rank: \"%s\"\n", RankText(figures.rank).c_str());
    const std::optional<TimingFigures> timing =
        FiguresOfErrors(session.practice ? passes.hitErrors : session.play.hitErrors);
    // With no judged press there are no timing figures, and both lines print none.
    if (timing) {
        std::printf("timing_median: %d\n", timing->median);
        std::printf("timing_mean: %d\n", timing->mean);
    } else {
        std::printf("timing_median: none\ntiming_mean: none\n");
    }
}

// Why a stage did not load, where the file itself is the reason: the game's message names none,
// and a chart author wants to know. Asked of the file's name only, so a pipe is never opened.
std::string WhyNotLoaded(const std::string& stageFile) {
    // Each reason starts with a space because it is appended to the "did not load" message. The
    // error_code overloads never throw; a failed query just adds no reason.
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(stageFile, error);
    // The not-found type is tested before the error, so a missing file still gets its own reason.
    if (status.type() == std::filesystem::file_type::not_found) {
        return " (no such file)";
    }
    if (error) {
        return "";
    }
    if (!std::filesystem::is_regular_file(status)) {
        return " (not a regular file)";
    }
    const std::uintmax_t size = std::filesystem::file_size(stageFile, error);
    // A size that cannot be read adds nothing, rather than a guess.
    if (!error && size > stage::StageFileMaxBytes) {
        return " (larger than " + std::to_string(stage::StageFileMaxBytes) +
               " bytes, too large for a stage file)";
    }
    return "";
}

bool WriteTurnGaps(const std::vector<std::int64_t>& gaps, const std::string& path) {
    // Text mode, one gap a line, in the order the replay platform kept them.
    std::FILE* out = std::fopen(path.c_str(), "w");
    if (out == nullptr) {
        return false;
    }
    for (const std::int64_t gap : gaps) {
        std::fprintf(out, "%lld\n", static_cast<long long>(gap));
    }
    // The fclose result is checked as well, since buffered lines may fail to be written only when
    // the file is closed.
    return std::fclose(out) == 0;
}

int Replay(const Options& options) {
    // Stays empty without --keys; the replay platform then gets no script.
    std::optional<KeyScript> script;
    if (!options.keyFile.empty()) {
        auto read = ReadKeyScript(options.keyFile);
        if (const auto* error = std::get_if<KeyScriptError>(&read)) {
            // Appended, not ":" + ...: GCC 12 at -O3 warns (-Wrestrict) inside the insert that a
            // literal + string concatenation calls.
            std::string where = options.keyFile;
            if (error->line > 0) {
                where += ':';
                where += std::to_string(error->line);
            }
            return Fail(2, where + ": " + error->reason);
        }
        script = std::get<KeyScript>(std::move(read));
    }
    // On the simulated platform nothing but the script ends a loop.
    const auto hasEscape = [&] {
        return script && std::any_of(script->spans.begin(), script->spans.end(),
                                     [](const KeySpan& span) { return span.key == ScriptEscape; });
    };
    // A simulated practice loop without an esc in the script would never end, so it is refused
    // before anything is opened.
    if (options.practice && options.where == Where::Simulated && !hasEscape()) {
        return Fail(2, "--practice loops until an esc of the key file: --keys needs one");
    }
    if (!options.framesDir.empty()) {
        std::error_code error;
        // The creation's error is ignored: the is_directory check below decides, and it also
        // accepts a folder that already exists.
        std::filesystem::create_directories(options.framesDir, error);
        if (!std::filesystem::is_directory(options.framesDir)) {
            return Fail(2, "cannot make the frames folder " + options.framesDir);
        }
    }

    std::string error;
    // A platform that cannot be opened gives exit status 1, like a stage that cannot be played.
    std::unique_ptr<Platform> inner = OpenPlatform(options.where, error);
    if (!inner) {
        return Fail(1, error);
    }
    // Taken before wrapping: the pointer is nonnull only on the real platform, and only then are
    // the music start lines printed.
    const auto* real = dynamic_cast<const RealPlatform*>(inner.get());
    // The replay platform is given the inner platform, the key script, the frames folder and
    // whether turn gaps are to be kept; the session below sees only the replay platform.
    ReplayPlatform platform(*inner, std::move(script), options.framesDir,
                            options.turnGapsFile.empty() ? ReplayPlatform::TurnGapsKept::No
                                                         : ReplayPlatform::TurnGapsKept::Yes);
    platform.SetPresentation({options.scale, WindowMode::Windowed});

    Session session(platform);
    platform.Watch(session);
    // The command line's offset and scroll replace the session's preference values before the play
    // is prepared.
    session.preferences.values.offsetMs = options.offsetMs;
    session.preferences.values.scrollMs = options.scrollMs;
    // The game's own start-up of a --play; the key set is the command line's, not the player's.
    PrepareDirectPlay(
        session, options.play,
        KeyConfig{KeyStringOfType(options.keyType), static_cast<std::int16_t>(options.keyType)});
    // Set after PrepareDirectPlay, so this value is what the session holds when the stage loads
    // and the play starts.
    session.practice = options.practice;
    // The stage is read as the music select screen's choice is, with the game's messages for a
    // file that is no stage.
    LibraryEntry entry;
    // Only the name part of the path goes into the single library entry, which is then selected.
    entry.fileName = std::filesystem::path(options.play.file).filename().string();
    session.library.entries = {entry};
    session.library.selected = 0;

    // NotPlayed unless StartPlay returns an outcome, or the window closes after the play's start
    // tick.
    PlayOutcome outcome = PlayOutcome::NotPlayed;
    bool closed = false;
    try {
        LoadStageForPlay(session);
        // An empty loaded file name means the stage did not load. The start position is checked
        // only against a loaded chart, and StartPlay is called either way.
        if (!session.chart.loadedFile.empty()) {
            if (auto wrong = CheckPlayStart(options.play.from, session.chart.positionCount)) {
                // The music is freed before this early return, just as it is after a play below.
                platform.Mp3Free();
                return Fail(2, wrong->reason);
            }
        }
        outcome = StartPlay(session, PlayFrom{options.play.from});
    } catch (const WindowClosed&) {
        closed = true;  // the player closed the window of a real play
        // Closing the window counts as a quit, and as a play only when the play already had a
        // start tick.
        outcome = session.play.startTick ? PlayOutcome::Played : PlayOutcome::NotPlayed;
        session.play.clock.endReason = EndReason::Quit;
    }
    // Music is stopped and freed before the music start is read, since that record is read once
    // the sound output is closed.
    platform.SetMidiMusic("");
    platform.Mp3Free();
    const std::string musicStart =
        real != nullptr ? MusicStartLines(session, real->LastMusicStart()) : "";

    // File errors are reported before the outcome is printed, each with status 2.
    if (!platform.FrameWriteError().empty()) {
        return Fail(2, platform.FrameWriteError());
    }
    if (!options.framesDir.empty()) {
        // The last screen is saved as end.png beside the position frames.
        auto saved = SavePngFile(platform.WindowImage(), options.framesDir + "/end.png");
        if (!saved) {
            return Fail(2, saved.error());
        }
    }
    if (!options.turnGapsFile.empty() &&
        !WriteTurnGaps(platform.TurnGaps(), options.turnGapsFile)) {
        return Fail(2, "cannot write " + options.turnGapsFile);
    }
    // The outcome is printed even for a stage that did not load, before its exit status is chosen.
    PrintOutcome(session, EndName(outcome, session.play.clock.endReason));
    std::fputs(musicStart.c_str(), stdout);
    // Checked in this order: a failed load, then music that kept the play from starting, then an
    // error stop. Only a loaded stage reaches the later checks.
    if (session.chart.loadedFile.empty()) {
        return Fail(1, "the stage " + options.play.file + " did not load" +
                           WhyNotLoaded(options.play.file));
    }
    // A window closed before the play started is not a music failure; with the stage loaded, it
    // exits 0.
    if (outcome == PlayOutcome::NotPlayed && !closed) {
        return Fail(1, "the stage's music could not be opened; the play did not start");
    }
    if (outcome == PlayOutcome::EndProgram) {
        return Fail(1, "the play stopped on an error");
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // The program's own name is left out.
    const std::vector<std::string> args(argv + 1, argv + argc);
    auto parsed = ParseArguments(args);
    // Help is checked first; ParseArguments returns it whenever -h or --help appears.
    if (std::holds_alternative<HelpRequest>(parsed)) {
        std::printf("%s\n\n%s", Usage, Help);
        return 0;
    }
    // ParseArguments reports --version as an unknown option, so it is looked for in the raw
    // arguments before that error is shown.
    if (std::find(args.begin(), args.end(), "--version") != args.end()) {
        stage::PrintVersion("tovar-replay");
        return 0;
    }
    if (const auto* error = std::get_if<ArgumentError>(&parsed)) {
        // One line, so that a script's log shows the reason and the usage together.
        return Fail(2, error->reason + "; " + Usage);
    }
    // Any standard exception that escapes the replay ends it with status 1 and the exception's
    // message.
    try {
        return Replay(std::get<Options>(parsed));
    } catch (const std::exception& failure) {
        return Fail(1, failure.what());
    }
}
