/*
 * Runs once per select-screen turn: it tracks which stage file is shown and since when, and after
 * PreviewDelayMs it asks the platform once to preview that stage's music. PreviewOfStage reads the
 * stage file again and gives nothing unless the music has a plain media name ending in mid or mp3.
 * EndPreview stops any started preview and clears all state, so the same stage counts as newly
 * shown.
 */
#include "game/screens/select_preview.h"

#include "game/play/preview_point.h"
#include "game/screens/play_run.h"
#include "game/screens/stage_loading.h"
#include "game/session.h"
#include "stage/file_name.h"

namespace {

struct StageMusic {
    std::string path;
    MusicPreview preview;
};

// The stage's music and where its preview starts, read afresh from the stage file.
std::optional<StageMusic> PreviewOfStage(const std::string& stageFolder,
                                         const std::string& fileName) {
    const auto chart = ReadStageForPlay(stageFolder, fileName);
    if (!chart) {
        return std::nullopt;
    }
    const std::string& music = chart->header.musicFile;
    if (!IsPlainMediaName(music) ||
        !(stage::EndsWithIgnoringCase(music, "mid") || stage::EndsWithIgnoringCase(music, "mp3"))) {
        return std::nullopt;
    }
    return StageMusic{stageFolder + music, MusicPreview{.startMs = PreviewStartMs(*chart),
                                                        .loopMs = PreviewLoopMs,
                                                        .fadeInMs = PreviewFadeInMs,
                                                        .fadeOutMs = PreviewFadeOutMs}};
}

}  // namespace

void PreviewTurn(Session& session, SelectPreview& preview) {
    const StageLibrary& library = session.library;
    std::optional<std::string> shown;
    if (library.selected < library.count()) {
        shown = session.stageFolder + library.entries[library.selected].fileName;
    }
    const std::uint32_t now = session.platform.Ticks();
    // A change only stops the old preview and restarts the delay; nothing starts on that same
    // turn.
    if (shown != preview.shownFile) {
        EndPreview(session, preview);
        preview.shownFile = shown;
        preview.shownSince = now;
        return;
    }
    // The unsigned difference stays right across the counter's wrap: shown at tick 1000, the
    // preview is asked on the first turn at 1500 or later.
    if (preview.asked || !shown || now - preview.shownSince < PreviewDelayMs) {
        return;
    }
    // Set before reading the file, so a stage without playable music is read once, not on every
    // turn.
    preview.asked = true;
    const LibraryEntry& entry = library.entries[library.selected];
    if (entry.fileName.empty()) {
        return;
    }
    if (const auto music = PreviewOfStage(session.stageFolder, entry.fileName)) {
        session.platform.PreviewMusic(music->path, music->preview);
        preview.playing = true;
    }
}

void EndPreview(Session& session, SelectPreview& preview) {
    if (preview.playing) {
        session.platform.StopPreview();
    }
    preview = SelectPreview{};
}
