/*
 * Builds the music select screen's library from the stage folder's file list, in list order, with
 * an entry for every file. Each file goes through CachedOrRead, which uses a cached header when
 * the file's stamp still matches and otherwise reads the header and stores the result. Problems
 * are recorded by the index the entry gets. Progress is reported every ScanProgressStep files, and
 * afterwards the cache is handed the names that were listed.
 */
#include "game/screens/stage_library.h"

#include <optional>

#include "game/screens/header_cache.h"
#include "stage/stage_files.h"

namespace {

struct EntryRead {
    LibraryEntry entry;
    std::optional<StageProblem> problem;
};

EntryRead ReadLibraryEntry(const std::string& stageFolder, const std::string& fileName) {
    EntryRead read;
    // A file that cannot be read keeps an empty fileName, so later loads of that entry fail as not
    // stage data.
    const auto text = stage::ReadStageFileHeader(stageFolder + fileName);
    if (!text) {
        read.problem = ProblemOf(text.error());
        return read;
    }
    read.entry.fileName = fileName;
    stage::StageHeaderRead header = stage::ReadStageHeaderFields(*text);
    read.entry.header = std::move(header.header);
    // Fields that fail to read still leave the header as far as it was filled, and the entry is
    // still listed.
    if (!header.ok) {
        read.problem = StageProblem::NotStageData;
    }
    return read;
}

EntryRead CachedOrRead(const std::string& stageFolder, const std::string& fileName,
                       HeaderCache* cache) {
    // Without a cache, every file is read.
    if (cache == nullptr) {
        return ReadLibraryEntry(stageFolder, fileName);
    }
    const std::string path = stageFolder + fileName;
    const std::optional<FileStamp> stamp = StampOf(path);
    // A file with no stamp is read every time and never cached.
    if (stamp) {
        const auto found = cache->find(path);
        if (found != cache->end() && found->second.stamp == *stamp) {
            return {found->second.entry, found->second.problem};
        }
    }
    EntryRead read = ReadLibraryEntry(stageFolder, fileName);
    // A file changed during the read may get a stamp of after the change with the text of
    // before: only a stamp that held over the read is kept.
    if (stamp && StampOf(path) == stamp) {
        cache->insert_or_assign(path, CachedHeader{*stamp, read.entry, read.problem});
    }
    return read;
}

}  // namespace

// CannotOpen is reported as not stage data. EmptyText, and any value outside the listed cases,
// falls through to the return below.
StageProblem ProblemOf(stage::StageFileError error) {
    switch (error) {
        case stage::StageFileError::CheckFailed:
            return StageProblem::NotThisProgramsFile;
        case stage::StageFileError::CannotOpen:
            return StageProblem::NotStageData;
        case stage::StageFileError::EmptyText:
            break;
    }
    return StageProblem::EmptyText;
}

LibraryScan ReadStageLibrary(const std::string& stageFolder, const ScanProgress& progress,
                             HeaderCache* cache) {
    LibraryScan scan;
    const std::vector<std::string> names = ListStageFiles(stageFolder);
    scan.library.entries.reserve(names.size());
    for (const std::string& name : names) {
        EntryRead read = CachedOrRead(stageFolder, name, cache);
        if (read.problem) {
            // The index is taken before the push, so it is the index of the entry about to be
            // added.
            scan.problems.push_back({scan.library.entries.size(), *read.problem});
        }
        read.entry.listPosition = scan.library.entries.size();
        scan.library.entries.push_back(std::move(read.entry));
        // Called only on exact multiples: with 130 files, it is told 64 and 128 but not 130.
        if (progress && scan.library.entries.size() % ScanProgressStep == 0) {
            progress(scan.library.entries.size(), names.size());
        }
    }
    if (cache != nullptr) {
        ForgetGoneFiles(*cache, stageFolder, names);
    }
    return scan;
}
