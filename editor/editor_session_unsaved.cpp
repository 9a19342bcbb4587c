// Unsaved work in EditorSession: the question before it would be replaced or left, the close
// box, and the recovery copy that follows every change within a second.
#include "editor/editor_session.h"

namespace qxe {

namespace {

constexpr const char* UnsavedQuestion = "保存されていない変更があります。\r\n保存しますか？";

}  // namespace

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

bool EditorSession::RecoveryCopyBehind() const {
    if (RecoveryPath().empty() || offeringRecovery_ || ending_) {
        return false;
    }
    if (!HasUnsavedChanges()) {
        return copyHolds_.has_value();
    }
    return !copyHolds_ || copyHolds_->document != document_ || copyHolds_->filePath != filePath_;
}

std::optional<std::int64_t> EditorSession::FollowRecoveryCopy(std::int64_t nowMs) {
    if (!RecoveryCopyBehind()) {
        copyDueAt_.reset();
        return std::nullopt;
    }
    if (!copyDueAt_) {
        copyDueAt_ = nowMs + RecoveryCopyDelayMs;
    }
    if (nowMs < *copyDueAt_) {
        return *copyDueAt_ - nowMs;
    }
    KeepRecoveryCopy();
    if (RecoveryCopyBehind()) {
        copyDueAt_ = nowMs + RecoveryCopyRetryMs;
        return RecoveryCopyRetryMs;
    }
    copyDueAt_.reset();
    return std::nullopt;
}

}  // namespace qxe
