// What EditorSession shows: the grid's rows, the property boxes, the caption and the top row's
// time, refreshed from the document after every change; and the times and names they show.
#include <algorithm>
#include <cstdio>

#include "editor/editor_session.h"
#include "editor/number_text.h"
#include "stage/chart_time.h"

namespace qxe {

// Playback stops before the document it plays is replaced. The caption comes last, after the path
// is cleared, so it names NewData.
void EditorSession::ResetDocument() {
    StopPlayback();
    document_ = EditorDocument{};
    filePath_.clear();
    ShowProperties();
    topPosition_ = 0;
    cursor_ = GridCursor{};
    chosenPosition_.reset();
    selection_.reset();
    RefreshGrid(0);
    view_.scrollValue = 0;
    ShowCaption();
}

// The time is that of the top position clamped into the grid. NoTimeText is shown when
// PositionTime gives no time.
void EditorSession::ShowTopTime() {
    const auto time = PositionTime(document_, std::clamp(topPosition_, 0, LastGridPosition));
    view_.topTime = time ? TimeText(*time) : NoTimeText;
}

// The caption shows the part after the last '/', with " *" added while changes are unsaved.
void EditorSession::ShowCaption() {
    const std::string name = filePath_.empty() ? "NewData" : FileNamePart(filePath_);
    view_.caption = CaptionPrefix + name + (HasUnsavedChanges() ? " *" : "");
}

void EditorSession::ShowDocument() {
    ShowProperties();
    RefreshGrid(topPosition_);
    ShowCaption();
}

// Fills each of the GridRows rows from position `top` and hides the rows past the last grid
// position. The guide rows come first because each row looks itself up in guideRows_ with
// binary_search, which needs them in sorted order.
void EditorSession::RefreshGrid(int top) {
    ShowGuideRows();
    // The waveform of the music named now, row by row in song time, for the rows shown only.
    const bool wave =
        waveformShown_ && waveform_ && !waveformPath_.empty() && waveformPath_ == MusicPath();
    const std::vector<std::int64_t> times =
        wave ? RowTimes(document_) : std::vector<std::int64_t>();
    for (int r = 0; r < GridRows; ++r) {
        GridRowView& row = view_.rows[r];
        const int p = top + r;
        if (p > LastGridPosition) {
            row.visible = false;
            continue;
        }
        row.visible = true;
        row.caption = PositionText(p);
        // Measure is checked first, so a position that is both a measure and a beat shows as a
        // measure.
        row.kind = p % stage::PositionsPerMeasure == 0 ? RowKind::Measure
                   : p % stage::PositionsPerBeat == 0  ? RowKind::Beat
                                                       : RowKind::Plain;
        row.endRow = p == document_.endPosition;
        row.cursorLane.reset();
        row.selected = selection_ && p >= std::min(selection_->anchor, selection_->head) &&
                       p <= std::max(selection_->anchor, selection_->head);
        if (p == cursor_.position) {
            row.cursorLane = cursor_.lane;
        }
        row.cells.fill(std::string());
        const int lane = document_.lanes[p];
        if (lane >= 1 && lane <= stage::LaneCount) {
            row.cells[lane - 1] = NoteMark;
        }
        row.bpmText = BpmText(document_.bpmChange[p]);
        row.wave.reset();
        if (!times.empty()) {
            // A row spans from its own time to the next row's time. The last grid row has no next
            // row, so it takes the length of the row before it. The span is widened to at least 1
            // when the times are equal.
            const auto from = static_cast<double>(times[p]);
            const double to = p < LastGridPosition
                                  ? static_cast<double>(times[p + 1])
                                  : from + static_cast<double>(times[p] - times[p - 1]);
            if (const auto peak = waveform_->Peak(from, std::max(to, from + 1.0))) {
                row.wave = GridRowView::WavePeak{peak->low, peak->high};
            }
        }
        row.playLine = playing_ && playing_->row == p;
        row.guide = std::binary_search(guideRows_.begin(), guideRows_.end(), p);
    }
    std::string playback = playing_ ? "▶ " : "■ ";
    playback += std::to_string(ratePercent_);
    playback += "%";
    view_.playbackText = playback;
    ShowChosenRow(top);
    ShowTopTime();
}

// The checked row is the chosen position's index among the rows shown, or none when it is off
// screen: top 100 with chosen 103 gives 3.
void EditorSession::ShowChosenRow(int top) {
    view_.checkedRow.reset();
    if (chosenPosition_ && *chosenPosition_ >= top && *chosenPosition_ < top + GridRows) {
        view_.checkedRow = *chosenPosition_ - top;
    }
}

void EditorSession::ShowProperties() {
    for (int index = 0; index < PropertyBoxCount; ++index) {
        const PropertyBox box = static_cast<PropertyBox>(index);
        view_.property(box) = HeaderText(document_.header, box);
    }
    view_.levelValue = document_.header.level;
    view_.levelText = std::to_string(document_.header.level);
    view_.endText = std::to_string(document_.endPosition);
}

// Negative times show as 0, written as minutes:seconds.milliseconds, so 83456 becomes "1:23.456".
std::string TimeText(std::int64_t milliseconds) {
    const std::int64_t ms = std::max<std::int64_t>(milliseconds, 0);
    char text[40] = {};
    std::snprintf(text, sizeof text, "%lld:%02lld.%03lld", static_cast<long long>(ms / 60000),
                  static_cast<long long>(ms / 1000 % 60), static_cast<long long>(ms % 1000));
    return text;
}

// Only positive entries are BPM changes; 0 and negative values mean none. The changes are listed
// in ascending position order.
std::vector<stage::BpmChange> BpmChangesOf(const EditorDocument& document) {
    std::vector<stage::BpmChange> changes;
    for (int p = 0; p < stage::PositionSlots; ++p) {
        if (document.bpmChange[p] > 0) {
            changes.push_back(
                stage::BpmChange{static_cast<std::int16_t>(p), document.bpmChange[p]});
        }
    }
    return changes;
}

std::optional<std::int64_t> PositionTime(const EditorDocument& document, int position) {
    return stage::PositionTimeMs(BpmChangesOf(document), position);
}

// Gives the part after the last '/', or the whole path when there is no '/'.
std::string FileNamePart(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace qxe
