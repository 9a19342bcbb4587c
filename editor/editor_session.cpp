#include "editor/editor_session.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <utility>

#include "editor/number_text.h"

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
    CheckGameExecutable();
    RemoveStaleTestPlays();
}

void EditorSession::ResetDocument() {
    document_ = EditorDocument{};
    documentFile_.clear();
    view_.caption = std::string(CaptionPrefix) + "NewData";
    ShowProperties();
    topPosition_ = 0;
    RefreshGrid(0);
    view_.scrollValue = 0;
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
        row.cells.fill(std::string());
        const int lane = document_.lanes[p];
        if (lane >= 1 && lane <= stage::LaneCount) {
            row.cells[lane - 1] = NoteMark;
        }
        row.bpmText = BpmText(document_.bpmChange[p]);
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
    TakeInTypedText();
    view_.scrollValue = value;
    topPosition_ = value;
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
}

void EditorSession::CommitBpmCell(int r) {
    if (r < 0 || r >= GridRows) {
        return;
    }
    const int p = topPosition_ + r;
    if (p > LastGridPosition) {
        return;
    }
    std::string& text = view_.rows[r].bpmText;
    if (text.empty()) {
        document_.bpmChange[p] = -1;
        return;
    }
    // A number that does not fit the 16-bit BPM is thrown away like a text that is no number,
    // rather than wrapping into some other BPM.
    std::optional<std::int16_t> bpm;
    if (const auto number = ParseNumber(text)) {
        bpm = RoundToInt16(*number);
    }
    if (!bpm) {
        text = BpmText(document_.bpmChange[p]);
        return;
    }
    document_.bpmChange[p] = *bpm;
}

void EditorSession::CommitEndPosition() {
    // The rounded value is what must lie in 0..1999: 1999.4 is taken, 1999.5 (2000) is not.
    std::optional<std::int16_t> end;
    if (const auto number = ParseNumber(view_.endText)) {
        end = RoundToInt16(*number);
    }
    if (end && *end >= 0 && *end <= LastGridPosition) {
        document_.endPosition = *end;
        return;
    }
    view_.endText = Decimal(document_.endPosition);
}

void EditorSession::CommitProperty(PropertyBox box) {
    HeaderText(document_.header, box) = view_.property(box);
}

void EditorSession::SetLevel(int value) {
    if (value < 1 || value > 10) {
        return;
    }
    document_.header.level = static_cast<std::int16_t>(value);
    view_.levelValue = value;
    view_.levelText = Decimal(value);
}

void EditorSession::CheckRow(int r) {
    if (r >= 0 && r < GridRows) {
        view_.checkedRow = r;
    }
}

int EditorSession::SelectedRow() const {
    return view_.checkedRow.value_or(0);
}

void EditorSession::InsertRow() {
    const int p = topPosition_ + SelectedRow();
    for (int q = LastGridPosition; q >= p; --q) {
        document_.lanes[q + 1] = document_.lanes[q];
        document_.bpmChange[q + 1] = document_.bpmChange[q];
    }
    // The BPM change at p stays: it now stands at both p and p + 1. A hidden row beyond the
    // last slot has no slot of its own; it acts on the last slot.
    document_.lanes[std::min(p, stage::MaxPosition)] = stage::NoNote;
    RefreshGrid(topPosition_);
}

void EditorSession::DeleteRow() {
    const int p = topPosition_ + SelectedRow();
    for (int q = p; q <= LastGridPosition; ++q) {
        document_.lanes[q] = document_.lanes[q + 1];
        document_.bpmChange[q] = document_.bpmChange[q + 1];
    }
    document_.lanes[stage::MaxPosition] = stage::NoNote;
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

void EditorSession::MoveFocus(std::optional<TextBox> to) {
    if (to == focusedBox_) {
        return;
    }
    TakeInTypedText();
    focusedBox_ = to;
}

void EditorSession::TakeInTypedText() {
    if (focusedBox_) {
        CommitBox(*focusedBox_);
    }
}

void EditorSession::CommitBox(TextBox box) {
    if (const BpmBox* bpm = std::get_if<BpmBox>(&box)) {
        CommitBpmCell(bpm->row);
    } else if (std::holds_alternative<EndBox>(box)) {
        CommitEndPosition();
    } else {
        CommitProperty(std::get<PropertyBox>(box));
    }
}

AfterCommand EditorSession::RunCommand(EditorCommand command) {
    TakeInTypedText();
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
    const Message question{"新規作成します。よろしいですか？", AppTitle, MessageIcon::Question,
                           MessageButtons::YesNo};
    if (host_.ShowMessage(question) == MessageAnswer::Yes) {
        ResetDocument();
    }
}

bool EditorSession::ExitCommand() {
    const Message question{"終了しますか？", AppTitle, MessageIcon::Question,
                           MessageButtons::YesNo};
    return host_.ShowMessage(question) == MessageAnswer::Yes;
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
    // A folder of that name opens for reading here too, but is no game.
    std::error_code error;
    std::ifstream game(GamePath(), std::ios::binary);
    view_.launchEnabled = game.is_open() && std::filesystem::is_regular_file(GamePath(), error);
}

void EditorSession::StartGame() {
    const std::string path = GamePath();
    if (!host_.StartProgram(path)) {
        ShowWarning(std::string(GameExecutableName) + " を起動できませんでした。", AppTitle);
    }
}

std::string FileNamePart(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace qxe
