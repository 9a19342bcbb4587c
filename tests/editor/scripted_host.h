// An EditorHost that answers from queues and records what it was asked: the tests' stand-in for
// the desktop's dialogs, message boxes and started programs. The session tests and the benchmarks
// hand it to EditorSession, the window tests to EditorWindow.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "editor/editor_host.h"

namespace qxe {

enum class FileDialogKind { Open, Save };

// A program started with StartWatchedProgram; a test calls `ended` when the program would end.
struct WatchedProgram {
    std::string path;
    std::vector<std::string> args;
    std::function<void()> ended;
};

struct FileDialogCall {
    FileDialogKind kind = FileDialogKind::Open;
    std::string filter;
    std::string initialFolder;
};

class ScriptedHost : public EditorHost {
  public:
    // An empty path answers like Cancel. With nothing queued, file dialogs answer Cancel,
    // questions No and the question about unsaved work Cancel.
    void AnswerNextFile(std::string path) { nextFiles.push_back(std::move(path)); }
    void AnswerNextMessage(MessageAnswer answer) { nextAnswers.push_back(answer); }

    std::string OpenFileDialog(const std::string& filter,
                               const std::string& initialFolder) override;
    std::string SaveFileDialog(const std::string& filter,
                               const std::string& initialFolder) override;
    MessageAnswer ShowMessage(const Message& message) override;
    void Beep() override { ++beeps; }
    bool StartProgram(const std::string& path) override;
    bool StartWatchedProgram(const std::string& path, const std::vector<std::string>& args,
                             std::function<void()> ended) override;

    // Runs when a dialog or message box is asked for, before it is answered: a test looks at
    // what the user would see behind it.
    std::function<void()> whenAsked;

    std::deque<std::string> nextFiles;
    std::deque<MessageAnswer> nextAnswers;
    bool startSucceeds = true;

    std::vector<FileDialogCall> fileDialogs;
    std::vector<Message> messages;
    std::vector<std::string> startedPrograms;
    std::vector<WatchedProgram> watchedPrograms;  // the started ones only
    int beeps = 0;

  private:
    std::string NextFile(FileDialogKind kind, const std::string& filter,
                         const std::string& initialFolder);
};

}  // namespace qxe
