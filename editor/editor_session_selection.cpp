// The selection of rows in EditorSession and what acts on it: selecting by keys and mouse, copy,
// cut and paste through the clipboard's text, mirror, lane shift and moving the rows.
#include <algorithm>

#include "editor/editor_session.h"
#include "editor/number_text.h"
#include "editor/row_clipboard.h"

namespace qxe {

namespace {

// Lane L becomes LaneCount + 1 - L, so lane 1 and lane LaneCount swap places. NoNote passes
// through unchanged.
std::uint8_t MirroredLane(std::uint8_t lane) {
    return lane == stage::NoNote ? lane : static_cast<std::uint8_t>(stage::LaneCount + 1 - lane);
}

// Moves a note one lane and clamps it into 1..LaneCount, so a note at an edge stays there: lane 1
// shifted Left gives 0, which is clamped back to 1.
std::uint8_t ShiftedLane(std::uint8_t lane, LaneShift direction) {
    if (lane == stage::NoNote) {
        return lane;
    }
    const int moved = lane + (direction == LaneShift::Left ? -1 : 1);
    return static_cast<std::uint8_t>(std::clamp(moved, 1, stage::LaneCount));
}

}  // namespace

// The anchor is where selecting began and the head is where it is now, and either may be the
// larger. Anchor 12 with head 5 gives rows 5..12.
std::optional<RowRange> EditorSession::Selection() const {
    if (!selection_) {
        return std::nullopt;
    }
    return RowRange{std::min(selection_->anchor, selection_->head),
                    std::max(selection_->anchor, selection_->head)};
}

// Commands act on the selection, or on the cursor's single row when nothing is selected.
RowRange EditorSession::ActedRows() const {
    return Selection().value_or(RowRange{cursor_.position, cursor_.position});
}

// The anchor is read before StepCursor moves the cursor. A new selection therefore starts at the
// row the cursor left, and the head follows the cursor.
void EditorSession::ExtendSelection(CursorMove move) {
    chosenPosition_.reset();
    const int anchor = selection_ ? selection_->anchor : cursor_.position;
    StepCursor(move);
    selection_ = RowSelection{anchor, cursor_.position};
    RefreshGrid(topPosition_);
}

// Selects from row 0 to the end position, capped at the grid's last position.
void EditorSession::SelectAll() {
    SelectRows(0, std::min<int>(document_.endPosition, LastGridPosition));
}

// Both ends are clamped into the grid. The cursor goes to `to`, the head.
void EditorSession::SelectRows(int from, int to) {
    chosenPosition_.reset();
    from = std::clamp(from, 0, LastGridPosition);
    to = std::clamp(to, 0, LastGridPosition);
    selection_ = RowSelection{from, to};
    SetCursorPosition(to);
}

void EditorSession::ClearSelection() {
    selection_.reset();
    RefreshGrid(topPosition_);
}

// Applies `change` to every position from first to last, inclusive, inside one Edit call, then
// redraws once.
void EditorSession::ChangeRows(RowRange rows, const std::function<void(int position)>& change) {
    chosenPosition_.reset();
    Edit(StepKind::Edit, [&] {
        for (int p = rows.first; p <= rows.last; ++p) {
            change(p);
        }
    });
    RefreshGrid(topPosition_);
}

// A lane above LaneCount is copied as NoNote, and a BPM of 0 or less (such as -1) as 0. The clip
// holds only notes and positive BPM changes.
std::string EditorSession::CopyRows() {
    const RowRange rows = ActedRows();
    RowClip clip;
    for (int p = rows.first; p <= rows.last; ++p) {
        const std::uint8_t lane = document_.lanes[p];
        clip.push_back(ClipRow{lane <= stage::LaneCount ? lane : stage::NoNote,
                               std::max<std::int16_t>(document_.bpmChange[p], 0)});
    }
    return RowClipText(clip);
}

// Takes the text before clearing, then empties each acted row: lane NoNote, BPM 0.
std::string EditorSession::CutRows() {
    std::string text = CopyRows();
    ChangeRows(ActedRows(), [&](int p) {
        document_.lanes[p] = stage::NoNote;
        document_.bpmChange[p] = 0;
    });
    return text;
}

// Rows go in from the cursor downward. Unreadable text shows the reader's error and changes
// nothing.
void EditorSession::PasteRows(std::string_view text, PasteMode mode) {
    chosenPosition_.reset();
    const auto clip = ReadRowClipText(text);
    if (!clip) {
        ShowWarning(clip.error(), AppTitle);
        return;
    }
    const int first = cursor_.position;
    const int last = first + static_cast<int>(clip->size()) - 1;
    // The whole clip must fit, or nothing is pasted: with the cursor at MaxPosition - 1, a 3-row
    // clip gives last = MaxPosition + 1 and is refused.
    if (last > stage::MaxPosition) {
        ShowWarning("位置" + PositionText(first) + "から" + std::to_string(clip->size()) +
                        "行を貼り付けると位置" + PositionText(stage::MaxPosition) +
                        "を越えるため、貼り付けられません。",
                    AppTitle);
        return;
    }
    Edit(StepKind::Edit, [&] {
        for (int p = first; p <= last; ++p) {
            const ClipRow& row = (*clip)[static_cast<std::size_t>(p - first)];
            // Overwrite replaces every value. Any other mode keeps the existing lane where the
            // clip row is empty, and the existing BPM where the clip BPM is 0 or less.
            if (mode == PasteMode::Overwrite || row.lane != stage::NoNote) {
                document_.lanes[p] = row.lane;
            }
            if (mode == PasteMode::Overwrite || row.bpm > 0) {
                document_.bpmChange[p] = row.bpm;
            }
        }
        // The end moves to take in the pasted rows, so that the save holds them.
        document_.endPosition =
            static_cast<std::int16_t>(std::max<int>(document_.endPosition, last));
    });
    // The end may have moved, so its box is refreshed.
    view_.endText = std::to_string(document_.endPosition);
    RefreshGrid(topPosition_);
}

void EditorSession::MirrorRows() {
    ChangeRows(ActedRows(), [&](int p) { document_.lanes[p] = MirroredLane(document_.lanes[p]); });
}

void EditorSession::ShiftLanes(LaneShift direction) {
    ChangeRows(ActedRows(),
               [&](int p) { document_.lanes[p] = ShiftedLane(document_.lanes[p], direction); });
}

// Moves the acted rows one step, and the row beside them goes to their other side. Moving up from
// row 0 only beeps; moving down from the last grid position warns.
void EditorSession::MoveRows(RowMove direction) {
    chosenPosition_.reset();
    const RowRange rows = ActedRows();
    const int step = direction == RowMove::Up ? -1 : 1;
    if (direction == RowMove::Up && rows.first == 0) {
        host_.Beep();
        return;
    }
    if (direction == RowMove::Down && rows.last == LastGridPosition) {
        ShowWarning(
            "位置" + PositionText(LastGridPosition) + "の行は、それより下へ移動できません。",
            AppTitle);
        return;
    }
    // The row beside the rows, which goes to their other side.
    const int beside = direction == RowMove::Up ? rows.first - 1 : rows.last + 1;
    Edit(StepKind::Edit, [&] {
        const std::uint8_t besideLane = document_.lanes[beside];
        const std::int16_t besideBpm = document_.bpmChange[beside];
        if (direction == RowMove::Up) {
            // Rows 5..7 moved up: beside is 4, rows 5..7 are copied onto 4..6, and then row 7
            // takes the saved row 4. A forward copy is fine here because the target begins before
            // the source.
            std::copy(document_.lanes.begin() + rows.first, document_.lanes.begin() + rows.last + 1,
                      document_.lanes.begin() + beside);
            std::copy(document_.bpmChange.begin() + rows.first,
                      document_.bpmChange.begin() + rows.last + 1,
                      document_.bpmChange.begin() + beside);
        } else {
            // Rows 5..7 moved down: beside is 8, and copy_backward ends at 9 so the rows land on
            // 6..8. It must run backward because the target overlaps the source from after it. Row
            // 5 then takes the saved row 8.
            std::copy_backward(document_.lanes.begin() + rows.first,
                               document_.lanes.begin() + rows.last + 1,
                               document_.lanes.begin() + beside + 1);
            std::copy_backward(document_.bpmChange.begin() + rows.first,
                               document_.bpmChange.begin() + rows.last + 1,
                               document_.bpmChange.begin() + beside + 1);
        }
        const int other = direction == RowMove::Up ? rows.last : rows.first;
        document_.lanes[other] = besideLane;
        document_.bpmChange[other] = besideBpm;
        // Rows of the chart moved past the end position take it along, as an insertion does.
        if (direction == RowMove::Down && rows.first <= document_.endPosition &&
            beside > document_.endPosition) {
            document_.endPosition = static_cast<std::int16_t>(beside);
        }
    });
    // The selection and the cursor move with the rows, so a repeated move acts on the same rows.
    if (selection_) {
        selection_->anchor += step;
        selection_->head += step;
    }
    view_.endText = std::to_string(document_.endPosition);
    SetCursorPosition(cursor_.position + step);
}

}  // namespace qxe
