// SPDX-License-Identifier: MIT
// qxe's command line: an optional stage file to open, --help and --version. main reads it before
// the toolkit starts, so that --help, --version and a wrong argument answer without a display;
// the toolkit's own options (-platform NAME, -style NAME, ...) are let through to it.
#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace qxe {

inline constexpr const char* EditorUsage = "usage: qxe [FILE] [-h | --help] [--version]";

// What --help prints after the usage line.
inline constexpr const char* EditorHelp =
    "Edits Tovarinth ORB stage files. FILE, a plain stage file (.sdt), is opened at the start as\n"
    "the Load command opens one; a file that cannot be read is named in a message and the\n"
    "editor starts with a new stage.\n"
    "\n"
    "  -h, --help     prints this help\n"
    "  --version      prints the version and the licence\n"
    "  --             ends the options: a FILE after it may begin with \"-\"\n"
    "\n"
    "The toolkit's options (-platform NAME, -style NAME, -reverse, ...) are passed on to it.\n"
    "\n"
    "Exit status: 0, or 2 for a wrong argument.\n";

inline constexpr int EditorArgumentErrorStatus = 2;

struct EditorRun {
    std::optional<std::string> file;
};
struct EditorHelpRequest {};
struct EditorVersionRequest {};
struct EditorArgumentError {
    std::string reason;
};

using EditorCommandLine =
    std::variant<EditorRun, EditorHelpRequest, EditorVersionRequest, EditorArgumentError>;

// `args` are the arguments after the program's name. --help anywhere wins, then --version.
EditorCommandLine ParseEditorCommandLine(const std::vector<std::string>& args);

}  // namespace qxe
