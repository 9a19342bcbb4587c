// The stage headers of earlier scans, kept in a file of the game's own under the cache folder
// ($XDG_CACHE_HOME/tovar_orb/stage_headers.cache), so that a large stage folder opens at once at
// the next start. An entry counts only for the file with the same path, size and modification
// time; anything else is read afresh. The file is written as the game's own files are (a 0700
// folder, never through a link, replaced whole) and read with a bound; a damaged or foreign
// file is taken as empty.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/screens/stage_library.h"

// What a file looked like when its header was read.
struct FileStamp {
    std::int64_t size = 0;
    std::int64_t modifiedNs = 0;
    bool operator==(const FileStamp&) const = default;
};

// One file's header as the scan read it: its entry and its problem, if any.
struct CachedHeader {
    FileStamp stamp;
    LibraryEntry entry;  // listPosition not kept
    std::optional<StageProblem> problem;
};

// Where the cache lives; none without a cache folder.
std::optional<std::string> HeaderCachePathOfEnvironment();

// The file's size and modification time; none when it cannot be asked.
std::optional<FileStamp> StampOf(const std::string& path);

std::string HeaderCacheText(const HeaderCache& cache);
// The entries of a cache file's text; lines that do not read whole are left out.
HeaderCache ParseHeaderCache(std::string_view text);

// Takes out the entries of files directly in `folder` ("/"-ended) whose names the folder no
// longer lists, so that the cache does not grow with files long gone.
void ForgetGoneFiles(HeaderCache& cache, const std::string& folder,
                     const std::vector<std::string>& listedNames);

// Empty when the file is missing, not the game's own, too large or damaged.
HeaderCache LoadHeaderCache(const std::string& path);
// Failures are silent: the cache only saves time.
void SaveHeaderCache(const std::string& path, const HeaderCache& cache);
