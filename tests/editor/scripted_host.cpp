/*
 * Answers the editor's file dialogs and message boxes from the queues a test fills, and records
 * every request first. The answers come only after whenAsked has run, so a test can inspect what
 * lies behind the dialog. Every program start is recorded. A watched program is also kept with its
 * callback, but only when startSucceeds is true.
 */
#include "tests/editor/scripted_host.h"

namespace qxe {

std::string ScriptedHost::NextFile(FileDialogKind kind, const std::string& filter,
                                   const std::string& initialFolder) {
    fileDialogs.push_back(FileDialogCall{kind, filter, initialFolder});
    // This runs after the call is recorded and before the queue is read, so whenAsked may still
    // queue the answer this very call returns.
    if (whenAsked) {
        whenAsked();
    }
    if (nextFiles.empty()) {
        return std::string();
    }
    std::string path = std::move(nextFiles.front());
    nextFiles.pop_front();
    return path;
}

std::string ScriptedHost::OpenFileDialog(const std::string& filter,
                                         const std::string& initialFolder) {
    return NextFile(FileDialogKind::Open, filter, initialFolder);
}

std::string ScriptedHost::SaveFileDialog(const std::string& filter,
                                         const std::string& initialFolder) {
    return NextFile(FileDialogKind::Save, filter, initialFolder);
}

MessageAnswer ScriptedHost::ShowMessage(const Message& message) {
    messages.push_back(message);
    if (whenAsked) {
        whenAsked();
    }
    if (nextAnswers.empty()) {
        // With nothing queued, the least harmful button is chosen. Ok answers a plain notice, No a
        // yes/no question, and Cancel the save/discard/cancel question. The return after the
        // switch covers a buttons value outside the three cases.
        switch (message.buttons) {
            case MessageButtons::Ok:
                return MessageAnswer::Ok;
            case MessageButtons::YesNo:
                return MessageAnswer::No;
            case MessageButtons::SaveDiscardCancel:
                return MessageAnswer::Cancel;
        }
        return MessageAnswer::Ok;
    }
    const MessageAnswer answer = nextAnswers.front();
    nextAnswers.pop_front();
    return answer;
}

bool ScriptedHost::StartProgram(const std::string& path) {
    startedPrograms.push_back(path);
    return startSucceeds;
}

bool ScriptedHost::StartWatchedProgram(const std::string& path,
                                       const std::vector<std::string>& args,
                                       std::function<void()> ended) {
    // Every attempt is recorded, even a failing one. Only successful starts join watchedPrograms,
    // so a test can later call their ended callbacks.
    startedPrograms.push_back(path);
    if (startSucceeds) {
        watchedPrograms.push_back(WatchedProgram{path, args, std::move(ended)});
    }
    return startSucceeds;
}

}  // namespace qxe
