// Undo and redo of the document under edit. A step keeps only what its change altered: the
// positions whose note or BPM changed, the header when it changed, the end position and, for a
// load or a New, the file. A note key's step takes some tens of bytes, a row inserted into a
// full chart some kilobytes, and an undo still puts back exactly what was there, however the
// change came (a cell, a box, a row, a load). The history is bounded by the memory its steps
// take, not by their number.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editor/editor_document.h"

namespace qxe {

// The document as it stands before or after a step. A load or a New also changes the file that
// the document comes from; other changes leave it, so their steps carry no file.
struct HistoryStep {
    EditorDocument document;
    std::optional<std::string> filePath;
};

class EditHistory {
  public:
    // 64 MiB hold every step since the editor started for any real editing session: over half a
    // million note keys, cells or BPMs, or some ten thousand rows inserted into a full chart.
    // Beyond it the oldest steps go.
    static constexpr std::size_t DefaultMemoryBound = 64 * 1024 * 1024;

    explicit EditHistory(std::size_t memoryBound = DefaultMemoryBound)
        : memoryBound_(memoryBound) {}

    // A change from `before` to `now`; forgets what could be redone.
    void Record(const HistoryStep& before, const EditorDocument& now);
    // The state to go back to, given what stands now (kept for the redo); nothing at the start.
    std::optional<HistoryStep> Undo(const HistoryStep& now);
    std::optional<HistoryStep> Redo(const HistoryStep& now);
    void Clear();

    std::size_t undoCount() const { return undo_.size(); }
    std::size_t redoCount() const { return redo_.size(); }
    // What the steps of both directions take, in bytes.
    std::size_t memoryUsed() const { return bytes_; }

    // What a step stores: the values of one state where it differs from the other.
    struct SlotValue {
        std::int16_t position = 0;
        std::int16_t bpm = 0;
        std::uint8_t lane = stage::NoNote;
    };
    // The header and the file are rarely part of a step: held apart, so that a note's step stays
    // small.
    struct Step {
        std::vector<SlotValue> values;
        std::unique_ptr<stage::StageHeader> header;  // when it changed
        std::unique_ptr<std::string> filePath;       // for a load or a New
        std::size_t bytes = 0;
        std::int16_t endPosition = 0;
    };

  private:
    std::optional<HistoryStep> Move(std::deque<Step>& from, std::deque<Step>& to,
                                    const HistoryStep& now);

    std::deque<Step> undo_;
    std::deque<Step> redo_;
    std::size_t bytes_ = 0;
    std::size_t memoryBound_ = DefaultMemoryBound;
};

}  // namespace qxe
