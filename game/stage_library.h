// The headers of every stage file in the stage folder, for the music select screen.
// Filled by ScanStageFolder at start-up and after the player picks another stage folder.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One stage's header fields. A header that could not be read keeps what was read before the
// failure: empty texts and level 0 when nothing was.
struct StageHeader {
    std::string stageName;
    std::string musicFile;  // relative to the stage folder
    std::string artist;
    std::string genre;
    std::string titleBpm;  // shown as written, never used as a number
    std::string subTitle;
    std::string fileName;  // the stage file's own name in the stage folder, no folder
    std::int16_t level = 0;
    std::string bgFile;   // relative to the stage folder
    std::string objFile;  // relative to the stage folder
};

// Every listed stage file has an entry, failed reads included, in the folder's list order.
struct StageLibrary {
    std::vector<StageHeader> entries;
    std::int16_t selected = 0;  // the entry the music select screen shows and plays

    // Number of entries - 1; -1 when the folder holds no stage file.
    std::int32_t lastIndex() const { return static_cast<std::int32_t>(entries.size()) - 1; }
};
