/*
 * Reads the stage folder into the session behind a loading screen, and picks the folder to start
 * with. ScanStageFolder draws the screen and loads the header cache when a path is set. It runs
 * ReadStageLibrary with a progress callback limited to one redraw per 100 ms, writes the cache
 * back only if its text changed, replaces the library and then reports each scan problem.
 * StartingStageFolder keeps the remembered folder while it exists and otherwise warns and falls
 * back to the platform default.
 */
#include "game/screens/loading_screen.h"

#include <filesystem>
#include <system_error>

#include "game/screens/canvas.h"
#include "game/screens/header_cache.h"
#include "game/screens/message_boxes.h"
#include "game/screens/stage_library.h"
#include "game/screens/stage_messages.h"
#include "game/screens/waits.h"
#include "game/session.h"

namespace {

void DrawLoadingScreen(Session& session) {
    FillBox(session, 0, 0, 320, 320, Black);
    SetTextWeight(session, FontWeight::Bold);
    SetTextColour(session, Yellow);
    SetTextSize(session, 16);
    MoveTextPen(session, 80, 150);
    PrintText(session, "NOW LOADING...");
    PresentWindow(session);
}

}  // namespace

void ScanStageFolder(Session& session) {
    DrawLoadingScreen(session);
    session.platform.SetPointer(PointerShape::Busy);
    // A long scan says how far it is in the top band and lets the window's events through (a
    // close request among them), a few times a second.
    constexpr std::uint32_t ProgressEveryMs = 100;
    std::uint32_t shownAt = session.platform.Ticks();
    const auto progress = [&](std::size_t read, std::size_t total) {
        const std::uint32_t now = session.platform.Ticks();
        // Unsigned subtraction keeps the gap right across a tick wrap: 5 after 0xFFFFFFF0 gives
        // 21. Calls within 100 ms of the last draw, the first ones among them, draw nothing.
        if (now - shownAt < ProgressEveryMs) {
            return;
        }
        shownAt = now;
        // Only the 14-pixel top band is repainted, leaving "NOW LOADING..." in place.
        FillBox(session, 0, 0, 320, 14, Black);
        SetTextWeight(session, FontWeight::Normal);
        SetTextColour(session, White);
        SetTextSize(session, 9);
        MoveTextPen(session, 4, 2);
        PrintText(session, ScanProgressText(read, total));
        PresentWindow(session);
        LetWindowEventsThrough(session);
    };
    std::optional<HeaderCache> cache;
    if (session.headerCachePath) {
        cache = LoadHeaderCache(*session.headerCachePath);
    }
    // A snapshot of the cache's text, compared after the scan so the file is rewritten only when
    // the scan changed an entry.
    const std::string before = cache ? HeaderCacheText(*cache) : std::string();
    LibraryScan scan = ReadStageLibrary(session.stageFolder, progress, cache ? &*cache : nullptr);
    if (cache) {
        if (HeaderCacheText(*cache) != before) {
            SaveHeaderCache(*session.headerCachePath, *cache);
        }
    }
    session.library = std::move(scan.library);
    for (const ScanProblem& problem : scan.problems) {
        // Problems are shown after the library is in place, each through the stage message box.
        ShowStageProblem(session, problem.problem);
    }
    session.platform.SetPointer(PointerShape::Normal);
}

std::string StartingStageFolder(Session& session) {
    const std::string& kept = session.preferences.values.stageFolder;
    std::error_code error;
    // An empty remembered folder means none was chosen, so the default is used without a warning.
    if (kept.empty()) {
        return session.platform.DefaultStageFolder();
    }
    // The error_code overload does not throw; an unreadable path counts as not a folder and leads
    // to the warning.
    if (std::filesystem::is_directory(kept, error)) {
        return kept;
    }
    std::string message = FolderGoneMessageHead;
    message += kept;
    message += FolderGoneMessageTail;
    ShowWarning(session, message);
    return session.platform.DefaultStageFolder();
}

std::string ScanProgressText(std::size_t read, std::size_t total) {
    std::string text = "SCANNING ";
    text += std::to_string(read);
    text += "/";
    text += std::to_string(total);
    return text;
}
