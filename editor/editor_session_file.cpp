// Save, load and the media buttons of EditorSession.
#include <array>
#include <cerrno>
#include <filesystem>
#include <system_error>

#include "editor/editor_session.h"
#include "editor/number_text.h"
#include "stage/cp932.h"
#include "stage/field_check.h"
#include "stage/file_io.h"
#include "stage/stage_file.h"
#include "stage/stage_line.h"
#include "stage/stage_text.h"

namespace qxe {

namespace {

constexpr const char* PlainFilter = "Tovarinthｽﾃｰｼﾞﾃﾞｰﾀ(*.sdt)|*.sdt";
constexpr const char* ScrambledFilter = "Tovarinthｽﾃｰｼﾞﾃﾞｰﾀ(*.sdx)|*.sdx";
constexpr const char* MusicFilter = "MIDIﾌｧｲﾙ(*.mid)|*.mid|MP3形式ﾌｧｲﾙ(*.mp3)|*.mp3";
constexpr const char* PictureFilter = "画像ﾌｧｲﾙ(*.bmp,*.gif,*.jpg,*.png)|*.bmp;*.gif;*.jpg;*.png";
constexpr const char* NotAStageMessage = "このファイルはTovarinth用のデータではありません。";
constexpr const char* NoFirstBpmMessage = "位置0000のBPMを設定してください。";

// The process's current folder, ending with "/"; empty when it has gone.
std::string CurrentFolder() {
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::current_path(error);
    if (error) {
        return std::string();
    }
    std::string text = folder.string();
    if (text.empty() || text.back() != '/') {
        text += '/';
    }
    return text;
}

// The first required field that is empty, as the message that names it.
const char* MissingFieldMessage(const EditorDocument& document) {
    if (document.bpmChange[0] <= 0) {
        return NoFirstBpmMessage;
    }
    if (document.header.stageName.empty()) {
        return "ｽﾃｰｼﾞ名を設定してください。";
    }
    if (document.header.genre.empty()) {
        return "ｼﾞｬﾝﾙを設定してください。";
    }
    if (document.header.artist.empty()) {
        return "製作者名を設定してください。";
    }
    if (document.header.musicFile.empty()) {
        return "音楽ファイル（MIDIorMP3）を設定してください。";
    }
    return nullptr;
}

// The order in which the save checks the texts: the order of the fields in the line.
constexpr PropertyBox LineOrder[] = {
    PropertyBox::Stage, PropertyBox::SubTitle,   PropertyBox::Genre,         PropertyBox::Artist,
    PropertyBox::Music, PropertyBox::Background, PropertyBox::ObjectPicture, PropertyBox::TitleBpm,
};

// A text the line cannot carry would read back shifted, cut or changed; the message names the
// field by its label on the window.
std::string UnwritableFieldMessage(const stage::StageHeader& header) {
    for (const PropertyBox box : LineOrder) {
        const std::string label = PropertyLabel(box);
        switch (stage::CheckFieldText(HeaderText(header, box))) {
            case stage::FieldTextProblem::None:
                break;
            case stage::FieldTextProblem::Comma:
                return label + "にカンマ（,）は使えません。";
            case stage::FieldTextProblem::LineBreak:
                return label + "に改行は使えません。";
            case stage::FieldTextProblem::LeadingQuote:
                return label + "の先頭にダブルクォート（\"）は使えません。";
            case stage::FieldTextProblem::LeadingBlank:
                return label + "の先頭に空白は使えません。";
            case stage::FieldTextProblem::NotInCp932:
                return label + "にShift_JISで保存できない文字があります。";
        }
    }
    return std::string();
}

// The positions after the end position that hold what `holds` says, as the save's question lists
// them: four digits each, the first few only.
template <typename Holds>
std::string PositionsBeyondEnd(const EditorDocument& document, Holds holds) {
    constexpr int Listed = 6;
    std::string list;
    int count = 0;
    for (int p = document.endPosition + 1; p <= stage::MaxPosition; ++p) {
        if (!holds(p)) {
            continue;
        }
        if (count < Listed) {
            list += (count == 0 ? "位置" : ", ") + PositionText(p);
        }
        ++count;
    }
    if (count > Listed) {
        list += " ほか" + std::to_string(count - Listed) + "か所";
    }
    return list;
}

// The notes and BPM changes that the save leaves out, since they stand after the end position,
// as a question that names each; empty when there are none.
std::string BeyondEndQuestion(const EditorDocument& document) {
    const std::string notes =
        PositionsBeyondEnd(document, [&](int p) { return document.lanes[p] != stage::NoNote; });
    const std::string bpms =
        PositionsBeyondEnd(document, [&](int p) { return document.bpmChange[p] > 0; });
    if (notes.empty() && bpms.empty()) {
        return std::string();
    }
    std::string text = "終了位置" + PositionText(document.endPosition) +
                       "より後ろの次のデータは保存されません。\r\n";
    if (!notes.empty()) {
        text += "ノート: " + notes + "\r\n";
    }
    if (!bpms.empty()) {
        text += "BPM: " + bpms + "\r\n";
    }
    return text + "このまま保存しますか？";
}

stage::StageLineDocument LineDocumentOf(const EditorDocument& document) {
    stage::StageLineDocument line;
    line.header = document.header;
    line.endPosition = document.endPosition;
    line.bpm = document.bpmChange;
    line.lanes = document.lanes;
    return line;
}

// The loaded text as a document; nothing when the editor cannot hold it (a level its bar cannot
// show, or a chart without a single position).
std::optional<EditorDocument> DocumentOf(const stage::EditorStageText& text) {
    if (text.header.level < 1 || text.header.level > 10 || text.endPosition < 0) {
        return std::nullopt;
    }
    EditorDocument document;
    document.header = text.header;
    document.endPosition = static_cast<std::int16_t>(text.endPosition);
    document.bpmChange = text.bpm;
    document.lanes = text.lanes;
    return document;
}

PropertyBox BoxOf(MediaKind kind) {
    switch (kind) {
        case MediaKind::Music:
            return PropertyBox::Music;
        case MediaKind::Background:
            return PropertyBox::Background;
        case MediaKind::ObjectPicture:
            return PropertyBox::ObjectPicture;
    }
    return PropertyBox::Music;
}

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

stage::Result<std::string, std::string> PlayableStageBytes(EditorDocument document) {
    if (document.bpmChange[0] <= 0) {
        return stage::Fail(std::string(NoFirstBpmMessage));
    }
    if (std::string unwritable = UnwritableFieldMessage(document.header); !unwritable.empty()) {
        return stage::Fail(std::move(unwritable));
    }
    if (document.header.titleBpm.empty()) {
        document.header.titleBpm = std::to_string(document.bpmChange[0]);
    }
    auto bytes = stage::EncodeCp932(stage::BuildStageLine(LineDocumentOf(document)));
    if (!bytes) {
        return stage::Fail(std::string("Shift_JISで保存できない文字があります。"));
    }
    return *bytes + "\r\n";
}

void EditorSession::SaveStage(SaveMode mode) {
    if (const char* missing = MissingFieldMessage(document_)) {
        ShowWarning(missing, SaveCheckCaption);
        return;
    }
    if (const std::string unwritable = UnwritableFieldMessage(document_.header);
        !unwritable.empty()) {
        ShowWarning(unwritable, SaveCheckCaption);
        return;
    }
    // Notes beyond the end are never dropped unseen; Enter keeps them (and the save ends).
    if (const std::string beyond = BeyondEndQuestion(document_); !beyond.empty()) {
        const Message question{beyond, AppTitle, MessageIcon::Warning, MessageButtons::YesNo,
                               DefaultAnswer::No};
        if (host_.ShowMessage(question) != MessageAnswer::Yes) {
            return;
        }
    }
    // The default stays even when the dialog is cancelled.
    if (document_.header.titleBpm.empty()) {
        Edit(StepKind::Edit,
             [&] { document_.header.titleBpm = std::to_string(document_.bpmChange[0]); });
        view_.property(PropertyBox::TitleBpm) = document_.header.titleBpm;
    }

    const bool plain = mode == SaveMode::Plain;
    std::string path = host_.SaveFileDialog(plain ? PlainFilter : ScrambledFilter, CurrentFolder());
    if (path.empty()) {
        return;
    }
    // The extension is compared case-sensitively: "song.SDT" becomes "song.SDT.sdt".
    const std::string extension = plain ? ".sdt" : ".sdx";
    if (!EndsWith(path, extension)) {
        path += extension;
    }
    const std::string name = FileNamePart(path);
    // The dialog saw the name before the extension was added, so the question about replacing
    // a file is asked here, for the name that is written. Enter answers No: a key pressed in
    // haste must never replace a file.
    std::error_code error;
    if (std::filesystem::exists(path, error)) {
        const Message question{name + " は既に存在します。\r\n上書きしますか？", AppTitle,
                               MessageIcon::Warning, MessageButtons::YesNo, DefaultAnswer::No};
        if (host_.ShowMessage(question) != MessageAnswer::Yes) {
            return;
        }
    }

    const std::string line = stage::BuildStageLine(LineDocumentOf(document_));
    auto bytes = plain ? stage::EncodeCp932(line) : stage::ScrambleStageText(line, random_);
    const std::string failed = name + " を保存できませんでした。\r\n";
    if (!bytes) {
        ShowWarning(failed + "Shift_JISで保存できない文字があります。", AppTitle);
        return;
    }
    if (stage::WriteFileReplacing(path, *bytes + "\r\n") != stage::WriteStatus::Written) {
        const int reason = errno;
        ShowWarning(failed + stage::SystemReason(reason), AppTitle);
        return;
    }

    filePath_ = path;
    MarkSaved();
    RemoveRecoveryCopy();
    const char* done =
        plain ? "ステージデータを作成しました。" : "暗号化ステージデータを作成しました。";
    host_.ShowMessage(Message{done, AppTitle, MessageIcon::None, MessageButtons::Ok});
}

void EditorSession::LoadStage() {
    if (AskAboutUnsavedWork() == UnsavedWork::Kept) {
        return;
    }
    const std::string path = host_.OpenFileDialog(PlainFilter, CurrentFolder());
    if (path.empty()) {
        return;
    }
    ReadStageFile(path);
}

void EditorSession::OpenStageFile(const std::string& path) {
    if (AskAboutUnsavedWork() == UnsavedWork::Kept) {
        return;
    }
    ReadStageFile(path);
}

void EditorSession::ReadStageFile(const std::string& path) {
    // The music playing is the old stage's.
    StopPlayback();
    const std::string name = FileNamePart(path);
    const auto bytes = stage::ReadWholeFile(path, stage::StageFileMaxBytes);
    if (!bytes) {
        // A file far larger than any stage is refused before it is read, as no stage.
        ShowWarning(bytes.error() == stage::ReadFailure::TooLarge ? NotAStageMessage
                                                                  : name + " を開けませんでした。",
                    AppTitle);
        return;
    }
    // Read into a new document and replace the one under edit only when the whole file was
    // good, so a bad file leaves the document, the grid, the boxes and the caption as they were.
    const auto text = stage::DecodeStageFileBytes(*bytes, stage::StageFileForm::Plain);
    if (!text) {
        ShowWarning(NotAStageMessage, AppTitle);
        return;
    }
    const auto read = stage::ReadStageTextForEditor(*text);
    std::optional<EditorDocument> loaded;
    if (read) {
        loaded = DocumentOf(*read);
    }
    if (!loaded) {
        ShowWarning(NotAStageMessage, AppTitle);
        return;
    }
    Edit(StepKind::File, [&] {
        document_ = std::move(*loaded);
        filePath_ = path;
    });
    MarkSaved();
    RemoveRecoveryCopy();
    topPosition_ = 0;
    cursor_ = GridCursor{};
    chosenPosition_.reset();
    selection_.reset();
    RefreshGrid(0);
    ShowProperties();
    view_.scrollValue = 0;
}

void EditorSession::BrowseMedia(MediaKind which) {
    const char* filter = which == MediaKind::Music ? MusicFilter : PictureFilter;
    const std::string path = host_.OpenFileDialog(filter, place_.programFolder);
    if (path.empty()) {
        return;
    }
    // Only the bare name is kept: the game looks for the file beside the stage file.
    const std::string name = FileNamePart(path);
    const PropertyBox box = BoxOf(which);
    Edit(StepKind::Edit, [&] { HeaderText(document_.header, box) = name; });
    view_.property(box) = name;
}

}  // namespace qxe
