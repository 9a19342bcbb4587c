// The host as EditorWindow hands it on to its session: around the host main gave the window, it
// shows the window's current state behind every dialog and message box, and holds warnings back
// while the focus moves.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "editor/editor_host.h"

namespace qxe {

class WindowHost : public EditorHost {
  public:
    explicit WindowHost(EditorHost& host) : host_(host) {}

    // Called before every file dialog and message box, so that the window shows its current
    // state behind them.
    void SetBeforeModal(std::function<void()> hook) { beforeModal_ = std::move(hook); }

    // Held, a warning (a message with only OK) waits for ShowHeldWarnings instead of opening at
    // once: the window holds them while the focus moves, since the mouse press that moved it
    // reaches its control only afterwards, and a modal box in between would leave that control
    // pressed.
    enum class Warnings { ShowAtOnce, Hold };
    void SetWarnings(Warnings warnings) { warnings_ = warnings; }
    void ShowHeldWarnings();

    std::string OpenFileDialog(const std::string& filter,
                               const std::string& initialFolder) override;
    std::string SaveFileDialog(const std::string& filter,
                               const std::string& initialFolder) override;
    MessageAnswer ShowMessage(const Message& message) override;
    void Beep() override { host_.Beep(); }
    bool StartProgram(const std::string& path) override { return host_.StartProgram(path); }
    bool StartWatchedProgram(const std::string& path, const std::vector<std::string>& args,
                             std::function<void()> ended) override {
        return host_.StartWatchedProgram(path, args, std::move(ended));
    }

  private:
    void BeforeModal() const;

    EditorHost& host_;
    std::function<void()> beforeModal_;
    Warnings warnings_ = Warnings::ShowAtOnce;
    std::vector<Message> held_;
};

}  // namespace qxe
