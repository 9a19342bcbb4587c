#include "editor/editor_session.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <utility>

#include "editor/number_text.h"
#include "editor/recovery_copy.h"
#include "stage/chart_time.h"
#include "stage/file_io.h"
#include "stage/own_files.h"

namespace qxe {

namespace {

std::string Decimal(int value) {
    return std::to_string(value);
}

std::string FourDigits(int position) {
    char text[16] = {};
    std::snprintf(text, sizeof text, "%04d", position);
    return text;
}

std::string BpmText(std::int16_t bpm) {
    return bpm > 0 ? Decimal(bpm) : std::string();
}

// The level bar's range, and how far Page Up and Page Down move it.
constexpr int LowestLevel = 1;
constexpr int HighestLevel = 10;
constexpr int LevelPageStep = 2;

// A typed text as a message quotes it: its first characters, so that a text pasted by mistake
// does not fill the screen.
std::string Excerpt(const std::string& text) {
    constexpr int MaxCharacters = 20;
    int characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A UTF-8 character starts at every byte that does not continue one.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && characters++ == MaxCharacters) {
            return text.substr(0, i) + "…";
        }
    }
    return text;
}

// What of the last slot an insertion would push beyond it, as the message names it; empty when
// nothing would be lost.
std::string PushedBeyondLastSlot(const EditorDocument& document) {
    const bool note = document.lanes[stage::MaxPosition] != stage::NoNote;
    const bool bpm = document.bpmChange[stage::MaxPosition] > 0;
    return note && bpm ? "ノートとBPM" : note ? "ノート" : bpm ? "BPM" : "";
}

// The header field each property box edits, in the order of PropertyBox.
constexpr std::array<std::string stage::StageHeader::*, PropertyBoxCount> HeaderFields = {
    &stage::StageHeader::stageName, &stage::StageHeader::subTitle,  &stage::StageHeader::genre,
    &stage::StageHeader::artist,    &stage::StageHeader::musicFile, &stage::StageHeader::titleBpm,
    &stage::StageHeader::bgFile,    &stage::StageHeader::objFile,
};

}  // namespace

std::string& HeaderText(stage::StageHeader& header, PropertyBox box) {
    return header.*HeaderFields[static_cast<int>(box)];
}

const std::string& HeaderText(const stage::StageHeader& header, PropertyBox box) {
    return header.*HeaderFields[static_cast<int>(box)];
}

EditorSession::EditorSession(EditorHost& host, ProgramPlace place, stage::RandomByteSource random)
    : host_(host), place_(std::move(place)), random_(std::move(random)) {}

void EditorSession::StartUp() {
    ResetDocument();
    MarkSaved();
    CheckGameExecutable();
    OfferRecovery();
    RemoveStaleTestPlays();
}

void EditorSession::ResetDocument() {
    document_ = EditorDocument{};
    filePath_.clear();
    ShowProperties();
    topPosition_ = 0;
    cursor_ = GridCursor{};
    chosenPosition_.reset();
    RefreshGrid(0);
    view_.scrollValue = 0;
    ShowCaption();
}

void EditorSession::Edit(StepKind kind, const std::function<void()>& change) {
    HistoryStep before{document_, std::nullopt};
    if (kind == StepKind::File) {
        before.filePath = filePath_;
    }
    change();
    if (document_ != before.document || (before.filePath && *before.filePath != filePath_)) {
        history_.Record(before, document_);
    }
    ShowCaption();
    ShowTopTime();
}

void EditorSession::ShowTopTime() {
    const auto time = PositionTime(document_, std::clamp(topPosition_, 0, LastGridPosition));
    view_.topTime = time ? TimeText(*time) : NoTimeText;
}

void EditorSession::MarkSaved() {
    savedDocument_ = document_;
    savedPath_ = filePath_;
    ShowCaption();
}

bool EditorSession::HasUnsavedChanges() const {
    return document_ != savedDocument_ || filePath_ != savedPath_;
}

void EditorSession::ShowCaption() {
    const std::string name = filePath_.empty() ? "NewData" : FileNamePart(filePath_);
    view_.caption = CaptionPrefix + name + (HasUnsavedChanges() ? " *" : "");
}

void EditorSession::ShowDocument() {
    ShowProperties();
    RefreshGrid(topPosition_);
    ShowCaption();
}

void EditorSession::RefreshGrid(int top) {
    for (int r = 0; r < GridRows; ++r) {
        GridRowView& row = view_.rows[r];
        const int p = top + r;
        if (p > LastGridPosition) {
            row.visible = false;
            continue;
        }
        row.visible = true;
        row.caption = FourDigits(p);
        row.kind = p % stage::PositionsPerMeasure == 0 ? RowKind::Measure
                   : p % stage::PositionsPerBeat == 0  ? RowKind::Beat
                                                       : RowKind::Plain;
        row.endRow = p == document_.endPosition;
        row.cursorLane.reset();
        if (p == cursor_.position) {
            row.cursorLane = cursor_.lane;
        }
        row.cells.fill(std::string());
        const int lane = document_.lanes[p];
        if (lane >= 1 && lane <= stage::LaneCount) {
            row.cells[lane - 1] = NoteMark;
        }
        row.bpmText = BpmText(document_.bpmChange[p]);
    }
    ShowChosenRow(top);
    ShowTopTime();
}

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
    view_.levelText = Decimal(document_.header.level);
    view_.endText = Decimal(document_.endPosition);
}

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

TypedText EditorSession::CommitBpmCell(int r) {
    if (r < 0 || r >= GridRows) {
        return TypedText::Taken;
    }
    const int p = topPosition_ + r;
    if (p > LastGridPosition) {
        return TypedText::Taken;
    }
    std::string& text = view_.rows[r].bpmText;
    if (text.empty()) {
        // Passing through an empty box of a row without a change changes nothing.
        if (document_.bpmChange[p] > 0) {
            Edit(StepKind::Edit, [&] { document_.bpmChange[p] = -1; });
        }
        return TypedText::Taken;
    }
    // A number that does not fit the 16-bit BPM is refused like a text that is no number,
    // rather than wrapping into some other BPM. The box shows the value kept.
    const std::optional<double> number = ParseNumber(text);
    const std::optional<std::int16_t> bpm = number ? RoundToInt16(*number) : std::nullopt;
    if (!bpm) {
        const std::string why =
            number ? "は範囲外です。\r\n-32768から32767までの数値を入力してください。"
                   : "は数値ではありません。\r\n数値を入力してください。";
        const std::string message = "位置" + FourDigits(p) + "のBPM「" + Excerpt(text) + "」" + why;
        text = BpmText(document_.bpmChange[p]);
        ShowWarning(message, AppTitle);
        return TypedText::Refused;
    }
    Edit(StepKind::Edit, [&] { document_.bpmChange[p] = *bpm; });
    return TypedText::Taken;
}

TypedText EditorSession::EnterBpmCell(int r) {
    if (CommitBpmCell(r) == TypedText::Refused) {
        return TypedText::Refused;
    }
    if (r >= 0 && r < GridRows && topPosition_ + r <= LastGridPosition) {
        cursor_.position = topPosition_ + r;
        RefreshGrid(topPosition_);
    }
    return TypedText::Taken;
}

void EditorSession::CommitEndPosition() {
    // The rounded value is what must lie in 0..1999: 1999.4 is taken, 1999.5 (2000) is not.
    std::optional<std::int16_t> end;
    if (const auto number = ParseNumber(view_.endText)) {
        end = RoundToInt16(*number);
    }
    if (end && *end >= 0 && *end <= LastGridPosition) {
        Edit(StepKind::Edit, [&] { document_.endPosition = *end; });
        RefreshGrid(topPosition_);
        return;
    }
    view_.endText = Decimal(document_.endPosition);
}

void EditorSession::CommitProperty(PropertyBox box) {
    Edit(StepKind::Edit, [&] { HeaderText(document_.header, box) = view_.property(box); });
}

void EditorSession::SetLevel(int value) {
    if (value < LowestLevel || value > HighestLevel) {
        return;
    }
    Edit(StepKind::Edit, [&] { document_.header.level = static_cast<std::int16_t>(value); });
    view_.levelValue = value;
    view_.levelText = Decimal(value);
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
        ShowWarning("位置" + FourDigits(stage::MaxPosition) + "の" + pushed +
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
    view_.endText = Decimal(document_.endPosition);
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
    view_.endText = Decimal(document_.endPosition);
    RefreshGrid(topPosition_);
}

void EditorSession::TypeBpmText(int r, std::string text) {
    if (r >= 0 && r < GridRows) {
        view_.rows[r].bpmText = std::move(text);
    }
}

void EditorSession::TypeEndText(std::string text) {
    view_.endText = std::move(text);
}

void EditorSession::TypePropertyText(PropertyBox box, std::string text) {
    view_.property(box) = std::move(text);
}

TypedText EditorSession::MoveFocus(std::optional<TextBox> to) {
    if (to == focusedBox_) {
        return TypedText::Taken;
    }
    if (TakeInTypedText() == TypedText::Refused) {
        return TypedText::Refused;
    }
    focusedBox_ = to;
    return TypedText::Taken;
}

TypedText EditorSession::FocusGrid() {
    if (MoveFocus(std::nullopt) == TypedText::Refused) {
        return TypedText::Refused;
    }
    chosenPosition_.reset();
    ShowChosenRow(topPosition_);
    return TypedText::Taken;
}

TypedText EditorSession::TakeInTypedText() {
    return focusedBox_ ? CommitBox(*focusedBox_) : TypedText::Taken;
}

TypedText EditorSession::CommitBox(TextBox box) {
    if (const BpmBox* bpm = std::get_if<BpmBox>(&box)) {
        return CommitBpmCell(bpm->row);
    }
    if (std::holds_alternative<EndBox>(box)) {
        CommitEndPosition();
    } else {
        CommitProperty(std::get<PropertyBox>(box));
    }
    return TypedText::Taken;
}

AfterCommand EditorSession::RunCommand(EditorCommand command) {
    if (TakeInTypedText() == TypedText::Refused) {
        return AfterCommand::Stay;
    }
    switch (command) {
        case EditorCommand::New:
            NewCommand();
            break;
        case EditorCommand::Load:
            LoadStage();
            break;
        case EditorCommand::Save:
            SaveStage(SaveMode::Plain);
            break;
        case EditorCommand::InsertRow:
            InsertRow();
            break;
        case EditorCommand::DeleteRow:
            DeleteRow();
            break;
        case EditorCommand::Exit:
            return ExitCommand() ? AfterCommand::Close : AfterCommand::Stay;
        case EditorCommand::StartGame:
            StartGame();
            break;
        case EditorCommand::SaveScrambled:
            SaveStage(SaveMode::Scrambled);
            break;
        case EditorCommand::MeasureDensity:
            MeasureDensity();
            break;
        case EditorCommand::BrowseMusic:
            BrowseMedia(MediaKind::Music);
            break;
        case EditorCommand::BrowseBackground:
            BrowseMedia(MediaKind::Background);
            break;
        case EditorCommand::BrowseObjectPicture:
            BrowseMedia(MediaKind::ObjectPicture);
            break;
    }
    return AfterCommand::Stay;
}

void EditorSession::NewCommand() {
    // The answer about unsaved work is the decision; only without any comes the plain question.
    const UnsavedWork work = AskAboutUnsavedWork();
    if (work == UnsavedWork::Kept) {
        return;
    }
    const Message question{"新規作成します。よろしいですか？", AppTitle, MessageIcon::Question,
                           MessageButtons::YesNo};
    if (work == UnsavedWork::None && host_.ShowMessage(question) != MessageAnswer::Yes) {
        return;
    }
    Edit(StepKind::File, [&] { ResetDocument(); });
    MarkSaved();
    RemoveRecoveryCopy();
}

bool EditorSession::ExitCommand() {
    const UnsavedWork work = AskAboutUnsavedWork();
    if (work == UnsavedWork::Kept) {
        return false;
    }
    const Message question{"終了しますか？", AppTitle, MessageIcon::Question,
                           MessageButtons::YesNo};
    if (work == UnsavedWork::None && host_.ShowMessage(question) != MessageAnswer::Yes) {
        return false;
    }
    if (work == UnsavedWork::Discarded) {
        RemoveRecoveryCopy();
    }
    ending_ = true;
    return true;
}

void EditorSession::ShowWarning(const std::string& text, const char* caption) {
    host_.ShowMessage(Message{text, caption, MessageIcon::Warning, MessageButtons::Ok});
}

std::string EditorSession::GamePath() const {
    std::string folder = place_.programFolder;
    if (folder.empty() || folder.back() != '/') {
        folder += '/';
    }
    return folder + GameExecutableName;
}

void EditorSession::CheckGameExecutable() {
    // A folder, a pipe or a device of that name is no game, and is never opened.
    view_.launchEnabled = stage::IsReadableRegularFile(GamePath());
}

void EditorSession::StartGame() {
    const std::string path = GamePath();
    if (!host_.StartProgram(path)) {
        ShowWarning(std::string(GameExecutableName) + " を起動できませんでした。", AppTitle);
    }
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
    ToggleCell(k);
    cursor_ = GridCursor{topPosition_ + k / stage::LaneCount, k % stage::LaneCount};
    RefreshGrid(topPosition_);
}

void EditorSession::MoveCursor(CursorMove move) {
    chosenPosition_.reset();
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

void EditorSession::Undo() {
    TakeInTypedText();
    if (auto back = history_.Undo(HistoryStep{document_, filePath_})) {
        document_ = std::move(back->document);
        if (back->filePath) {
            filePath_ = std::move(*back->filePath);
        }
    }
    ShowDocument();
}

void EditorSession::Redo() {
    TakeInTypedText();
    if (auto again = history_.Redo(HistoryStep{document_, filePath_})) {
        document_ = std::move(again->document);
        if (again->filePath) {
            filePath_ = std::move(*again->filePath);
        }
    }
    ShowDocument();
}

std::string EditorSession::RecoveryPath() const {
    return place_.stateFolder.empty() ? std::string() : place_.stateFolder + RecoveryFileName;
}

void EditorSession::KeepRecoveryCopy() {
    const std::string path = RecoveryPath();
    if (path.empty() || offeringRecovery_ || ending_) {
        return;
    }
    if (!HasUnsavedChanges()) {
        RemoveRecoveryCopy();
        return;
    }
    const HistoryStep now{document_, filePath_};
    if (copyHolds_ && copyHolds_->document == now.document &&
        copyHolds_->filePath == now.filePath) {
        return;
    }
    // A copy that cannot be written costs nothing but the copy: the document is untouched and the
    // next call tries again.
    if (stage::WriteOwnFile(path, RecoveryText(RecoveryCopy{document_, filePath_})) ==
        stage::WriteStatus::Written) {
        copyHolds_ = now;
    }
}

void EditorSession::RemoveRecoveryCopy() {
    const std::string path = RecoveryPath();
    if (!path.empty()) {
        std::error_code error;
        std::filesystem::remove(path, error);
    }
    copyHolds_.reset();
}

void EditorSession::OfferRecovery() {
    const std::string path = RecoveryPath();
    if (path.empty()) {
        return;
    }
    FoundRecovery found = FindRecoveryCopy(path);
    if (const auto* refused = std::get_if<RefusedRecovery>(&found)) {
        ShowWarning(RefusedRecoveryMessage(*refused), AppTitle);
        return;
    }
    auto* copy = std::get_if<RecoveryCopy>(&found);
    if (copy == nullptr) {
        return;
    }
    const Message question{"保存されていない編集内容が残っています。\r\n復元しますか？", AppTitle,
                           MessageIcon::Question, MessageButtons::YesNo};
    // The copy is the only place of that work until the author has answered: nothing that runs
    // while the question is open may replace or remove it.
    offeringRecovery_ = true;
    const MessageAnswer answer = host_.ShowMessage(question);
    offeringRecovery_ = false;
    if (answer != MessageAnswer::Yes) {
        RemoveRecoveryCopy();
        return;
    }
    document_ = std::move(copy->document);
    filePath_ = std::move(copy->filePath);
    ShowDocument();
    // Written again at once, whatever became of the file meanwhile: the restored work is
    // unsaved, and a second crash must find it too.
    copyHolds_.reset();
    KeepRecoveryCopy();
}

std::string TimeText(std::int64_t milliseconds) {
    const std::int64_t ms = std::max<std::int64_t>(milliseconds, 0);
    char text[40] = {};
    std::snprintf(text, sizeof text, "%lld:%02lld.%03lld", static_cast<long long>(ms / 60000),
                  static_cast<long long>(ms / 1000 % 60), static_cast<long long>(ms % 1000));
    return text;
}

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

std::string FileNamePart(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace qxe
