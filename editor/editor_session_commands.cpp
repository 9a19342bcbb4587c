// The command buttons of EditorSession: the dispatch of every button, New, Exit and starting the
// game.
#include "editor/editor_session.h"
#include "stage/file_io.h"

namespace qxe {

AfterCommand EditorSession::RunCommand(EditorCommand command) {
    // A command may change much at once (a load, New, a row): the copy follows it at once, not
    // a second later.
    copyDueAtOnce_ = true;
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

}  // namespace qxe
