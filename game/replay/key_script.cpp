/*
 * Turns key-file text into per-key held spans, answers whether a key is down at a given
 * millisecond, and writes a play's key changes back as such text. ParseKeyScript checks every
 * line, orders the events by time, pairs each down with the next up of its key, and sorts the
 * spans so that Down can binary-search them. ReadKeyScript only puts a bounded file read in front
 * of the parse.
 */
#include "game/replay/key_script.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <limits>
#include <optional>
#include <sstream>
#include <tuple>
#include <utility>

#include "game/settings/command_line.h"
#include "stage/file_io.h"

namespace {

struct Event {
    std::uint32_t ms = 0;
    int key = 0;
    bool down = false;
    int line = 0;
};

std::optional<std::uint32_t> ParseMs(const std::string& word) {
    // At most nine digits stay below 1,000,000,000, within uint32 range, so stoul cannot throw and
    // the cast loses nothing.
    if (word.empty() || word.size() > 9 ||
        !std::all_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(std::stoul(word));
}

std::optional<int> ParseKey(const std::string& word) {
    if (word == "esc") {
        return ScriptEscape;
    }
    if (word == "p") {
        return ScriptPause;
    }
    // Only the single digits 1..5 are lanes; "0" or "12" are rejected rather than read as keys.
    if (word.size() == 1 && word[0] >= '1' && word[0] <= '5') {
        return word[0] - '0';
    }
    return std::nullopt;
}

}  // namespace

bool KeyScript::Down(int key, std::uint32_t ms) const {
    // The spans of one key never overlap and are sorted by key and start: only the last span of
    // the key that starts at or before `ms` can hold it. A play asks on every turn, so a long
    // key file must not cost a pass over all of it each time.
    const auto after = std::upper_bound(spans.begin(), spans.end(), std::pair{key, ms},
                                        [](const auto& probe, const KeySpan& span) {
                                            return probe < std::pair{span.key, span.from};
                                        });
    if (after == spans.begin()) {
        return false;
    }
    const KeySpan& span = *std::prev(after);
    // The span found by stepping back may belong to a lower key, hence the key check.
    return span.key == key && ms < span.until;
}

std::variant<KeyScript, KeyScriptError> ParseKeyScript(const std::string& text) {
    std::vector<Event> events;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        // Lines are counted before blank and comment lines are skipped, so error numbers match the
        // file.
        ++number;
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        std::vector<std::string> parts;
        for (std::string word; words >> word;) {
            parts.push_back(word);
        }
        if (parts.empty()) {
            continue;
        }
        // The first bad line ends parsing; no partial script is returned.
        if (parts.size() != 3) {
            return KeyScriptError{number, "expected \"MS KEY down\" or \"MS KEY up\""};
        }
        const auto ms = ParseMs(parts[0]);
        if (!ms) {
            return KeyScriptError{number, Quoted(parts[0]) + " is not a whole number of ms"};
        }
        const auto key = ParseKey(parts[1]);
        if (!key) {
            return KeyScriptError{number, Quoted(parts[1]) + " is not a lane 1..5, esc or p"};
        }
        if (parts[2] != "down" && parts[2] != "up") {
            return KeyScriptError{number, Quoted(parts[2]) + " is neither down nor up"};
        }
        events.push_back({*ms, *key, parts[2] == "down", number});
    }
    // In time order; events of the same millisecond keep the file's order.
    std::stable_sort(events.begin(), events.end(),
                     [](const Event& a, const Event& b) { return a.ms < b.ms; });
    KeyScript script;
    std::array<std::optional<std::uint32_t>, ScriptKeyCount> downSince{};
    for (const Event& event : events) {
        auto& since = downSince[static_cast<std::size_t>(event.key)];
        // A second down of a key already down keeps the first start, and an up of a key that is
        // not down is dropped.
        if (event.down && !since) {
            since = event.ms;
        } else if (!event.down && since) {
            script.spans.push_back({event.key, *since, event.ms});
            since.reset();
        }
    }
    for (int key = 0; key < ScriptKeyCount; ++key) {
        if (const auto since = downSince[static_cast<std::size_t>(key)]) {
            // A key never released is held until the largest time the type can hold.
            script.spans.push_back({key, *since, std::numeric_limits<std::uint32_t>::max()});
        }
    }
    // Example: "100 1 down", "100 1 up", "100 1 down", "200 1 up" give the spans [100,100) and
    // [100,200). Ordering by end puts the empty one first, so Down's step back reaches [100,200).
    std::sort(script.spans.begin(), script.spans.end(), [](const KeySpan& a, const KeySpan& b) {
        // A span that ends where it starts sorts before one of the same start that holds time.
        return std::tuple{a.key, a.from, a.until} < std::tuple{b.key, b.from, b.until};
    });
    return script;
}

std::string KeyScriptText(std::span<const KeyChange> changes, std::span<const std::string> header) {
    std::string text;
    for (const std::string& line : header) {
        text += "# " + line + "\n";
    }
    for (const KeyChange& change : changes) {
        text += std::to_string(change.ms) + ' ' + std::to_string(change.lane) +
                (change.edge == KeyChange::Edge::Down ? " down\n" : " up\n");
    }
    return text;
}

std::variant<KeyScript, KeyScriptError> ReadKeyScript(const std::string& path) {
    auto text = stage::ReadWholeFile(path, KeyScriptMaxBytes);
    if (!text) {
        switch (text.error()) {
            case stage::ReadFailure::NotRegularFile:
                return KeyScriptError{0, "is not a regular file"};
            case stage::ReadFailure::TooLarge:
                return KeyScriptError{0, "is larger than " + std::to_string(KeyScriptMaxBytes) +
                                             " bytes, too large for a key file"};
            case stage::ReadFailure::CannotOpen:
                break;
        }
        return KeyScriptError{0, "cannot be read"};
    }
    return ParseKeyScript(*text);
}
