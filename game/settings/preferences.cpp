/*
 * Reads and writes the preferences text through one table of keys, each holding a member pointer
 * into Preferences, an integer range and the comment written above it. Loading splits the text
 * into numbered lines (ForEachLine) and sorts each into blank, comment, setting or other
 * (ClassifyLine). A setting then goes to its table entry, to the controller binding parser when
 * its key has the controller prefix, or to the unknown lines; problems are collected up to a cap.
 * Saving parses the file already there first, refuses to replace one that holds binary bytes or
 * exists but cannot be read, then builds the whole text anew from the table, the bindings and the
 * kept unknown lines.
 */
#include "game/settings/preferences.h"

#include <sys/stat.h>

#include <limits.h>
#include <array>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <type_traits>

#include "stage/field_reader.h"
#include "stage/file_io.h"
#include "stage/own_files.h"
#include "stage/terminal_text.h"

namespace {

// A few lines of settings; anything far larger is not ours and is not worth reading.
constexpr std::size_t PreferencesFileMaxBytes = 64 * 1024;

// Inclusive bounds, used by ParseInteger on load and by ValueText on save. The zero default {0, 0}
// is given only to keys whose field is no integer, and neither function reads it for them.
struct IntegerRange {
    int min = 0;
    int max = 0;
};

using PreferenceField = std::variant<std::optional<int> Preferences::*, int Preferences::*,
                                     WindowMode Preferences::*, std::string Preferences::*>;

struct PreferenceKey {
    std::string_view name;
    // std::visit in ReadValue and ValueText picks the parsing and the printing by the type this
    // member points to, so a key needs no code of its own.
    PreferenceField field;
    IntegerRange range;        // for integers
    std::string_view comment;  // written above the key: what it means and its values
};

// Every setting of the file, in the order it is written.
constexpr std::array PreferenceKeys = {
    PreferenceKey{"scale",
                  &Preferences::scale,
                  {MinWindowScale, MaxWindowScale},
                  "1 to 16, every game pixel a scale x scale block; absent: from the display"},
    PreferenceKey{"fullscreen", &Preferences::windowMode, {}, "true or false"},
    PreferenceKey{"offset_ms",
                  &Preferences::offsetMs,
                  {MinOffsetMs, MaxOffsetMs},
                  "-300 to 300, ms every note is due later than the music (earlier if negative)"},
    PreferenceKey{"scroll_ms",
                  &Preferences::scrollMs,
                  {MeasureScroll, MaxScrollMs},
                  "0 (one measure ahead at the BPM in force) or 200 to 4000, ms a note is in view"},
    PreferenceKey{"stage_folder",
                  &Preferences::stageFolder,
                  {},
                  "the stage folder chosen last, an absolute path; absent: the demo stages"},
};

// Declared ahead because IsFolderText, above, calls it.
bool IsValueText(std::string_view text);

// A folder as the file keeps it: an absolute path that survives the line's trimming and holds no
// control character, within the system's bound on a path.
bool IsFolderText(std::string_view text) {
    // A trailing blank or tab is refused because the loaded value is trimmed, so "/games/x " would
    // come back as "/games/x". A leading blank cannot pass because the first character must be
    // '/'.
    return !text.empty() && text.front() == '/' && text.size() < PATH_MAX && text.back() != ' ' &&
           text.back() != '\t' && IsValueText(text);
}

// A setting's value word for a window mode, and the words a hand edit may use for it.
struct SwitchWord {
    std::string_view word;
    WindowMode mode;
};
// ParseSwitch compares against these after lowering ASCII case, so "YES" and "Off" also match;
// saving writes only "true" or "false".
constexpr SwitchWord SwitchWords[] = {
    {"true", WindowMode::Fullscreen}, {"false", WindowMode::Windowed},
    {"yes", WindowMode::Fullscreen},  {"no", WindowMode::Windowed},
    {"on", WindowMode::Fullscreen},   {"off", WindowMode::Windowed},
    {"1", WindowMode::Fullscreen},    {"0", WindowMode::Windowed},
};

// The characters a key may have: enough for any name of ours, and nothing that a stray binary
// file would produce often.
bool IsKeyText(std::string_view text) {
    // An empty key, as in " = 3", makes the line Other.
    if (text.empty()) {
        return false;
    }
    for (const char c : text) {
        const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                             (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.';
        if (!allowed) {
            return false;
        }
    }
    return true;
}

// No control characters: a kept line must not carry a line break or a terminal escape.
bool IsValueText(std::string_view text) {
    for (const char c : text) {
        const auto code = static_cast<unsigned char>(c);
        // A tab may sit inside a value; codes below 0x20 and DEL may not.
        if ((code < 0x20 && c != '\t') || code == 0x7f) {
            return false;
        }
    }
    return true;
}

std::optional<int> ParseInteger(std::string_view text, IntegerRange range) {
    int value = 0;
    // from_chars takes an optional '-' but no '+' and no blanks. The whole text must be used, so
    // "12px" fails at the end check, and "99999999999" fails with result_out_of_range. With the
    // scale range 1..16, "17" parses but is dropped by the range test.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || value < range.min ||
        value > range.max) {
        return std::nullopt;
    }
    return value;
}

std::optional<WindowMode> ParseSwitch(std::string_view text) {
    // Only ASCII letters are lowered; any other byte stays as it is and then matches no word.
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    for (const SwitchWord& word : SwitchWords) {
        if (lower == word.word) {
            return word.mode;
        }
    }
    return std::nullopt;
}

// Exact, case-sensitive match over the table; nullptr when the key is not one of its names.
const PreferenceKey* FindKey(std::string_view name) {
    for (const PreferenceKey& key : PreferenceKeys) {
        if (key.name == name) {
            return &key;
        }
    }
    return nullptr;
}

// Sets the key's field from its text; false, with the field untouched, when the text is no
// value of it.
bool ReadValue(const PreferenceKey& key, std::string_view text, Preferences& preferences) {
    // The lambda is instantiated once per member type and the branch is chosen at compile time.
    // int and std::optional<int> both take the last branch, since an int can be assigned to
    // either.
    return std::visit(
        [&](auto member) {
            using Field = std::remove_cvref_t<decltype(preferences.*member)>;
            if constexpr (std::is_same_v<Field, WindowMode>) {
                const std::optional<WindowMode> mode = ParseSwitch(text);
                if (mode) {
                    preferences.*member = *mode;
                }
                return mode.has_value();
            } else if constexpr (std::is_same_v<Field, std::string>) {
                if (!IsFolderText(text)) {
                    return false;
                }
                std::string folder(text);
                // The field keeps the "/" ending, so "/home/p/stages" is stored as
                // "/home/p/stages/".
                if (folder.back() != '/') {
                    folder += '/';
                }
                preferences.*member = std::move(folder);
                return true;
            } else {
                const std::optional<int> value = ParseInteger(text, key.range);
                if (value) {
                    preferences.*member = *value;
                }
                return value.has_value();
            }
        },
        key.field);
}

// The key's value as the file holds it; none for an unset optional (and for a value out of
// range, which the next load would drop anyway).
std::optional<std::string> ValueText(const PreferenceKey& key, const Preferences& preferences) {
    // The same per-type dispatch as ReadValue, in reverse.
    return std::visit(
        [&](auto member) -> std::optional<std::string> {
            const auto& value = preferences.*member;
            using Field = std::remove_cvref_t<decltype(value)>;
            if constexpr (std::is_same_v<Field, WindowMode>) {
                // Only the two canonical words are written, whatever word the player used.
                return value == WindowMode::Fullscreen ? "true" : "false";
            } else if constexpr (std::is_same_v<Field, std::string>) {
                // The empty default fails IsFolderText, so an unset stage folder writes no line
                // and the demo stages stay in force.
                if (!IsFolderText(value)) {
                    return std::nullopt;
                }
                return value;
            } else {
                // Wrapping the value lets int and std::optional<int> share one path. An unset
                // scale gives an empty optional, so only its comment is written; an offset of 400
                // is outside -300..300 and is left out as well.
                const std::optional<int> number{value};
                if (!number || *number < key.range.min || *number > key.range.max) {
                    return std::nullopt;
                }
                return std::to_string(*number);
            }
        },
        key.field);
}

// One line of the file, split at its first "=".
struct Setting {
    std::string_view key;
    std::string_view value;
};

enum class LineKind { Empty, Comment, Setting, Other };

// The split is at the first '=', so a value may itself hold '=': "a=b=c" gives key "a" and value
// "b=c". "  scale = 2 " gives "scale" and "2". A '#' counts as a comment only as the first
// non-blank character.
LineKind ClassifyLine(std::string_view line, Setting& setting) {
    const std::string_view text = stage::Trimmed(line);
    if (text.empty()) {
        return LineKind::Empty;
    }
    if (text.front() == '#') {
        return LineKind::Comment;
    }
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos) {
        return LineKind::Other;
    }
    setting.key = stage::Trimmed(text.substr(0, equals));
    setting.value = stage::Trimmed(text.substr(equals + 1));
    if (!IsKeyText(setting.key) || !IsValueText(setting.value)) {
        return LineKind::Other;
    }
    return LineKind::Setting;
}

// Calls visit(lineNumber, lineText) for every line, without its line end (LF or CR LF) and
// without the byte order mark an editor may put before the first.
template <typename Visit>
void ForEachLine(std::string_view text, Visit visit) {
    // The mark is removed only at the very start of the text.
    constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
    if (text.starts_with(ByteOrderMark)) {
        text.remove_prefix(ByteOrderMark.size());
    }
    int number = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        // Blank and comment lines are counted too, so a reported line number is the one an editor
        // shows.
        visit(++number, line);
    }
}

// Parsed once; loading uses only loaded, and saving also uses unknownLines and foreign.
struct ParsedFile {
    LoadedPreferences loaded;
    std::vector<std::string> unknownLines;  // "key = value", in the file's order
    // A control character anywhere (a NUL, an escape): binary, no text file of settings, which
    // rewriting would lose.
    bool foreign = false;
};

// Unlike IsValueText, CR and LF are allowed here, because this scans the whole file rather than
// one line.
bool HasBinaryBytes(std::string_view text) {
    for (const char c : text) {
        const auto code = static_cast<unsigned char>(c);
        if ((code < 0x20 && c != '\t' && c != '\r' && c != '\n') || code == 0x7f) {
            return true;
        }
    }
    return false;
}

ParsedFile ParseFile(std::string_view text) {
    ParsedFile parsed;
    parsed.foreign = HasBinaryBytes(text);
    // Problems past MaxPreferenceProblems are dropped, but parsing goes on, so later good settings
    // still take effect.
    auto report = [&](PreferenceProblemKind kind, int line, std::string_view key) {
        if (parsed.loaded.problems.size() < MaxPreferenceProblems) {
            parsed.loaded.problems.push_back({kind, line, std::string(key)});
        }
    };
    // Each setting overwrites its field in file order, which makes the last of two lines with one
    // key win.
    ForEachLine(text, [&](int number, std::string_view line) {
        Setting setting;
        switch (ClassifyLine(line, setting)) {
            case LineKind::Empty:
            case LineKind::Comment:
                return;
            case LineKind::Other:
                report(PreferenceProblemKind::NotASetting, number, {});
                return;
            case LineKind::Setting:
                break;
        }
        const PreferenceKey* key = FindKey(setting.key);
        // The controller prefix is tried only for keys that are not in the table.
        if (key == nullptr && setting.key.starts_with(ControllerKeyPrefix)) {
            auto binding = ParseControllerBinding(setting.key.substr(ControllerKeyPrefix.size()),
                                                  setting.value);
            if (binding) {
                KeepControllerBinding(parsed.loaded.values.controllers, std::move(*binding));
            } else {
                report(PreferenceProblemKind::BadValue, number, setting.key);
            }
        } else if (key == nullptr) {
            report(PreferenceProblemKind::UnknownKey, number, setting.key);
            // The line is rebuilt with " = " between the trimmed key and value, so saving
            // normalizes its spacing. Repeated unknown keys are all kept.
            parsed.unknownLines.push_back(std::string(setting.key) + " = " +
                                          std::string(setting.value));
        } else if (!ReadValue(*key, setting.value, parsed.loaded.values)) {
            report(PreferenceProblemKind::BadValue, number, setting.key);
        }
    });
    return parsed;
}

}  // namespace

std::optional<int> ParseWindowScale(std::string_view text) {
    // The file's own parser, so the command line and the file accept the same text.
    return ParseInteger(text, {MinWindowScale, MaxWindowScale});
}

std::optional<int> ParseOffsetMs(std::string_view text) {
    // The file's own parser, with the same range.
    return ParseInteger(text, {MinOffsetMs, MaxOffsetMs});
}

std::optional<std::string> PreferencesPath(const stage::UserVariables& variables) {
    const std::optional<std::string> config =
        stage::UserFolderPath(stage::UserFolder::Config, variables);
    // Without a configuration folder there is no path, and nothing can be kept.
    if (!config) {
        return std::nullopt;
    }
    return *config + "tovar_orb/" + PreferencesFileName;
}

std::optional<std::string> PreferencesPathOfEnvironment() {
    return PreferencesPath(stage::UserVariablesOfEnvironment());
}

LoadedPreferences ReadPreferencesText(std::string_view text) {
    // The foreign flag and the unknown lines matter only when saving and are dropped here.
    return ParseFile(text).loaded;
}

LoadedPreferences LoadPreferences(const std::string& path) {
    auto bytes = stage::ReadWholeFile(path, PreferencesFileMaxBytes);
    if (bytes) {
        return ReadPreferencesText(*bytes);
    }
    LoadedPreferences loaded;
    switch (bytes.error()) {
        case stage::ReadFailure::CannotOpen: {
            std::error_code error;
            // A file that cannot be opened and does not exist is the first start and no problem. A
            // file that exists, or whose existence the check cannot tell (error set instead of a
            // throw), is reported as Unreadable.
            if (std::filesystem::exists(path, error) || error) {
                loaded.problems.push_back({PreferenceProblemKind::Unreadable, 0, {}});
            }
            break;
        }
        case stage::ReadFailure::NotRegularFile:
            loaded.problems.push_back({PreferenceProblemKind::NotAFile, 0, {}});
            break;
        case stage::ReadFailure::TooLarge:
            loaded.problems.push_back({PreferenceProblemKind::TooLarge, 0, {}});
            break;
    }
    return loaded;
}

std::string DescribePreferenceProblem(const PreferenceProblem& problem) {
    std::string text = PreferencesFileName;
    if (problem.line > 0) {
        text += " line " + std::to_string(problem.line);
    }
    text += ": ";
    if (!problem.key.empty()) {
        text += stage::TerminalSafeCut(problem.key) + ": ";
    }
    switch (problem.kind) {
        case PreferenceProblemKind::Unreadable:
            return text + "cannot be read; the defaults hold";
        case PreferenceProblemKind::NotAFile:
            return text + "is not a file; the defaults hold";
        case PreferenceProblemKind::TooLarge:
            return text + "is far too large; the defaults hold";
        case PreferenceProblemKind::NotASetting:
            return text + "not a \"key = value\" line, ignored";
        case PreferenceProblemKind::UnknownKey:
            return text + "an unknown key, ignored";
        case PreferenceProblemKind::BadValue:
            return text + "a value of the wrong type or out of range, ignored";
    }
    // Reached only for a kind value outside the enum's named cases.
    return text;
}

stage::Result<std::monostate, SaveError> SavePreferences(const std::string& path,
                                                         const Preferences& preferences) {
    // A file the game cannot read as its own is the player's or another program's: it is never
    // replaced, and the choice holds for the run only.
    std::vector<std::string> unknownLines;
    // The file there now is read again so that its unknown keys outlive the rewrite.
    auto old = stage::ReadWholeFile(path, PreferencesFileMaxBytes);
    if (old) {
        ParsedFile parsed = ParseFile(*old);
        if (parsed.foreign) {
            return stage::Fail(
                SaveError{path, "it is no preferences file of the game, left as it is"});
        }
        unknownLines = std::move(parsed.unknownLines);
    } else {
        struct stat info {};
        // A failed read writes a fresh file only when lstat reports ENOENT, meaning nothing is
        // there to lose. lstat does not follow a link, so even a dangling link counts as present.
        // errno is read only after lstat has failed.
        if (::lstat(path.c_str(), &info) == 0 || errno != ENOENT) {
            // Too large has its own words; every other read failure shares the second message.
            const char* why = old.error() == stage::ReadFailure::TooLarge
                                  ? "it is far too large for a preferences file, left as it is"
                                  : "it cannot be read as a preferences file, left as it is";
            return stage::Fail(SaveError{path, why});
        }
    }
    std::string text =
        "# The game's preferences, one \"key = value\" a line. The game rewrites\n"
        "# this file when the player changes them; comments are not kept.\n";
    for (const PreferenceKey& key : PreferenceKeys) {
        // Each key's comment is written even when its value is left out.
        text += "\n# " + std::string(key.name) + ": " + std::string(key.comment) + "\n";
        if (const std::optional<std::string> value = ValueText(key, preferences)) {
            text += std::string(key.name) + " = " + *value + "\n";
        }
    }
    if (!preferences.controllers.empty()) {
        text +=
            "\n# controller.GUID: a game controller's controls for lane1..lane5, decide and "
            "back;\n# bN button N, hNup/right/down/left hat N, aN+ or aN- axis N pushed "
            "that way\n";
        for (const ControllerBinding& binding : preferences.controllers) {
            const std::string value = ControllerBindingText(binding);
            // A binding with a malformed GUID or empty text is skipped, though the controller
            // comment block is still written.
            if (IsControllerGuid(binding.guid) && !value.empty()) {
                text += std::string(ControllerKeyPrefix) + binding.guid + " = " + value + "\n";
            }
        }
    }
    if (!unknownLines.empty()) {
        text += "\n# Not known to this version of the game, kept as they were.\n";
        for (const std::string& line : unknownLines) {
            text += line + "\n";
        }
    }
    // A path the system cannot open would only be found out after a folder for each of its
    // components had been made.
    if (path.size() >= PATH_MAX) {
        return stage::Fail(SaveError{path, stage::SystemReason(ENAMETOOLONG)});
    }
    // The folder is prepared only after every refusal has been checked and the whole text built,
    // so a refused save makes no folder.
    const std::string folder = std::filesystem::path(path).parent_path().string();
    if (auto prepared = stage::PrepareOwnFolder(folder); !prepared) {
        return stage::Fail(SaveError{folder, stage::SystemReason(prepared.error())});
    }
    // Unlike the folder step, whose error code SystemReason turns into words, this error is
    // already the reason text.
    if (auto written = stage::WriteChoiceFile(path, text); !written) {
        return stage::Fail(SaveError{path, written.error()});
    }
    return std::monostate{};
}
