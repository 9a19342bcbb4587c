// The headers of every stage file in the stage folder, for the music select screen.
// Filled by ScanStageFolder at start-up and after the player picks another stage folder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "stage/stage_text.h"

struct Session;

// One stage file of the folder: its header as far as it could be read (empty texts and level
// 0 when nothing was), and the file's own name, which is not a header field: empty until the
// file could be opened.
struct LibraryEntry {
    stage::StageHeader header;
    std::string fileName;  // the stage file's own name in the stage folder, no folder

    bool operator==(const LibraryEntry&) const = default;
};

// Every listed stage file has an entry, failed reads included, in the folder's list order.
struct StageLibrary {
    std::vector<LibraryEntry> entries;
    // The entry the music select screen shows and plays. As wide as the list: a folder may hold
    // any number of stage files, and every one of them must be reachable.
    std::size_t selected = 0;

    std::size_t count() const { return entries.size(); }
    // Number of entries - 1; -1 when the folder holds no stage file.
    std::ptrdiff_t lastIndex() const { return static_cast<std::ptrdiff_t>(entries.size()) - 1; }
};

// Rebuilds the library from the game's stage folder behind "NOW LOADING..." with the busy
// pointer, and selects the first entry. A file that cannot be read still gets its entry; its
// message is shown as the scan reaches it.
void ScanStageFolder(Session& session);

// Fills entry `index` from the header fields (1 to 9) of the stage file `fileName`. A failure
// is shown to the player and leaves the entry as far as it was filled; `fileName` is set once
// the file could be opened (and, when scrambled, its check passed).
void ReadLibraryEntry(Session& session, std::size_t index, const std::string& fileName);
