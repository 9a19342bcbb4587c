// The grid's cursor in EditorSession and keyboard charting: scrolling, the cursor's moves, and the
// note keys, Space and Delete at the cursor.
#include <algorithm>

#include "editor/editor_session.h"

namespace qxe {

void EditorSession::Scroll(int value) {
    if (value < 0 || value > LastGridPosition) {
        return;
    }
    // A refused BPM keeps its box on the position it was typed for.
    if (TakeInTypedText() == TypedText::Refused) {
        return;
    }
    view_.scrollValue = value;
    topPosition_ = value;
    // The cursor stays on the rows shown, so that a key after a scroll acts where the eye is.
    cursor_.position =
        std::clamp(cursor_.position, value, std::min(value + GridRows - 1, LastGridPosition));
    RefreshGrid(topPosition_);
}

void EditorSession::ScrollToCursor() {
    int top = topPosition_;
    if (cursor_.position < top) {
        top = cursor_.position;
    } else if (cursor_.position > top + GridRows - 1) {
        top = cursor_.position - (GridRows - 1);
    }
    if (top != topPosition_) {
        Scroll(top);
    } else {
        RefreshGrid(topPosition_);
    }
}

void EditorSession::SetCursorPosition(int position) {
    cursor_.position = std::clamp(position, 0, LastGridPosition);
    ScrollToCursor();
}

void EditorSession::ClickCell(int k) {
    if (k < 0 || k >= GridCells || topPosition_ + k / stage::LaneCount > LastGridPosition) {
        return;
    }
    chosenPosition_.reset();
    selection_.reset();
    ToggleCell(k);
    cursor_ = GridCursor{topPosition_ + k / stage::LaneCount, k % stage::LaneCount};
    RefreshGrid(topPosition_);
}

void EditorSession::MoveCursor(CursorMove move) {
    chosenPosition_.reset();
    selection_.reset();
    StepCursor(move);
}

void EditorSession::StepCursor(CursorMove move) {
    switch (move) {
        case CursorMove::Up:
            SetCursorPosition(cursor_.position - 1);
            break;
        case CursorMove::Down:
            SetCursorPosition(cursor_.position + 1);
            break;
        case CursorMove::Left:
        case CursorMove::Right:
            cursor_.lane = std::clamp(cursor_.lane + (move == CursorMove::Left ? -1 : 1), 0,
                                      stage::LaneCount - 1);
            RefreshGrid(topPosition_);
            break;
        case CursorMove::PageUp:
        case CursorMove::PageDown: {
            // The page turns with the cursor, so the cursor keeps its row on the grid.
            const int step = move == CursorMove::PageUp ? -CursorPageStep : CursorPageStep;
            const int target = cursor_.position + step;
            const int top = std::clamp(topPosition_ + step, 0, LastGridPosition);
            if (top != topPosition_) {
                Scroll(top);
            }
            SetCursorPosition(target);
            break;
        }
        case CursorMove::Home:
            SetCursorPosition(0);
            break;
        case CursorMove::End:
            SetCursorPosition(document_.endPosition);
            break;
    }
}

void EditorSession::PutNote(int lane) {
    if (lane < 0 || lane >= stage::LaneCount) {
        return;
    }
    chosenPosition_.reset();
    selection_.reset();
    const int p = cursor_.position;
    const auto note = static_cast<std::uint8_t>(lane + 1);
    Edit(StepKind::Edit,
         [&] { document_.lanes[p] = document_.lanes[p] == note ? stage::NoNote : note; });
    SetCursorPosition(p + 1);
}

void EditorSession::ToggleCursorNote() {
    const int p = cursor_.position;
    const auto note = static_cast<std::uint8_t>(cursor_.lane + 1);
    Edit(StepKind::Edit,
         [&] { document_.lanes[p] = document_.lanes[p] == note ? stage::NoNote : note; });
    RefreshGrid(topPosition_);
}

void EditorSession::ClearCursorRow() {
    Edit(StepKind::Edit, [&] { document_.lanes[cursor_.position] = stage::NoNote; });
    RefreshGrid(topPosition_);
}

}  // namespace qxe
