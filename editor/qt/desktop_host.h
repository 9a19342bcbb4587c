// The editor's desktop services over Qt: file dialogs, message boxes, the beep, starting the
// game. Form1 owns one; tests turn on its seam so that nothing modal is ever shown.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "editor/editor_host.h"

class QWidget;

enum class FileDialogKind { Open, Save };

struct FileDialogCall {
    FileDialogKind kind = FileDialogKind::Open;
    std::string filter;
    std::string initialFolder;
};

// Answers in place of the dialogs, and a record of what would have been shown.
struct DialogSeam {
    std::deque<std::string> nextFiles;  // an empty text answers like Cancel
    std::deque<MessageAnswer> nextAnswers;
    std::vector<FileDialogCall> fileDialogs;
    std::vector<Message> messages;
    std::vector<std::string> startedPrograms;
    int beeps = 0;
    bool startSucceeds = true;

    void AnswerNextFile(std::string path) { nextFiles.push_back(std::move(path)); }
    void AnswerNextMessage(MessageAnswer answer) { nextAnswers.push_back(answer); }
};

class DesktopHost : public EditorHost {
  public:
    explicit DesktopHost(QWidget* owner) : owner_(owner) {}

    // From now on answer from the seam. With no answer queued, file dialogs answer Cancel and
    // questions No.
    DialogSeam& UseSeam() {
        if (!seam_) {
            seam_.emplace();
        }
        return *seam_;
    }

    std::string OpenFileDialog(const std::string& filter,
                               const std::string& initialFolder) override;
    std::string SaveFileDialog(const std::string& filter,
                               const std::string& initialFolder) override;
    MessageAnswer ShowMessage(const Message& message) override;
    void Beep() override;
    bool StartProgram(const std::string& path) override;

  private:
    std::string ScriptedFile(FileDialogKind kind, const std::string& filter,
                             const std::string& initialFolder);

    QWidget* owner_ = nullptr;
    std::optional<DialogSeam> seam_;
};

// A message box's text as shown: CR LF line ends become plain line ends.
std::string DisplayText(const std::string& text);
