/*
 * Keeps undo and redo as two deques of difference steps. StepTo compares two documents slot by
 * slot and stores the target's lane and BPM wherever they differ, together with the header if it
 * changed, the end position and an optional file; Applied writes those values back onto a copy.
 * Record pushes the step that turns `now` back into `before`, drops every redo step, then evicts
 * the oldest undo steps while the total exceeds the bound. Move pops a step from one deque,
 * applies it, and pushes the opposite step onto the other deque. bytes_ is the sum of the bytes of
 * every step in both deques, kept in step with each push and pop.
 */
#include "editor/edit_history.h"

#include <utility>

namespace qxe {

namespace {

// What the allocator adds to every block it hands out, counted so that the bound is the memory
// the steps really take.
constexpr std::size_t BlockOverhead = 16;

// Counts capacity rather than size, because the whole allocated buffer stays held while the step
// lives.
std::size_t TextBytes(const std::string& text) {
    return text.capacity() + BlockOverhead;
}

// sizeof header plus one block covers the header's own allocation through the unique_ptr; each
// string then adds its buffer.
std::size_t HeaderBytes(const stage::StageHeader& header) {
    return sizeof header + BlockOverhead + TextBytes(header.stageName) +
           TextBytes(header.subTitle) + TextBytes(header.genre) + TextBytes(header.artist) +
           TextBytes(header.musicFile) + TextBytes(header.bgFile) + TextBytes(header.objFile) +
           TextBytes(header.titleBpm);
}

// The step that turns `from` back into `target`: target's values wherever the two differ.
EditHistory::Step StepTo(const EditorDocument& target, const EditorDocument& from,
                         const std::optional<std::string>& filePath) {
    EditHistory::Step step;
    std::size_t changed = 0;
    // The first pass only counts, so that the reserve below allocates the values once and at their
    // exact number.
    for (int p = 0; p < stage::PositionSlots; ++p) {
        changed += target.lanes[p] != from.lanes[p] || target.bpmChange[p] != from.bpmChange[p];
    }
    step.values.reserve(changed);
    for (int p = 0; p < stage::PositionSlots; ++p) {
        if (target.lanes[p] != from.lanes[p] || target.bpmChange[p] != from.bpmChange[p]) {
            step.values.push_back(EditHistory::SlotValue{static_cast<std::int16_t>(p),
                                                         target.bpmChange[p], target.lanes[p]});
        }
    }
    step.bytes = sizeof step;
    // An empty vector holds no block, so no overhead is counted; three changed slots cost
    // sizeof(Step) + 3 × sizeof(SlotValue) + 16.
    if (step.values.capacity() > 0) {
        step.bytes += step.values.capacity() * sizeof(EditHistory::SlotValue) + BlockOverhead;
    }
    if (target.header != from.header) {
        step.header = std::make_unique<stage::StageHeader>(target.header);
        step.bytes += HeaderBytes(*step.header);
    }
    // The end position is stored in every step, changed or not, so Applied can always set it.
    step.endPosition = target.endPosition;
    if (filePath) {
        step.filePath = std::make_unique<std::string>(*filePath);
        step.bytes += sizeof(std::string) + BlockOverhead + TextBytes(*step.filePath);
    }
    return step;
}

EditorDocument Applied(EditorDocument document, const EditHistory::Step& step) {
    for (const EditHistory::SlotValue& slot : step.values) {
        document.lanes[slot.position] = slot.lane;
        document.bpmChange[slot.position] = slot.bpm;
    }
    if (step.header) {
        document.header = *step.header;
    }
    document.endPosition = step.endPosition;
    return document;
}

}  // namespace

// The step goes from `now` back to `before`; the redo steps' bytes are subtracted before the deque
// is emptied, so bytes_ stays the sum over both deques.
void EditHistory::Record(const HistoryStep& before, const EditorDocument& now) {
    for (const Step& step : redo_) {
        bytes_ -= step.bytes;
    }
    redo_.clear();
    undo_.push_back(StepTo(before.document, now, before.filePath));
    bytes_ += undo_.back().bytes;
    // The newest step stays, whatever it takes.
    while (bytes_ > memoryBound_ && undo_.size() > 1) {
        bytes_ -= undo_.front().bytes;
        undo_.pop_front();
    }
}

std::optional<HistoryStep> EditHistory::Move(std::deque<Step>& from, std::deque<Step>& to,
                                             const HistoryStep& now) {
    if (from.empty()) {
        return std::nullopt;
    }
    Step back = std::move(from.back());
    from.pop_back();
    // The result carries a file only when the popped step does; otherwise its filePath stays
    // empty.
    HistoryStep there{Applied(now.document, back), std::nullopt};
    // The opposite step carries the file only when this one does: a plain edit never moves the
    // document to another file.
    std::optional<std::string> file;
    if (back.filePath) {
        there.filePath = *back.filePath;
        // When `now` has no file it is recorded as an empty string, so the opposite step still
        // carries a file.
        file = now.filePath.value_or(std::string());
    }
    bytes_ -= back.bytes;
    // The opposite step leads from the result back to `now`, so an undo followed by a redo returns
    // the same document.
    to.push_back(StepTo(now.document, there.document, file));
    bytes_ += to.back().bytes;
    return there;
}

std::optional<HistoryStep> EditHistory::Undo(const HistoryStep& now) {
    return Move(undo_, redo_, now);
}

std::optional<HistoryStep> EditHistory::Redo(const HistoryStep& now) {
    return Move(redo_, undo_, now);
}

void EditHistory::Clear() {
    undo_.clear();
    redo_.clear();
    bytes_ = 0;
}

}  // namespace qxe
