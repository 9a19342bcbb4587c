/*
 * Parses the program's arguments into one CommandLine. Help wins over version, then the first of
 * --records and --export-replay switches to that request's own parser, and otherwise the arguments
 * become RunOverrides. Direct-play options are gathered in DirectPlayOptions by
 * TakeDirectPlayOption and checked together at the end. The exported Parse functions accept digits
 * only, within their ranges, and are also used to check values outside this parser.
 */
#include "game/settings/command_line.h"

#include <charconv>
#include <string_view>

#include "game/play/song_clock.h"
#include "stage/stage_text.h"
#include "stage/terminal_text.h"

std::string Quoted(std::string_view arg) {
    // Appended rather than "\"" + text: GCC 12 warns wrongly about that in a Release build.
    std::string quoted = "\"";
    // The argument is passed through stage::TerminalSafeCut before the closing quote is added.
    quoted += stage::TerminalSafeCut(arg);
    quoted += '"';
    return quoted;
}

namespace {

// "--records" with at most "--csv" beside it: a report is no run of the game, so the window's
// options make no sense with it.
CommandLine ParseRecordsRequest(const std::vector<std::string>& args) {
    RecordsRequest request;
    // The loop runs over every argument, so --records itself may come anywhere and more than once.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--csv") {
            request.format = records::ReportFormat::Csv;
        } else if (arg == "--weak") {
            // The stage is consumed with ++i, so it is never checked as an option.
            if (i + 1 == args.size() || args[i + 1].empty()) {
                return ArgumentError{"--weak needs a stage file"};
            }
            request.weakStage = args[++i];
        } else if (arg != "--records") {
            return ArgumentError{"--records takes only --csv or --weak STAGE, not " + Quoted(arg)};
        }
    }
    // Checked after the loop, so the order of --weak and --csv does not matter.
    if (request.weakStage && request.format == records::ReportFormat::Csv) {
        return ArgumentError{"--weak prints a table only, not --csv"};
    }
    return request;
}

// The mode of a recorded play: normal or easy (AUTO plays are never recorded).
std::optional<records::RecordedMode> ParseRecordedMode(std::string_view text) {
    const std::optional<PlayMode> mode = ParsePlayMode(text);
    // AUTO is parsed by ParsePlayMode but gets no RecordedMode here.
    if (mode == PlayMode::Normal) {
        return records::RecordedMode::Normal;
    }
    if (mode == PlayMode::Easy) {
        return records::RecordedMode::Easy;
    }
    return std::nullopt;
}

// "--export-replay STAGE" with at most "--mode MODE" and an output file beside it.
CommandLine ParseExportReplay(const std::vector<std::string>& args) {
    ExportReplayRequest request;
    bool haveStage = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--export-replay") {
            // A repeated --export-replay keeps the last stage.
            if (i + 1 == args.size() || args[i + 1].empty()) {
                return ArgumentError{"--export-replay needs a stage file"};
            }
            request.stage = args[++i];
            haveStage = true;
        } else if (arg == "--mode") {
            // --mode as the last argument has no value and fails like a bad mode.
            const auto mode = i + 1 < args.size() ? ParseRecordedMode(args[++i]) : std::nullopt;
            if (!mode) {
                return ArgumentError{"--mode of a replay is normal or easy"};
            }
            request.mode = *mode;
        } else if (arg != "-" && arg.starts_with("-")) {
            return ArgumentError{"--export-replay takes only --mode and a file, not " +
                                 Quoted(arg)};
        } else if (request.output) {
            return ArgumentError{"--export-replay writes one file, not also " + Quoted(arg)};
        } else if (arg != "-") {
            request.output = arg;
        } else {
            // A "-" leaves the output unset.
            request.output = std::nullopt;
        }
    }
    if (!haveStage) {
        return ArgumentError{"--export-replay needs a stage file"};
    }
    return request;
}

// The value of an option given as "--name VALUE" or "--name=VALUE"; i moves past what it took.
// Nothing when `args[i]` is not that option.
struct OptionValue {
    bool present = false;
    std::optional<std::string_view> value;  // none: the option ends the line
};

// With name "--rate": "--rate 150" takes the next argument and moves i; "--rate=150" gives "150";
// "--rate=" gives an empty value; "--rates" is not present, because the byte after the name must
// be '='; and "--rate" as the last argument is present with no value.
OptionValue TakeValue(const std::vector<std::string>& args, std::size_t& i, std::string_view name) {
    const std::string_view arg = args[i];
    if (arg == name) {
        if (i + 1 == args.size()) {
            return {true, std::nullopt};
        }
        return {true, std::string_view(args[++i])};
    }
    if (arg.size() > name.size() && arg.starts_with(name) && arg[name.size()] == '=') {
        return {true, arg.substr(name.size() + 1)};
    }
    return {};
}

// The options of a direct play, apart from the others so that each keeps to its own lines.
// Handles args[i] when it is one of them: nothing, or the error it makes.
struct DirectPlayOptions {
    std::optional<std::string> file;
    std::optional<int> from;
    std::optional<PlayMode> mode;
    std::optional<std::int32_t> rate;
    std::optional<std::string> mediaFolder;
};

enum class Taken { No, Yes };

// Tries the names in order and handles only the first that matches. It returns Yes even when it
// sets an error, and by then i has already moved past the value.
Taken TakeDirectPlayOption(const std::vector<std::string>& args, std::size_t& i,
                           DirectPlayOptions& options, std::optional<ArgumentError>& error) {
    for (const std::string_view name : {"--play", "--from", "--mode", "--rate", "--media-folder"}) {
        const OptionValue taken = TakeValue(args, i, name);
        if (!taken.present) {
            continue;
        }
        // Missing values are checked first, so every branch below has a value.
        if (!taken.value) {
            error = ArgumentError{std::string(name) + " needs a value"};
        } else if (name == "--play") {
            if (options.file) {
                error = ArgumentError{"--play is given more than once"};
            } else if (taken.value->empty()) {
                error = ArgumentError{"--play needs a stage file, not \"\""};
            }
            // The value is stored even when an error was set; the caller returns the error before
            // it is used.
            options.file = std::string(*taken.value);
        } else if (name == "--media-folder") {
            if (taken.value->empty()) {
                error = ArgumentError{"--media-folder needs a folder, not \"\""};
            }
            options.mediaFolder = std::string(*taken.value);
        } else if (name == "--from") {
            // Kept as nullopt when the value does not parse, so a bad --from does not count as
            // given.
            options.from = ParsePlayPosition(*taken.value);
            if (!options.from) {
                error = ArgumentError{"--from is a chart position from 0 to " +
                                      std::to_string(stage::MaxPosition) + ", not " +
                                      Quoted(*taken.value)};
            }
        } else if (name == "--rate") {
            options.rate = ParsePlayRate(*taken.value);
            if (!options.rate) {
                error = ArgumentError{RateError(*taken.value)};
            }
        } else {
            // The last remaining name is "--mode", so the else branch handles it.
            options.mode = ParsePlayMode(*taken.value);
            if (!options.mode) {
                error =
                    ArgumentError{"--mode is normal, easy or auto, not " + Quoted(*taken.value)};
            }
        }
        return Taken::Yes;
    }
    return Taken::No;
}

}  // namespace

std::optional<int> ParsePlayPosition(std::string_view text) {
    int value = 0;
    // from_chars rejects empty text, text that is not a number, and values that overflow. It
    // accepts "-0" as 0, so the leading '-' is rejected separately.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || text.starts_with('-') ||
        value > stage::MaxPosition) {
        return std::nullopt;
    }
    return value;
}

std::optional<std::int32_t> ParsePlayRate(std::string_view text) {
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || text.starts_with('-') ||
        !IsPlayRate(value)) {
        return std::nullopt;
    }
    return value;
}

namespace {

// Decimal digits only, within min..max.
std::optional<std::int32_t> DigitsWithin(std::string_view text, std::int32_t min,
                                         std::int32_t max) {
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars already fails on empty text; the empty check makes that rule explicit.
    if (text.empty() || error != std::errc{} || end != text.data() + text.size() ||
        text.starts_with('-') || value < min || value > max) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

std::optional<std::int32_t> ParseScrollMs(std::string_view text) {
    return DigitsWithin(text, MinScrollMs, MaxScrollMs);
}

std::optional<PracticeSection> ParsePracticeSection(std::string_view text) {
    // Split at the first dash, so "-3" has an empty first part and fails.
    const std::size_t dash = text.find('-');
    if (dash == std::string_view::npos) {
        return std::nullopt;
    }
    // Counted from 1, as the result screen and the records name measures.
    const auto first = DigitsWithin(text.substr(0, dash), 1, LastPossibleMeasure + 1);
    const auto last = DigitsWithin(text.substr(dash + 1), 1, LastPossibleMeasure + 1);
    if (!first || !last || *first > *last) {
        return std::nullopt;
    }
    return PracticeSection{.firstMeasure = *first - 1, .lastMeasure = *last - 1};
}

std::string RateError(std::string_view text) {
    return "--rate is a percentage from " + std::to_string(MinRate) + " to " +
           std::to_string(MaxRate) + " in steps of " + std::to_string(RateStep) + ", not " +
           Quoted(text);
}

std::optional<PlayMode> ParsePlayMode(std::string_view text) {
    if (text == "normal") {
        return PlayMode::Normal;
    }
    if (text == "easy") {
        return PlayMode::Easy;
    }
    if (text == "auto") {
        return PlayMode::Auto;
    }
    return std::nullopt;
}

std::optional<ArgumentError> CheckPlayStart(int from, int positionCount) {
    // With 100 positions, the last is 99 and --from 100 fails. A chart with no positions allows
    // only 0.
    const int last = positionCount > 0 ? positionCount - 1 : 0;
    if (from <= last) {
        return std::nullopt;
    }
    return ArgumentError{"--from is a position from 0 to the stage's end position " +
                         std::to_string(last) + ", not " + std::to_string(from)};
}

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
    // Help is searched for across the whole line first, so "--play x --help" still prints help.
    for (const std::string& arg : args) {
        if (arg == "--help" || arg == "-h") {
            return HelpRequest{};
        }
    }
    for (const std::string& arg : args) {
        if (arg == "--version") {
            return VersionRequest{};
        }
    }
    // Whichever of --records and --export-replay comes first decides the parser, and that parser
    // sees every argument.
    for (const std::string& arg : args) {
        if (arg == "--records") {
            return ParseRecordsRequest(args);
        }
        if (arg == "--export-replay") {
            return ParseExportReplay(args);
        }
    }
    RunOverrides overrides;
    DirectPlayOptions direct;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        std::optional<ArgumentError> wrong;
        // When the option is taken, i has already moved past its value.
        if (TakeDirectPlayOption(args, i, direct, wrong) == Taken::Yes) {
            if (wrong) {
                return *wrong;
            }
        } else if (const OptionValue best = TakeValue(args, i, "--replay-best"); best.present) {
            // --replay-best needs a stage file, and a repeated one keeps the last.
            if (!best.value || best.value->empty()) {
                return ArgumentError{"--replay-best needs a stage file"};
            }
            overrides.replayBest.emplace();
            overrides.replayBest->file = std::string(*best.value);
        } else if (arg == "--no-record") {
            overrides.recording = Recording::Off;
        } else if (arg == "--fullscreen") {
            overrides.windowMode = WindowMode::Fullscreen;
        } else if (arg == "--windowed") {
            overrides.windowMode = WindowMode::Windowed;
        } else if (arg == "--scale" || arg.starts_with("--scale=")) {
            std::string_view value;
            if (arg == "--scale") {
                if (i + 1 == args.size()) {
                    return ArgumentError{"--scale needs a value"};
                }
                value = args[++i];
            } else {
                // The value starts after the first '='.
                value = arg.substr(arg.find('=') + 1);
            }
            overrides.scale = ParseWindowScale(value);
            if (!overrides.scale) {
                return ArgumentError{"--scale is an integer from " +
                                     std::to_string(MinWindowScale) + " to " +
                                     std::to_string(MaxWindowScale) + ", not " + Quoted(value)};
            }
        } else if (arg.starts_with("-")) {
            return ArgumentError{"unknown option " + Quoted(arg)};
        } else {
            return ArgumentError{"unexpected argument " + Quoted(arg)};
        }
    }
    // A replay of a best allows only a normal or easy mode beside it; any direct-play option
    // refuses the line.
    if (overrides.replayBest) {
        if (direct.file || direct.from || direct.rate || direct.mediaFolder ||
            direct.mode == PlayMode::Auto) {
            return ArgumentError{"--replay-best takes only --mode normal or easy beside it"};
        }
        overrides.replayBest->mode = direct.mode.value_or(PlayMode::Normal);
        return overrides;
    }
    if (direct.file) {
        overrides.directPlay = DirectPlay{*direct.file, direct.from.value_or(0),
                                          direct.mode.value_or(PlayMode::Normal),
                                          direct.rate.value_or(NormalRate), direct.mediaFolder};
    } else if (direct.from || direct.mode || direct.rate || direct.mediaFolder) {
        // The option named is the first given in this fixed order, not in the order of the command
        // line.
        const char* option = direct.from   ? "--from"
                             : direct.mode ? "--mode"
                             : direct.rate ? "--rate"
                                           : "--media-folder";
        return ArgumentError{std::string(option) + " needs --play FILE"};
    }
    // A line with none of these options gives empty overrides.
    return overrides;
}

// Only the overrides that were given replace the file's values in this copy.
Preferences ApplyOverrides(Preferences preferences, const RunOverrides& overrides) {
    if (overrides.scale) {
        preferences.scale = overrides.scale;
    }
    if (overrides.windowMode) {
        preferences.windowMode = *overrides.windowMode;
    }
    return preferences;
}
