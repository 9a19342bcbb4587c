// The game's modal dialogs over its window: message boxes and the stage folder dialog.
#pragma once

#include <optional>
#include <string>

enum class MessageIcon { None, Warning, Information, Question, Critical };
enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MessageAnswer { Ok, Cancel, Yes, No };

class Dialogs {
  public:
    virtual ~Dialogs() = default;

    // Modal over the game window. Throws WindowClosed (input.h) if the window is closed
    // meanwhile.
    virtual MessageAnswer ShowMessageBox(const std::string& text, const std::string& caption,
                                         MessageIcon icon, MessageButtons buttons) = 0;
    // The stage folder dialog, modal; the chosen folder (ending in "/") or nothing on cancel.
    // Throws WindowClosed as ShowMessageBox does.
    virtual std::optional<std::string> ChooseStageFolder(const std::string& currentFolder) = 0;
};
