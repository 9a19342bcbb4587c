// The recovery copy of EditorSession: when it is written and removed, and the offer to restore an
// earlier one at start-up.
#include <filesystem>
#include <utility>

#include "editor/editor_session.h"
#include "editor/recovery_copy.h"
#include "stage/own_files.h"

namespace qxe {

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
    if (copyDueAtOnce_) {
        copyDueAtOnce_ = false;
        KeepRecoveryCopy();
    }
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
