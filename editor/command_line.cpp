// SPDX-License-Identifier: MIT
#include "editor/command_line.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "stage/terminal_text.h"

namespace qxe {
namespace {

// The toolkit's options that take a value, and those that do not.
constexpr std::array<std::string_view, 14> ToolkitValueOptions = {
    "-platform",    "-platformpluginpath", "-platformtheme", "-plugin", "-qwindowgeometry",
    "-qwindowicon", "-qwindowtitle",       "-session",       "-style",  "-stylesheet",
    "-display",     "-geometry",           "-name",          "-title"};
// These are skipped alone; a value option also skips the argument after it.
constexpr std::array<std::string_view, 4> ToolkitFlags = {"-reverse", "-widgetcount", "-nograb",
                                                          "-dograb"};

// A linear search; `auto` lets one function take both arrays, whatever their sizes.
bool IsOneOf(std::string_view arg, auto const& names) {
    return std::find(names.begin(), names.end(), arg) != names.end();
}

}  // namespace

// There are three passes, so --help wins wherever it stands and ahead of --version or a wrong
// argument: `qxe -bogus --help` prints help. Each of the first two passes stops at "--", so in
// `qxe -- --help` the file is "--help".
EditorCommandLine ParseEditorCommandLine(const std::vector<std::string>& args) {
    for (const std::string& arg : args) {
        if (arg == "--") {
            break;
        }
        if (arg == "--help" || arg == "-h") {
            return EditorHelpRequest{};
        }
    }
    for (const std::string& arg : args) {
        if (arg == "--") {
            break;
        }
        if (arg == "--version") {
            return EditorVersionRequest{};
        }
    }
    EditorRun run;
    bool options = true;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (options && arg == "--") {
            options = false;
            continue;
        }
        if (options && IsOneOf(arg, ToolkitValueOptions)) {
            // A value option given as the last argument has nothing to take, as in `qxe -style`.
            if (i + 1 == args.size()) {
                return EditorArgumentError{arg + " needs a value"};
            }
            ++i;
            continue;
        }
        if (options && IsOneOf(arg, ToolkitFlags)) {
            continue;
        }
        // The size check lets a lone "-" through as a file name.
        if (options && arg.size() > 1 && arg[0] == '-') {
            return EditorArgumentError{"unknown option " + stage::TerminalSafeCut(arg)};
        }
        // An empty argument is refused even after "--".
        if (arg.empty()) {
            return EditorArgumentError{"the stage file name is empty"};
        }
        // Only one file is allowed; a second one is an error rather than replacing the first.
        if (run.file) {
            return EditorArgumentError{"one stage file at a time, not also " +
                                       stage::TerminalSafeCut(arg)};
        }
        run.file = arg;
    }
    return run;
}

}  // namespace qxe
