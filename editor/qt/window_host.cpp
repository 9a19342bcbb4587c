/*
 * Wraps another EditorHost. File dialogs and messages first run the before-modal hook, and plain
 * OK-only warnings are queued while holding. Other calls go straight through.
 */
#include "editor/qt/window_host.h"

namespace qxe {

void WindowHost::BeforeModal() const {
    if (beforeModal_) {
        beforeModal_();
    }
}

std::string WindowHost::OpenFileDialog(const std::string& filter,
                                       const std::string& initialFolder) {
    BeforeModal();
    return host_.OpenFileDialog(filter, initialFolder);
}

std::string WindowHost::SaveFileDialog(const std::string& filter,
                                       const std::string& initialFolder) {
    BeforeModal();
    return host_.SaveFileDialog(filter, initialFolder);
}

MessageAnswer WindowHost::ShowMessage(const Message& message) {
    BeforeModal();
    // Only a plain warning can wait: a question's answer decides what happens next.
    if (warnings_ == Warnings::Hold && message.buttons == MessageButtons::Ok) {
        held_.push_back(message);
        return MessageAnswer::Ok;
    }
    return host_.ShowMessage(message);
}

void WindowHost::ShowHeldWarnings() {
    // Switched back first so that each queued warning passes through ShowMessage and opens instead
    // of being queued again; the swap empties held_ before any box opens.
    warnings_ = Warnings::ShowAtOnce;
    std::vector<Message> held;
    held.swap(held_);
    for (const Message& message : held) {
        ShowMessage(message);
    }
}

}  // namespace qxe
