// The editor's desktop services over Qt: file dialogs, message boxes, the beep, starting the
// game. main makes one and hands it to EditorWindow; tests hand the window a scripted host.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "editor/editor_host.h"

class QWidget;

namespace qxe {

class DesktopHost : public EditorHost {
  public:
    // The window the dialogs and message boxes belong to, and whose life the watch over a
    // started program follows: main sets it once the window is made, before the window starts.
    void SetOwner(QWidget* owner) { owner_ = owner; }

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
    QWidget* owner_ = nullptr;
};

// A message box's text as shown: CR LF line ends become plain line ends.
std::string DisplayText(const std::string& text);

}  // namespace qxe
