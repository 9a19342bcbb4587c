// What the editor's commands need from the desktop: file dialogs, message boxes, the beep and
// starting a program. EditorSession calls it; DesktopHost implements it over Qt, and the tests
// script it.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace qxe {

enum class MessageIcon { None, Warning, Question };
// SaveDiscardCancel: the question before unsaved work would be replaced or left, with the
// buttons "保存", "保存しない" and "キャンセル".
enum class MessageButtons { Ok, YesNo, SaveDiscardCancel };
enum class MessageAnswer { Ok, Yes, No, Save, Discard, Cancel };
// The button of a question that Enter presses.
enum class DefaultAnswer { Yes, No, Cancel };

struct Message {
    std::string text;  // lines separated by CR LF
    std::string caption;
    MessageIcon icon = MessageIcon::None;
    MessageButtons buttons = MessageButtons::Ok;
    DefaultAnswer defaultAnswer = DefaultAnswer::Yes;

    bool operator==(const Message&) const = default;
};

class EditorHost {
  public:
    virtual ~EditorHost() = default;

    // `filter` holds description and pattern pairs separated by "|"; the first pair is
    // preselected. Both return the chosen full path, or an empty text when cancelled. The open
    // dialog accepts only an existing file; neither adds an extension nor asks about
    // overwriting (the caller asks about the final name).
    virtual std::string OpenFileDialog(const std::string& filter,
                                       const std::string& initialFolder) = 0;
    virtual std::string SaveFileDialog(const std::string& filter,
                                       const std::string& initialFolder) = 0;

    // A modal message box; returns the button pressed.
    virtual MessageAnswer ShowMessage(const Message& message) = 0;

    virtual void Beep() = 0;

    // Starts a program detached, without arguments, in the current folder; false when it
    // could not be started.
    virtual bool StartProgram(const std::string& path) = 0;

    // Starts a program with these arguments, each handed over as it is (no shell reads them),
    // in the current folder, and calls `ended` once, on the window's thread, after it has ended,
    // whether or not the editor still runs it. False when it could not be started (`ended` is
    // then never called).
    virtual bool StartWatchedProgram(const std::string& path, const std::vector<std::string>& args,
                                     std::function<void()> ended) = 0;
};

}  // namespace qxe
