// tovar_orb's command line: the window choices that hold for one run over the preferences file,
// and the help. main parses the arguments before anything else, so that --help and a wrong
// argument answer on the terminal even with no display and while another game runs; Qt is then
// given none of them (the game takes no Qt options; Qt reads its settings from the environment).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "game/play/play_mode.h"
#include "game/play/play_state.h"
#include "game/play/practice_loop.h"
#include "game/records/record_book.h"
#include "game/records/records_report.h"
#include "game/settings/preferences.h"

inline constexpr const char* GameUsage =
    "usage: tovar_orb [--scale K] [--fullscreen | --windowed] [--play FILE [--from POSITION]\n"
    "                 [--mode normal|easy|auto] [--rate PERCENT] [--media-folder DIR]]\n"
    "                 [--no-record] [-h | --help]\n"
    "       tovar_orb --records [--csv] | --records --weak STAGE\n"
    "       tovar_orb --replay-best STAGE [--mode normal|easy] [--scale K] [--fullscreen]\n"
    "       tovar_orb --export-replay STAGE [--mode normal|easy] [FILE]\n"
    "       tovar_orb --version";

// What --help prints after the usage line.
inline constexpr const char* GameHelp =
    "Plays Tovarinth ORB. The options choose how the window is shown in this run; the game's\n"
    "320 x 320 picture is the same in every one.\n"
    "\n"
    "  --scale K      shows every game pixel as a K x K block, K from 1 to 16 (without it: the\n"
    "                 choice kept, else the largest that fits in 60 % of the display's height)\n"
    "  --fullscreen   starts in fullscreen: the picture at the largest whole scale that fits,\n"
    "                 centred on black\n"
    "  --windowed     starts in a window (of --fullscreen and --windowed the last one holds)\n"
    "  --play FILE    plays that stage file at once, without the title and the music select\n"
    "                 screen (its music and pictures are taken from its folder); the game ends\n"
    "                 after the result screen, or when the play is left with Escape\n"
    "  --from POSITION\n"
    "                 with --play: starts the play at that chart position, 0 (the default) to\n"
    "                 the stage's end position; the music starts at that time, or, where its\n"
    "                 format cannot (MIDI), is silent and a click marks every beat\n"
    "  --mode MODE    with --play: normal (the default), easy or auto\n"
    "  --rate PERCENT with --play: plays the song and the chart at that rate, 50 to 150 in\n"
    "                 steps of 5 (100, the written tempo, is the default), the music's pitch\n"
    "                 kept; the judgement keeps the song's time, so its windows are wider at a\n"
    "                 lower rate. A play at another rate than 100 is kept with its rate but\n"
    "                 is never a best\n"
    "  --media-folder DIR\n"
    "                 with --play: takes the stage's music and pictures from the folder DIR\n"
    "                 instead of the stage file's (the editor's test plays of a stage in a\n"
    "                 folder it cannot write use it)\n"
    "  --no-record    keeps no play of this run in the records (the editor's test plays use\n"
    "                 it); the bests are still shown\n"
    "  --records      prints each stage's best per mode (title, mode, score, rank, plays,\n"
    "                 last played) as a table and ends, without a window; with --csv as CSV\n"
    "                 with a header line. It only reads: it never creates or changes a file.\n"
    "                 The records are records.sqlite3 in the data folder\n"
    "                 ($XDG_DATA_HOME/tovar_orb/, else ~/.local/share/tovar_orb/); every whole\n"
    "                 play in normal or EASY mode that ends in its result or fails is kept\n"
    "                 there. Never recorded: a play from a later position than 0 (--from),\n"
    "                 a practice loop, a replay, a play of a run with --no-record (every\n"
    "                 test play the editor starts), an AUTO play, and a play left with\n"
    "                 Escape or retried. A play at another rate or paused is kept with its\n"
    "                 mark but is never a best\n"
    "  --records --weak STAGE\n"
    "                 prints the stage file's judgements per measure (GREAT, GOOD, OK, MISS)\n"
    "                 summed over its last 10 recorded plays, and the two measures missed most\n"
    "  --replay-best STAGE\n"
    "                 shows the best recorded play of that stage file in a window, judged as\n"
    "                 it was played (with --mode easy: the best EASY play), and ends\n"
    "  --export-replay STAGE [FILE]\n"
    "                 writes the key presses of that best play as a key file for tovar-replay\n"
    "                 (--keys) to FILE, or to standard output without one; its first line\n"
    "                 names the --offset it was played with\n"
    "  -h, --help     prints this help\n"
    "  --version      prints the version and the licence\n"
    "\n"
    "Keys that change the window, at any screen:\n"
    "  F9             one step smaller\n"
    "  F10            one step larger\n"
    "  F11, Alt+Enter fullscreen on and off\n"
    "The choice made with the keys is kept for the next start in preferences.ini in the\n"
    "configuration folder ($XDG_CONFIG_HOME/tovar_orb/, else ~/.config/tovar_orb/); the\n"
    "options above hold for this run only.\n"
    "\n"
    "Exit status: 0, 1 when --records, --replay-best or --export-replay find no records or no\n"
    "replay, or cannot read them, or 2 for a wrong argument.\n";

inline constexpr int ArgumentErrorExitStatus = 2;

// A play of one stage file straight away (--play), then the end of the program.
struct DirectPlay {
    std::string file;
    int from = 0;  // 0..stage::MaxPosition here; the stage's own end is checked once it is read
    PlayMode mode = PlayMode::Normal;
    std::int32_t rate = NormalRate;  // IsPlayRate
    // The folder the stage's music and pictures are read from (--media-folder); none: the stage
    // file's own. Checked to be a folder when the stage is read.
    std::optional<std::string> mediaFolder = std::nullopt;
    bool operator==(const DirectPlay&) const = default;
};

// What the command line asks of this run; none: the preferences file's choice.
struct RunOverrides {
    std::optional<int> scale;
    std::optional<WindowMode> windowMode;
    std::optional<DirectPlay> directPlay = std::nullopt;  // --play
    // --replay-best STAGE [--mode]: the window shows the stage's best play in that mode as it
    // was played, then the game ends (the file and the mode; the rest stays at its default).
    std::optional<DirectPlay> replayBest = std::nullopt;
    Recording recording = Recording::On;  // Off: --no-record
};

// Print GameUsage and GameHelp to standard output and end with status 0.
struct HelpRequest {};

// Print the release's version (stage::PrintVersion) and end with status 0.
struct VersionRequest {};

// Print the reason and GameUsage to standard error and end with ArgumentErrorExitStatus.
struct ArgumentError {
    std::string reason;  // names the argument, cut short when it is long
};

// An argument as an error message quotes it: at most a line's worth, cut between characters,
// and with no control character that could disturb the terminal.
std::string Quoted(std::string_view arg);

// A chart position in decimal digits, 0 to stage::MaxPosition; nothing for any other text.
std::optional<int> ParsePlayPosition(std::string_view text);

// A play's rate in percent: decimal digits of 50 to 150, a multiple of 5 (IsPlayRate);
// nothing for any other text.
std::optional<std::int32_t> ParsePlayRate(std::string_view text);

// What an error says of a rate that ParsePlayRate refused: "--rate is ..., not "text"".
std::string RateError(std::string_view text);

// A scroll time in decimal digits, MinScrollMs to MaxScrollMs; nothing for any other text.
std::optional<std::int32_t> ParseScrollMs(std::string_view text);

// "FIRST-LAST", measures in decimal digits from 0 to LastPossibleMeasure with FIRST <= LAST;
// nothing for any other text.
std::optional<PracticeSection> ParsePracticeSection(std::string_view text);

// "normal", "easy" or "auto"; nothing for any other text.
std::optional<PlayMode> ParsePlayMode(std::string_view text);

// The reason when `from` lies beyond the end position of a stage of positionCount positions.
std::optional<ArgumentError> CheckPlayStart(int from, int positionCount);

// Print the records (records::PrintRecordsReport) and end, before the instance lock: the
// report may be read while a game is running.
struct RecordsRequest {
    records::ReportFormat format = records::ReportFormat::Table;
    // --weak STAGE: that stage's judgements per measure over its latest plays instead.
    std::optional<std::string> weakStage = std::nullopt;
};

// --export-replay STAGE [--mode normal|easy] [FILE]: the key file of the stage's best play in
// the mode, for tovar-replay, into FILE or (none, or "-") onto standard output. Reads only.
struct ExportReplayRequest {
    std::string stage;
    records::RecordedMode mode = records::RecordedMode::Normal;
    std::optional<std::string> output;
};

using CommandLine = std::variant<RunOverrides, HelpRequest, VersionRequest, ArgumentError,
                                 RecordsRequest, ExportReplayRequest>;

// `args` are the arguments after the program's name. A help request anywhere wins over
// everything else on the line, as people add it to the command they are unsure of; then a
// version request.
CommandLine ParseCommandLine(const std::vector<std::string>& args);

// The preferences of this run: the file's with the command line's choices over them.
Preferences ApplyOverrides(Preferences preferences, const RunOverrides& overrides);
