// The scripted keys of tovar-replay: a key file of "MS KEY down|up" lines read into spans of
// milliseconds after the play's start tick during which a lane key or Escape is down.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "game/play/play_log.h"

// A hand-written or generated key file presses each of a chart's at most 2001 notes once, about
// 30 bytes a note; a file beyond this bound is no key file, and reading it would only cost time
// and memory.
inline constexpr std::size_t KeyScriptMaxBytes = 4 * 1024 * 1024;

// Lanes 1..5 are keys 1..5; Escape is key 0, the pause key ("p") key 6.
inline constexpr int ScriptEscape = 0;
inline constexpr int ScriptPause = 6;
inline constexpr int ScriptKeyCount = 7;

struct KeySpan {
    int key = 0;
    std::uint32_t from = 0;   // ms after the start tick, first down
    std::uint32_t until = 0;  // ms after the start tick, first up again
};

struct KeyScript {
    std::vector<KeySpan> spans;  // sorted by key, then by start; those of one key never overlap

    bool Down(int key, std::uint32_t ms) const;
};

struct KeyScriptError {
    int line = 0;  // 0 when the file cannot be read at all
    std::string reason;
};

// A key goes down at its "down" event and up at its next "up" event, or stays down to the end;
// an "up" of a key that is not down changes nothing. "#" starts a comment; blank lines are
// allowed.
std::variant<KeyScript, KeyScriptError> ParseKeyScript(const std::string& text);
// Reads only a regular file of at most KeyScriptMaxBytes: a named pipe or a device is refused
// without waiting for it.
std::variant<KeyScript, KeyScriptError> ReadKeyScript(const std::string& path);

// The key file of a play's lane key changes, one "MS KEY down|up" line each in time order, after
// the comment lines `header` (each without its "# "); ParseKeyScript reads it back as the keys
// the play saw.
std::string KeyScriptText(std::span<const KeyChange> changes,
                          std::span<const std::string> header = {});
