// Unsaved work in EditorSession: whether there is any, the question before it would be replaced
// or left, and the close box.
#include "editor/editor_session.h"

namespace qxe {

namespace {

constexpr const char* UnsavedQuestion = "保存されていない変更があります。\r\n保存しますか？";

}  // namespace

void EditorSession::MarkSaved() {
    savedDocument_ = document_;
    savedPath_ = filePath_;
    ShowCaption();
}

bool EditorSession::HasUnsavedChanges() const {
    return document_ != savedDocument_ || filePath_ != savedPath_;
}

EditorSession::UnsavedWork EditorSession::AskAboutUnsavedWork() {
    if (!HasUnsavedChanges()) {
        return UnsavedWork::None;
    }
    const Message question{UnsavedQuestion, AppTitle, MessageIcon::Warning,
                           MessageButtons::SaveDiscardCancel, DefaultAnswer::Cancel};
    switch (host_.ShowMessage(question)) {
        case MessageAnswer::Save:
            // In the form it was last saved in; a save that is cancelled or fails keeps the work.
            SaveStage(filePath_.ends_with(".sdx") ? SaveMode::Scrambled : SaveMode::Plain);
            return HasUnsavedChanges() ? UnsavedWork::Kept : UnsavedWork::Saved;
        case MessageAnswer::Discard:
            return UnsavedWork::Discarded;
        default:
            return UnsavedWork::Kept;
    }
}

bool EditorSession::CloseWindow() {
    if (ending_) {
        return true;
    }
    // What is being typed is part of the work, as for every command.
    TakeInTypedText();
    const UnsavedWork work = AskAboutUnsavedWork();
    if (work == UnsavedWork::Kept) {
        return false;
    }
    if (work == UnsavedWork::Discarded) {
        RemoveRecoveryCopy();
    }
    ending_ = true;
    return true;
}

}  // namespace qxe
