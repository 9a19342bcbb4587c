// The edits of EditorSession that are not typed text: cells clicked, the level bar, the chosen
// row, and rows inserted and deleted.
#include <algorithm>

#include "editor/editor_session.h"
#include "editor/number_text.h"

namespace qxe {

namespace {

// The level bar's range, and how far Page Up and Page Down move it.
constexpr int LowestLevel = 1;
constexpr int HighestLevel = 10;
constexpr int LevelPageStep = 2;

// What of the last slot an insertion would push beyond it, as the message names it; empty when
// nothing would be lost.
std::string PushedBeyondLastSlot(const EditorDocument& document) {
    const bool note = document.lanes[stage::MaxPosition] != stage::NoNote;
    const bool bpm = document.bpmChange[stage::MaxPosition] > 0;
    return note && bpm ? "ノートとBPM" : note ? "ノート" : bpm ? "BPM" : "";
}

}  // namespace

void EditorSession::ToggleCell(int k) {
    if (k < 0 || k >= GridCells) {
        return;
    }
    const int r = k / stage::LaneCount;
    const int column = k % stage::LaneCount;
    const int p = topPosition_ + r;
    if (p > LastGridPosition) {
        return;  // a hidden cell cannot be clicked
    }
    Edit(StepKind::Edit, [&] {
        GridRowView& row = view_.rows[r];
        // The cell's mark mirrors the document's lane after every refresh, so it decides.
        if (!row.cells[column].empty()) {
            row.cells[column].clear();
            document_.lanes[p] = stage::NoNote;
            return;
        }
        row.cells.fill(std::string());
        row.cells[column] = NoteMark;
        document_.lanes[p] = static_cast<std::uint8_t>(column + 1);
    });
}

void EditorSession::SetLevel(int value) {
    if (value < LowestLevel || value > HighestLevel) {
        return;
    }
    Edit(StepKind::Edit, [&] { document_.header.level = static_cast<std::int16_t>(value); });
    view_.levelValue = value;
    view_.levelText = std::to_string(value);
}

void EditorSession::MoveLevel(CursorMove key) {
    int level = document_.header.level;
    switch (key) {
        case CursorMove::Right:
        case CursorMove::Up:
            ++level;
            break;
        case CursorMove::Left:
        case CursorMove::Down:
            --level;
            break;
        case CursorMove::PageUp:
            level += LevelPageStep;
            break;
        case CursorMove::PageDown:
            level -= LevelPageStep;
            break;
        case CursorMove::Home:
            level = LowestLevel;
            break;
        case CursorMove::End:
            level = HighestLevel;
            break;
    }
    SetLevel(std::clamp(level, LowestLevel, HighestLevel));
}

void EditorSession::CheckRow(int r) {
    if (r < 0 || r >= GridRows || topPosition_ + r > LastGridPosition) {
        return;  // a hidden row cannot be chosen
    }
    chosenPosition_ = topPosition_ + r;
    ShowChosenRow(topPosition_);
}

int EditorSession::RowCommandPosition() const {
    return chosenPosition_.value_or(cursor_.position);
}

void EditorSession::InsertRow() {
    const int p = RowCommandPosition();
    if (p < 0 || p > LastGridPosition) {
        return;
    }
    // The last slot only holds what an insertion pushed there; one more would lose it.
    if (const std::string pushed = PushedBeyondLastSlot(document_); !pushed.empty()) {
        ShowWarning("位置" + PositionText(stage::MaxPosition) + "の" + pushed +
                        "が範囲外に押し出されるため、1行挿入できません。",
                    AppTitle);
        return;
    }
    Edit(StepKind::Edit, [&] {
        for (int q = LastGridPosition; q >= p; --q) {
            document_.lanes[q + 1] = document_.lanes[q];
            document_.bpmChange[q + 1] = document_.bpmChange[q];
        }
        // The BPM change at p stays: it now stands at both p and p + 1.
        document_.lanes[p] = stage::NoNote;
        // The end moves with the chart before it, so that the save still holds every note that
        // it held; beyond the last slot only empty positions are pushed.
        if (p <= document_.endPosition) {
            document_.endPosition =
                static_cast<std::int16_t>(std::min(document_.endPosition + 1, stage::MaxPosition));
        }
    });
    view_.endText = std::to_string(document_.endPosition);
    RefreshGrid(topPosition_);
}

void EditorSession::DeleteRow() {
    const int p = RowCommandPosition();
    if (p < 0 || p > LastGridPosition) {
        return;
    }
    Edit(StepKind::Edit, [&] {
        for (int q = p; q <= LastGridPosition; ++q) {
            document_.lanes[q] = document_.lanes[q + 1];
            document_.bpmChange[q] = document_.bpmChange[q + 1];
        }
        // The last slot is emptied of its BPM too: a copy left there, out of sight, would
        // refuse every later insertion.
        document_.lanes[stage::MaxPosition] = stage::NoNote;
        document_.bpmChange[stage::MaxPosition] = 0;
        if (p <= document_.endPosition && document_.endPosition > 0) {
            --document_.endPosition;
        }
    });
    view_.endText = std::to_string(document_.endPosition);
    RefreshGrid(topPosition_);
}

}  // namespace qxe
