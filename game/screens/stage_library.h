// The headers of every stage file in the stage folder, for the music select screen, and the scan
// that reads them. The scan only reads: it returns what it found and what went wrong, and the
// loading screen (ScanStageFolder) draws, shows the problems and keeps the library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "stage/stage_file.h"
#include "stage/stage_text.h"

// One stage file of the folder: its header as far as it could be read (empty texts and level
// 0 when nothing was), and the file's own name, which is not a header field: empty until the
// file could be opened.
struct LibraryEntry {
    stage::StageHeader header;
    std::string fileName;          // the stage file's own name in the stage folder, no folder
    std::size_t listPosition = 0;  // where the folder's list has it: the file name order

    // What the file holds, wherever the list has it.
    bool operator==(const LibraryEntry& other) const {
        return header == other.header && fileName == other.fileName;
    }
};

// The orders the select screen lists the stages in. File name is the folder's list order, the
// order of a fresh scan.
enum class LibraryOrder { FileName, Title, Level, Artist, BestRank };
inline constexpr int LibraryOrderCount = 5;

// Every listed stage file has an entry, failed reads included, in the folder's list order.
struct StageLibrary {
    std::vector<LibraryEntry> entries;
    // The entry the music select screen shows and plays. As wide as the list: a folder may hold
    // any number of stage files, and every one of them must be reachable.
    std::size_t selected = 0;
    LibraryOrder order = LibraryOrder::FileName;

    std::size_t count() const { return entries.size(); }
    // Number of entries - 1; -1 when the folder holds no stage file.
    std::ptrdiff_t lastIndex() const { return static_cast<std::ptrdiff_t>(entries.size()) - 1; }
};

// Why a stage file cannot be used.
enum class StageProblem {
    NotThisProgramsFile,  // a scrambled file whose check failed
    NotStageData,         // cannot be opened, or its text is no stage
    EmptyText,            // a scrambled file of an empty text
};

StageProblem ProblemOf(stage::StageFileError error);

// A file the scan could not read whole, by its entry's index.
struct ScanProblem {
    std::size_t entry = 0;
    StageProblem problem = StageProblem::NotStageData;

    bool operator==(const ScanProblem&) const = default;
};

struct LibraryScan {
    StageLibrary library;               // the first entry selected
    std::vector<ScanProblem> problems;  // in list order
};

// Reads the header fields (1 to 9) of every stage file of the folder ("/"-ended), in list
// order. A file that cannot be read still gets its entry, as far as it was filled: fileName is
// set once the file could be opened (and, when scrambled, its check passed).
// `progress`, when set, is told every ScanProgressStep files how many are read of how many, so
// that a caller can show it and keep the window answering during a long scan.
inline constexpr std::size_t ScanProgressStep = 64;
using ScanProgress = std::function<void(std::size_t read, std::size_t total)>;
// Headers read before, by the file's full path (header_cache.h).
struct CachedHeader;
using HeaderCache = std::map<std::string, CachedHeader>;
// With `cache`, a file whose path, size and modification time are in it is not read again, and
// every file read is put into it.
LibraryScan ReadStageLibrary(const std::string& stageFolder, const ScanProgress& progress = {},
                             HeaderCache* cache = nullptr);
