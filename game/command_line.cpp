#include "game/command_line.h"

#include <string_view>

namespace {

// An argument as an error message quotes it: at most a line's worth, cut between characters,
// and with no control character that could disturb the terminal.
std::string Quoted(std::string_view arg) {
    constexpr std::size_t MaxShown = 40;
    std::string shown;
    std::size_t length = arg.size();
    if (length > MaxShown) {
        length = MaxShown;
        // Back to the first byte of a UTF-8 sequence.
        while (length > 0 && (static_cast<unsigned char>(arg[length]) & 0xC0) == 0x80) {
            --length;
        }
    }
    for (const char c : arg.substr(0, length)) {
        const auto code = static_cast<unsigned char>(c);
        shown += code < 0x20 || code == 0x7f ? '?' : c;
    }
    return "\"" + shown + (length < arg.size() ? "...\"" : "\"");
}

// "--records" with at most "--csv" beside it: a report is no run of the game, so the window's
// options make no sense with it.
CommandLine ParseRecordsRequest(const std::vector<std::string>& args) {
    RecordsRequest request;
    for (const std::string& arg : args) {
        if (arg == "--csv") {
            request.format = records::ReportFormat::Csv;
        } else if (arg != "--records") {
            return ArgumentError{"--records takes only --csv, not " + Quoted(arg)};
        }
    }
    return request;
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
    for (const std::string& arg : args) {
        if (arg == "--help" || arg == "-h") {
            return HelpRequest{};
        }
    }
    for (const std::string& arg : args) {
        if (arg == "--records") {
            return ParseRecordsRequest(args);
        }
    }
    RunOverrides overrides;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (arg == "--fullscreen") {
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
    return overrides;
}

Preferences ApplyOverrides(Preferences preferences, const RunOverrides& overrides) {
    if (overrides.scale) {
        preferences.scale = overrides.scale;
    }
    if (overrides.windowMode) {
        preferences.windowMode = *overrides.windowMode;
    }
    return preferences;
}
