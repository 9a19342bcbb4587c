// Undo and redo of the document under edit: each step keeps the whole document as it was before
// a change (a few kilobytes), so an undo puts back exactly what was there, however the change
// came (a cell, a box, a row, a load).
#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>

#include "editor/editor_document.h"

namespace qxe {

// What one step of the history puts back. A load or a New also changes the file that the
// document comes from; other changes leave it, so their steps carry no file.
struct HistoryStep {
    EditorDocument document;
    std::optional<std::string> filePath;
};

class EditHistory {
  public:
    // Steps kept; the oldest go first.
    static constexpr std::size_t Capacity = 1024;

    // The state before a change; forgets what could be redone.
    void Record(HistoryStep before);
    // The step to go back to, given what stands now (kept for the redo); nothing at the start.
    std::optional<HistoryStep> Undo(HistoryStep now);
    std::optional<HistoryStep> Redo(HistoryStep now);
    void Clear();

    std::size_t undoCount() const { return undo_.size(); }
    std::size_t redoCount() const { return redo_.size(); }

  private:
    std::deque<HistoryStep> undo_;
    std::deque<HistoryStep> redo_;
};

}  // namespace qxe
