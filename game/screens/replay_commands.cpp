/*
 * Serves the command line's read-only uses of the records: finding a stage's best replay, printing
 * its weak spots, and exporting the best replay as a key file. Each path first turns the stage
 * file into its identity, then checks that the records file exists and can be read, and only then
 * queries it. Any failure becomes one terminal line through Fail, with NoRecordsExitStatus as the
 * exit status.
 */
#include "game/screens/replay_commands.h"

#include <cerrno>

#include "game/records/stage_identity.h"
#include "game/records/weak_spots.h"
#include "stage/file_io.h"
#include "stage/terminal_text.h"

namespace {

// Why the records at `path` cannot be read, or none when they can.
std::optional<std::string> RecordsUnreadable(const std::optional<std::string>& path) {
    // The checks run in this order: no path, then a failed inspection, then a missing file. A
    // present, readable file gives none.
    if (!path) {
        return "no records: neither XDG_DATA_HOME nor HOME names a folder";
    }
    const auto state = records::InspectRecordsFile(*path);
    if (!state) {
        return "cannot read the records in " + *path + ": " + state.error().reason;
    }
    if (*state == records::RecordsFileState::Missing) {
        return "no records yet: " + *path + " does not exist";
    }
    return std::nullopt;
}

int Fail(std::FILE* err, const std::string& why) {
    // The message passes through TerminalSafe before printing, since it carries paths and error
    // reasons.
    std::fprintf(err, "tovar_orb: %s\n", stage::TerminalSafe(why).c_str());
    return records::NoRecordsExitStatus;
}

}  // namespace

StageFileIdentity IdentityOfStageFile(const std::string& file) {
    // The readability check comes first, so a missing file or a directory gets its own message
    // before the identity cache tries to read it. The cache is local, so nothing carries over
    // between calls.
    if (!stage::IsReadableRegularFile(file)) {
        return {.id = std::nullopt, .whyNone = file + " is no readable stage file"};
    }
    records::StageIdentityCache identities;
    auto id = identities.IdentityOf(file);
    if (!id) {
        return {.id = std::nullopt, .whyNone = file + " cannot be read as a stage file"};
    }
    return {.id = std::move(id), .whyNone = {}};
}

CommandLineReplay FindBestReplay(const std::optional<std::string>& recordsPath,
                                 const std::string& stageFile, records::RecordedMode mode) {
    // The stage is checked before the records, so a bad stage file is reported even when no
    // records exist.
    const StageFileIdentity stage = IdentityOfStageFile(stageFile);
    if (!stage.id) {
        return {.replay = std::nullopt, .whyNone = stage.whyNone};
    }
    if (auto why = RecordsUnreadable(recordsPath)) {
        return {.replay = std::nullopt, .whyNone = *why};
    }
    auto best = records::ReadBestReplay(*recordsPath, *stage.id, mode);
    if (!best) {
        return {
            .replay = std::nullopt,
            .whyNone = "cannot read the records in " + *recordsPath + ": " + best.error().reason};
    }
    // An empty answer covers two cases: the stage has no best play, or its best play keeps no key
    // presses.
    if (!*best) {
        return {.replay = std::nullopt,
                .whyNone = "no replay of " + stageFile + " in " +
                           std::string(records::ModeName(mode)) +
                           " mode: its best play keeps none, or it has none"};
    }
    return {.replay = std::move(*best), .whyNone = {}};
}

int PrintWeakSpots(const std::optional<std::string>& recordsPath, const std::string& stageFile,
                   std::FILE* out, std::FILE* err) {
    const StageFileIdentity stage = IdentityOfStageFile(stageFile);
    if (!stage.id) {
        return Fail(err, stage.whyNone);
    }
    if (auto why = RecordsUnreadable(recordsPath)) {
        return Fail(err, *why);
    }
    const auto recent =
        records::ReadRecentMeasures(*recordsPath, *stage.id, records::WeakSpotPlays);
    if (!recent) {
        return Fail(err,
                    "cannot read the records in " + *recordsPath + ": " + recent.error().reason);
    }
    if (recent->empty()) {
        return Fail(err, "no recorded play of " + stageFile + " keeps its measures yet");
    }
    const std::string text = records::FormatWeakSpots(records::FindWeakSpots(*recent));
    std::fwrite(text.data(), 1, text.size(), out);
    // A failed flush turns a printed report into the failure status.
    return std::fflush(out) == 0 ? 0 : records::NoRecordsExitStatus;
}

int ExportBestReplay(const std::optional<std::string>& recordsPath, const std::string& stageFile,
                     records::RecordedMode mode, const std::optional<std::string>& outputFile,
                     std::FILE* out, std::FILE* err) {
    const CommandLineReplay found = FindBestReplay(recordsPath, stageFile, mode);
    if (!found.replay) {
        return Fail(err, found.whyNone);
    }
    const records::BestReplay& best = *found.replay;
    // Comment lines, which tovar-replay's key file reader passes over.
    const std::string text = "# the best " + std::string(records::ModeName(mode)) +
                             " play, score " + std::to_string(best.score) + ", played " +
                             best.playedAt + "\n# tovar-replay STAGE --mode " +
                             (mode == records::RecordedMode::Easy ? "easy" : "normal") +
                             " --offset " + std::to_string(best.offsetMs) + " --keys FILE\n" +
                             best.keyPresses;
    // With no output file the text goes to out. Otherwise WriteFileReplacing writes it, and errno
    // is read straight after so that the reason given is the write's.
    if (!outputFile) {
        std::fwrite(text.data(), 1, text.size(), out);
        return std::fflush(out) == 0 ? 0 : records::NoRecordsExitStatus;
    }
    if (stage::WriteFileReplacing(*outputFile, text) != stage::WriteStatus::Written) {
        return Fail(err, "cannot write " + *outputFile + ": " + stage::SystemReason(errno));
    }
    return 0;
}
