#include "editor/edit_history.h"

#include <utility>

namespace qxe {

namespace {

std::optional<HistoryStep> Move(std::deque<HistoryStep>& from, std::deque<HistoryStep>& to,
                                HistoryStep now) {
    if (from.empty()) {
        return std::nullopt;
    }
    HistoryStep back = std::move(from.back());
    from.pop_back();
    // The opposite step carries the file only when this one does: a plain edit never moves the
    // document to another file.
    if (!back.filePath) {
        now.filePath.reset();
    }
    to.push_back(std::move(now));
    return back;
}

}  // namespace

void EditHistory::Record(HistoryStep before) {
    redo_.clear();
    undo_.push_back(std::move(before));
    if (undo_.size() > Capacity) {
        undo_.pop_front();
    }
}

std::optional<HistoryStep> EditHistory::Undo(HistoryStep now) {
    return Move(undo_, redo_, std::move(now));
}

std::optional<HistoryStep> EditHistory::Redo(HistoryStep now) {
    return Move(redo_, undo_, std::move(now));
}

void EditHistory::Clear() {
    undo_.clear();
    redo_.clear();
}

}  // namespace qxe
