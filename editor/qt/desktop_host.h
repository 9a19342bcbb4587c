// The editor's desktop services over Qt: file dialogs, message boxes, the beep, starting the
// game. EditorWindow owns one; tests turn on its seam so that nothing modal is ever shown.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "editor/editor_host.h"
#include "editor/scripted_host.h"

class QWidget;

namespace qxe {

class DesktopHost : public EditorHost {
  public:
    explicit DesktopHost(QWidget* owner) : owner_(owner) {}

    // From now on answer from the seam instead of showing anything modal.
    ScriptedHost& UseSeam() {
        if (!seam_) {
            seam_.emplace();
        }
        return *seam_;
    }

    // Called before every file dialog and message box, so that the owner shows its current
    // state behind them.
    void SetBeforeModal(std::function<void()> hook) { beforeModal_ = std::move(hook); }

    // Held, a warning (a message with only OK) waits for ShowHeldWarnings instead of opening at
    // once: the window holds them while the focus moves, since the mouse press that moved it
    // reaches its control only afterwards, and a modal box in between would leave that control
    // pressed. The seam records every message at once.
    enum class Warnings { ShowAtOnce, Hold };
    void SetWarnings(Warnings warnings) { warnings_ = warnings; }
    void ShowHeldWarnings();

    std::string OpenFileDialog(const std::string& filter,
                               const std::string& initialFolder) override;
    std::string SaveFileDialog(const std::string& filter,
                               const std::string& initialFolder) override;
    MessageAnswer ShowMessage(const Message& message) override;
    void Beep() override;
    bool StartProgram(const std::string& path) override;
    bool StartWatchedProgram(const std::string& path, const std::vector<std::string>& args,
                             std::function<void()> ended) override;

  private:
    void BeforeModal() const;
    std::string ChooseFile(FileDialogKind kind, const std::string& filter,
                           const std::string& initialFolder);

    QWidget* owner_ = nullptr;
    std::optional<ScriptedHost> seam_;
    std::function<void()> beforeModal_;
    Warnings warnings_ = Warnings::ShowAtOnce;
    std::vector<Message> held_;
};

// A message box's text as shown: CR LF line ends become plain line ends.
std::string DisplayText(const std::string& text);

}  // namespace qxe
