/*
 * Reorders the session's stage library, moves its selection and finds a stage by search text.
 * SortLibrary remembers the selected entry's listPosition and stable-sorts the entries by one key
 * per entry: the folded title or artist, the level, or the best score from
 * BestScoresByListPosition. It then finds that listPosition again to restore the selection. Keys
 * and scores are indexed by listPosition, so they stay valid while entries move, and ties fall
 * back to listPosition. FirstMatch, JumpBy and JumpTo treat library.selected as an index into the
 * current order.
 */
#include "game/screens/library_order.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

#include "game/session.h"
#include "stage/search_text.h"

namespace {

// The best score of each entry in the mode shown, by list position; the lowest value when there
// is none, so those come last.
std::vector<std::int64_t> BestScoresByListPosition(Session& session) {
    const StageLibrary& library = session.library;
    // Every slot starts at the lowest int64, which the descending comparison in SortLibrary puts
    // after any real score; entries with no file name, identity or best keep it.
    std::vector<std::int64_t> scores(library.count(), std::numeric_limits<std::int64_t>::min());
    const std::optional<records::RecordedMode> mode = RecordedModeOf(session.playMode);
    // Without a recorded form of the play mode or without a loaded record book, every score stays
    // at the sentinel, so BestRank sorts by listPosition alone through the tie-break.
    if (!mode || !session.records.book) {
        return scores;
    }
    for (const LibraryEntry& entry : library.entries) {
        // Entries whose position lies outside the vector are skipped so the write below stays in
        // bounds.
        if (entry.fileName.empty() || entry.listPosition >= scores.size()) {
            continue;
        }
        const std::optional<std::string> id =
            session.records.identities.IdentityOf(session.stageFolder + entry.fileName);
        if (!id) {
            continue;
        }
        const auto best = session.records.book->BestOf(*id, *mode);
        // Both the outer result and the value inside it must be set before a score is read.
        if (best && *best) {
            scores[entry.listPosition] = (*best)->score;
        }
    }
    return scores;
}

}  // namespace

LibraryOrder NextOrder(LibraryOrder order) {
    // Cycles by underlying value and wraps after the last order: with N orders, value N-1 gives N
    // % N = 0.
    return static_cast<LibraryOrder>((static_cast<int>(order) + 1) % LibraryOrderCount);
}

std::string OrderText(LibraryOrder order) {
    switch (order) {
        case LibraryOrder::Title:
            return "SORT:TITLE";
        case LibraryOrder::Level:
            return "SORT:LEVEL";
        case LibraryOrder::Artist:
            return "SORT:ARTIST";
        case LibraryOrder::BestRank:
            return "SORT:BEST";
        case LibraryOrder::FileName:
            break;
    }
    // FileName and any value outside the named cases both end here.
    return "SORT:FILE";
}

void SortLibrary(Session& session, LibraryOrder order) {
    StageLibrary& library = session.library;
    // The order is noted even for an empty library, so NextOrder keeps cycling from it.
    library.order = order;
    if (library.entries.empty()) {
        return;
    }
    // The selection is clamped to the last index before the read, and its listPosition is kept
    // rather than its index, because indices change in the sort.
    const std::size_t selectedAt =
        library.entries.at(std::min(library.selected, library.count() - 1)).listPosition;
    // Scores are only looked up for BestRank; otherwise the vector is empty and scoreOf answers
    // the lowest value for every entry.
    const std::vector<std::int64_t> scores = order == LibraryOrder::BestRank
                                                 ? BestScoresByListPosition(session)
                                                 : std::vector<std::int64_t>{};
    const auto scoreOf = [&](const LibraryEntry& e) {
        return e.listPosition < scores.size() ? scores[e.listPosition]
                                              : std::numeric_limits<std::int64_t>::min();
    };
    // Folded once per entry, not once per comparison.
    std::vector<std::string> keys(library.count());
    for (const LibraryEntry& e : library.entries) {
        if (e.listPosition >= keys.size()) {
            continue;
        }
        // Level, BestRank and FileName leave every key empty, so keyOf never separates entries in
        // those orders.
        if (order == LibraryOrder::Title) {
            keys[e.listPosition] = stage::FoldForSearch(e.header.stageName);
        } else if (order == LibraryOrder::Artist) {
            keys[e.listPosition] = stage::FoldForSearch(e.header.artist);
        }
    }
    const auto keyOf = [&](const LibraryEntry& e) -> const std::string& {
        // A static empty string, because the lambda returns a reference that must outlive the
        // call.
        static const std::string none;
        return e.listPosition < keys.size() ? keys[e.listPosition] : none;
    };
    std::stable_sort(library.entries.begin(), library.entries.end(),
                     [&](const LibraryEntry& a, const LibraryEntry& b) {
                         switch (order) {
                             case LibraryOrder::Title:
                             case LibraryOrder::Artist:
                                 if (keyOf(a) != keyOf(b)) {
                                     return keyOf(a) < keyOf(b);
                                 }
                                 break;
                             case LibraryOrder::Level:
                                 if (a.header.level != b.header.level) {
                                     return a.header.level < b.header.level;
                                 }
                                 break;
                             case LibraryOrder::BestRank:
                                 if (scoreOf(a) != scoreOf(b)) {
                                     // Descending: 900000 before 850000, both before a stage with
                                     // no best.
                                     return scoreOf(a) > scoreOf(b);
                                 }
                                 break;
                             case LibraryOrder::FileName:
                                 break;
                         }
                         // Equal keys and the whole FileName order fall back to listPosition, so
                         // the result does not depend on the entries' order before the sort.
                         return a.listPosition < b.listPosition;
                     });
    const auto kept =
        std::find_if(library.entries.begin(), library.entries.end(),
                     [&](const LibraryEntry& e) { return e.listPosition == selectedAt; });
    // If the remembered listPosition is no longer present, the selection goes to the first entry.
    library.selected = kept == library.entries.end()
                           ? 0
                           : static_cast<std::size_t>(kept - library.entries.begin());
}

std::optional<std::size_t> FirstMatch(const StageLibrary& library, std::string_view query) {
    const std::string folded = stage::FoldForSearch(query);
    // An empty folded query would be found in every text, so it is answered with no match instead.
    if (folded.empty()) {
        return std::nullopt;
    }
    for (std::size_t n = 0; n < library.count(); ++n) {
        const stage::StageHeader& h = library.entries[n].header;
        // Fields are tried in this order for each entry, and the first entry in the current order
        // that matches wins.
        for (const std::string* text : {&h.stageName, &h.subTitle, &h.genre, &h.artist}) {
            if (stage::FoldForSearch(*text).find(folded) != std::string::npos) {
                return n;
            }
        }
    }
    return std::nullopt;
}

void JumpBy(StageLibrary& library, std::ptrdiff_t step) {
    if (library.entries.empty()) {
        return;
    }
    const auto last = static_cast<std::ptrdiff_t>(library.count() - 1);
    // Counting starts from a clamped selection: with 25 entries, 20 + 10 gives 30, clamped to 24;
    // 3 - 10 gives -7, clamped to 0.
    const auto now = static_cast<std::ptrdiff_t>(std::min(library.selected, library.count() - 1));
    library.selected = static_cast<std::size_t>(std::clamp(now + step, std::ptrdiff_t{0}, last));
}

void JumpTo(StageLibrary& library, LibraryEnd end) {
    // An empty library or First gives 0; otherwise the last index.
    library.selected =
        end == LibraryEnd::First || library.entries.empty() ? 0 : library.count() - 1;
}
