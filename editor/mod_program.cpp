/*
 * Keeps the editor's document, the grid's top position and the FormView the form copies from, and
 * carries out each control's operation on them. Edits of notes, rows and level write the document
 * and the view; RefreshGrid redraws the GridRows visible rows from the document at a top position.
 * Typed texts wait in the view until TakeInTypedText commits the focused box, which MoveFocus,
 * Scroll and RunCommand do before they act. Questions, warnings and starting the game go through
 * the host.
 */
#include "editor/mod_program.h"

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

// Pads to at least four digits, so position 7 shows as "0007"; the 16-byte buffer holds any int.
std::string FourDigits(int position) {
    char text[16] = {};
    std::snprintf(text, sizeof text, "%04d", position);
    return text;
}

// Zero or less, such as the -1 an emptied BPM box stores, shows as an empty box.
std::string BpmText(std::int16_t bpm) {
    return bpm > 0 ? Decimal(bpm) : std::string();
}

}  // namespace

ModProgram::ModProgram(EditorHost& host, ProgramPlace place, stage::RandomByteSource random)
    : host_(host), place_(std::move(place)), random_(std::move(random)) {}

void ModProgram::StartUp() {
    ResetDocument();
    CheckGameExecutable();
}

// The document is replaced before ShowProperties and RefreshGrid read it; the checked row and the
// focused box are left as they are.
void ModProgram::ResetDocument() {
    document_ = EditorDocument{};
    view_.caption = std::string(CaptionPrefix) + "NewData";
    ShowProperties();
    topPosition_ = 0;
    RefreshGrid(0);
    view_.scrollValue = 0;
}

void ModProgram::RefreshGrid(int top) {
    for (int r = 0; r < GridRows; ++r) {
        GridRowView& row = view_.rows[r];
        const int p = top + r;
        // Rows past the last grid position are hidden, not drawn: with top at LastGridPosition - 4
        // only the first five rows show. A hidden row keeps its old texts.
        if (p > LastGridPosition) {
            row.visible = false;
            continue;
        }
        row.visible = true;
        row.caption = FourDigits(p);
        row.cells.fill(std::string());
        // A lane outside 0..Lanes-1 means no note and leaves the row's cells empty.
        const int lane = document_.noteLane[p];
        if (lane >= 0 && lane < Lanes) {
            row.cells[lane] = NoteMark;
        }
        row.bpmText = BpmText(document_.bpmChange[p]);
    }
}

void ModProgram::ShowProperties() {
    view_.property(PropertyBox::Stage) = document_.stageName;
    view_.property(PropertyBox::SubTitle) = document_.subTitle;
    view_.property(PropertyBox::Genre) = document_.genre;
    view_.property(PropertyBox::Artist) = document_.artist;
    view_.property(PropertyBox::Music) = document_.musicFile;
    view_.property(PropertyBox::Bg) = document_.bgFile;
    view_.property(PropertyBox::ObjPic) = document_.objFile;
    view_.property(PropertyBox::TitleBpm) = document_.titleBpm;
    view_.levelValue = document_.level;
    view_.levelText = Decimal(document_.level);
    view_.endText = Decimal(document_.endPosition);
}

void ModProgram::Scroll(int value) {
    if (value < 0 || value > LastGridPosition) {
        return;
    }
    // Committed before topPosition_ changes, because CommitBpmCell finds a row's position from
    // topPosition_; afterwards a typed BPM would land on a position of the new page.
    TakeInTypedText();
    view_.scrollValue = value;
    topPosition_ = value;
    RefreshGrid(topPosition_);
}

void ModProgram::ToggleCell(int k) {
    if (k < 0 || k >= GridCells) {
        return;
    }
    // k counts cells row by row: k = 12 is row 2, lane 2, position topPosition_ + 2.
    const int r = k / Lanes;
    const int lane = k % Lanes;
    const int p = topPosition_ + r;
    if (p > LastGridPosition) {
        return;  // a hidden cell cannot be clicked
    }
    GridRowView& row = view_.rows[r];
    // The cell's mark mirrors noteLane after every refresh, so it decides.
    if (!row.cells[lane].empty()) {
        row.cells[lane].clear();
        document_.noteLane[p] = NoNote;
        return;
    }
    // One note per position: marking a lane clears any other mark of the row, and noteLane holds
    // the single lane.
    row.cells.fill(std::string());
    row.cells[lane] = NoteMark;
    document_.noteLane[p] = static_cast<std::int16_t>(lane);
}

void ModProgram::CommitBpmCell(int r) {
    if (r < 0 || r >= GridRows) {
        return;
    }
    const int p = topPosition_ + r;
    if (p > LastGridPosition) {
        return;
    }
    std::string& text = view_.rows[r].bpmText;
    // Emptying the box removes the BPM change, stored as -1.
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

void ModProgram::CommitEndPosition() {
    // The rounded value is what must lie in 0..1999: 1999.4 is taken, 1999.5 (2000) is not.
    std::optional<std::int16_t> end;
    if (const auto number = ParseNumber(view_.endText)) {
        end = RoundToInt16(*number);
    }
    if (end && *end >= 0 && *end <= LastGridPosition) {
        document_.endPosition = *end;
        return;
    }
    // Any rejected text is replaced by the end position already stored.
    view_.endText = Decimal(document_.endPosition);
}

// Texts are taken as typed, with no check; the level and the end position have their own commits.
void ModProgram::CommitProperty(PropertyBox box) {
    const std::string& text = view_.property(box);
    switch (box) {
        case PropertyBox::Stage:
            document_.stageName = text;
            break;
        case PropertyBox::SubTitle:
            document_.subTitle = text;
            break;
        case PropertyBox::Genre:
            document_.genre = text;
            break;
        case PropertyBox::Artist:
            document_.artist = text;
            break;
        case PropertyBox::Music:
            document_.musicFile = text;
            break;
        case PropertyBox::TitleBpm:
            document_.titleBpm = text;
            break;
        case PropertyBox::Bg:
            document_.bgFile = text;
            break;
        case PropertyBox::ObjPic:
            document_.objFile = text;
            break;
    }
}

void ModProgram::SetLevel(int value) {
    // A value outside 1..10 is ignored, leaving document and view as they were.
    if (value < 1 || value > 10) {
        return;
    }
    document_.level = static_cast<std::int16_t>(value);
    view_.levelValue = value;
    view_.levelText = Decimal(value);
}

void ModProgram::CheckRow(int r) {
    if (r >= 0 && r < GridRows) {
        view_.checkedRow = r;
    }
}

// With no row button on, row operations act on the top row.
int ModProgram::SelectedRow() const {
    return view_.checkedRow.value_or(0);
}

void ModProgram::InsertRow() {
    const int p = topPosition_ + SelectedRow();
    // A hidden row beyond slot 2000 has no slot of its own; it acts on slot 2000.
    for (int q = LastGridPosition; q >= p; --q) {
        document_.noteLane[q + 1] = document_.noteLane[q];
        document_.bpmChange[q + 1] = document_.bpmChange[q];
    }
    // The BPM change at p stays: it now stands at both p and p + 1.
    if (p <= OverflowSlot) {
        document_.noteLane[p] = NoNote;
    } else {
        document_.noteLane[OverflowSlot] = NoNote;
    }
    RefreshGrid(topPosition_);
}

void ModProgram::DeleteRow() {
    const int p = topPosition_ + SelectedRow();
    // Each position takes the next one's content, reading up to LastGridPosition + 1; that slot's
    // note is cleared afterwards but its BPM stays, so it also stands at the last position.
    for (int q = p; q <= LastGridPosition; ++q) {
        document_.noteLane[q] = document_.noteLane[q + 1];
        document_.bpmChange[q] = document_.bpmChange[q + 1];
    }
    document_.noteLane[OverflowSlot] = NoNote;
    RefreshGrid(topPosition_);
}

void ModProgram::TypeBpmText(int r, std::string text) {
    if (r >= 0 && r < GridRows) {
        view_.rows[r].bpmText = std::move(text);
    }
}

void ModProgram::TypeEndText(std::string text) {
    view_.endText = std::move(text);
}

void ModProgram::TypePropertyText(PropertyBox box, std::string text) {
    view_.property(box) = std::move(text);
}

void ModProgram::MoveFocus(std::optional<TextBox> to) {
    // Moving to the same box, or from none to none, does nothing; otherwise the box being left is
    // committed, so leaving a box is what takes its text in.
    if (to == focusedBox_) {
        return;
    }
    TakeInTypedText();
    focusedBox_ = to;
}

void ModProgram::TakeInTypedText() {
    if (focusedBox_) {
        CommitBox(*focusedBox_);
    }
}

void ModProgram::CommitBox(TextBox box) {
    if (const BpmBox* bpm = std::get_if<BpmBox>(&box)) {
        CommitBpmCell(bpm->row);
    } else if (std::holds_alternative<EndBox>(box)) {
        CommitEndPosition();
    } else {
        CommitProperty(std::get<PropertyBox>(box));
    }
}

AfterCommand ModProgram::RunCommand(Command command) {
    // Every command first takes in the focused box's text, so that Save or InsertRow sees what was
    // typed; the focus itself stays.
    TakeInTypedText();
    switch (command) {
        case Command::New:
            NewCommand();
            break;
        case Command::Load:
            LoadStage();
            break;
        case Command::Save:
            SaveStage(SaveMode::Plain);
            break;
        case Command::InsertRow:
            InsertRow();
            break;
        case Command::DeleteRow:
            DeleteRow();
            break;
        case Command::Exit:
            // Only Exit can close the window, and only when answered Yes.
            return ExitCommand() ? AfterCommand::Close : AfterCommand::Stay;
        case Command::StartGame:
            StartGame();
            break;
        case Command::SaveScrambled:
            SaveStage(SaveMode::Scrambled);
            break;
        case Command::MeasureDensity:
            MeasureDensity();
            break;
        case Command::BrowseMusic:
            BrowseMedia(MediaKind::Music);
            break;
        case Command::BrowseBackground:
            BrowseMedia(MediaKind::Background);
            break;
        case Command::BrowseObjectPicture:
            BrowseMedia(MediaKind::ObjectPicture);
            break;
    }
    return AfterCommand::Stay;
}

void ModProgram::NewCommand() {
    const Message question{"新規作成します。よろしいですか？", AppTitle, MessageIcon::Question,
                           MessageButtons::YesNo};
    if (host_.ShowMessage(question) == MessageAnswer::Yes) {
        ResetDocument();
    }
}

bool ModProgram::ExitCommand() {
    const Message question{"終了しますか？", AppTitle, MessageIcon::Question,
                           MessageButtons::YesNo};
    return host_.ShowMessage(question) == MessageAnswer::Yes;
}

void ModProgram::ShowWarning(const std::string& text, const char* caption) {
    host_.ShowMessage(Message{text, caption, MessageIcon::Warning, MessageButtons::Ok});
}

std::string ModProgram::GamePath() const {
    std::string folder = place_.programFolder;
    if (folder.empty() || folder.back() != '/') {
        folder += '/';
    }
    return folder + GameExecutableName;
}

void ModProgram::CheckGameExecutable() {
    // A folder of that name opens for reading here too, but is no game.
    std::error_code error;
    std::ifstream game(GamePath(), std::ios::binary);
    // Both tests must pass: the file opens for reading and is a regular file; a failed status
    // check sets error and counts as not regular.
    view_.launchEnabled = game.is_open() && std::filesystem::is_regular_file(GamePath(), error);
}

void ModProgram::StartGame() {
    const std::string path = GamePath();
    // A false answer from the host is reported as a warning naming the game.
    if (!host_.StartProgram(path)) {
        ShowWarning(std::string(GameExecutableName) + " を起動できませんでした。", AppTitle);
    }
}

std::string FileNamePart(const std::string& path) {
    // Without a slash the whole path is returned; "/a/b.mid" gives "b.mid" and a path ending in
    // "/" gives an empty name.
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace qxe
