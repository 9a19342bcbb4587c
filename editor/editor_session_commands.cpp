// The command buttons of EditorSession: the dispatch of every button, New, Exit and starting the
// game.
#include "editor/editor_session.h"
#include "editor/game_program.h"
#include "stage/file_io.h"

namespace qxe {

AfterCommand EditorSession::RunCommand(EditorCommand command) {
    // A command may change much at once (a load, New, a row): the copy follows it at once, not
    // a second later.
    copyDueAtOnce_ = true;
    // The copy is marked due at once before the typed text is taken in, so even a refused BPM text
    // leaves it due. The refusal ends the command with Stay, and the focus stays in the box that
    // holds the bad text.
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
            // Exit is the only command that can close the window, and it does so only when
            // ExitCommand agrees.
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
    // Kept means the author cancelled the question about unsaved work. After Saved or Discarded
    // the work is already settled, so the plain yes/no question is asked only when there was
    // nothing unsaved.
    if (work == UnsavedWork::Kept) {
        return;
    }
    const Message question{"新規作成します。よろしいですか？", AppTitle, MessageIcon::Question,
                           MessageButtons::YesNo};
    if (work == UnsavedWork::None && host_.ShowMessage(question) != MessageAnswer::Yes) {
        return;
    }
    // The reset runs as a File step so it can move the document off its file. MarkSaved then makes
    // the fresh document the saved state, so it starts with no unsaved changes.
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
    // Only discarded work loses its recovery copy here. Setting ending_ settles the work for the
    // editor's end.
    if (work == UnsavedWork::Discarded) {
        RemoveRecoveryCopy();
    }
    ending_ = true;
    return true;
}

stage::Result<std::string, std::string> EditorSession::FindGame() const {
    return FindGameProgram(place_.programFolder, place_.gameFolders, GameExecutableName);
}

std::string EditorSession::GamePath() const {
    const auto game = FindGame();
    if (game) {
        return game.value();
    }
    // This is the fallback when no game was found: the folder gains a missing "/", so "/opt/qxe"
    // gives "/opt/qxe/tovar_orb" and an empty folder gives "/tovar_orb".
    std::string folder = place_.programFolder;
    if (folder.empty() || folder.back() != '/') {
        folder += '/';
    }
    return folder + GameExecutableName;
}

std::string EditorSession::GameStartFailure() const {
    std::string text = std::string(GameExecutableName) + " を起動できませんでした。";
    // The search's reason goes on a second CR LF line only when no game is found. A game that was
    // found but did not start gets the first line alone.
    if (const auto game = FindGame(); !game) {
        text += "\r\n" + game.error();
    }
    return text;
}

void EditorSession::CheckGameExecutable() {
    const auto game = FindGame();
    // The reason stays empty while the launch is enabled.
    view_.launchEnabled = game.ok();
    view_.launchReason = game.ok() ? std::string() : game.error();
}

void EditorSession::StartGame() {
    // With no game found, the fallback path is tried, and its failure brings the warning with the
    // search's reason.
    if (!host_.StartProgram(GamePath())) {
        ShowWarning(GameStartFailure(), AppTitle);
    }
}

}  // namespace qxe
