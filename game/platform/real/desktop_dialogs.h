// The game's dialogs (its message boxes and the stage folder dialog) as the real platform asks
// for them, without a word of Qt: Qt is large to load and no dialog is needed to show the game
// window, so the dialogs live in a module of their own beside the executable that the platform
// loads when the first one opens (dialogs_loader.h). Tests link the Qt side in instead.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "game/platform/dialogs.h"

// The game window the dialogs belong to: they open centred over its drawing area.
struct DialogOwnerWindow {
    // The window as X11 knows it; 0 where Qt cannot reach it (another window system).
    std::uintptr_t x11Window = 0;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// Handles the game window's events while a dialog runs over it, so that it keeps repainting;
// true once the player asked to close it, and then the dialogs close.
using KeepWindowAlive = std::function<bool()>;

class DesktopDialogs {
  public:
    virtual ~DesktopDialogs() = default;
    // A message box, modal over the owner; a box closed without a button answers SafestAnswer.
    virtual MessageAnswer ShowMessage(const std::string& text, const std::string& caption,
                                      MessageIcon icon, MessageButtons buttons,
                                      const DialogOwnerWindow& owner,
                                      const KeepWindowAlive& keepAlive) = 0;
    // The stage folder dialog, modal over the owner: the chosen folder (ending in "/") or
    // nothing on cancel.
    virtual std::optional<std::string> ChooseStageFolder(const std::string& currentFolder,
                                                         const DialogOwnerWindow& owner,
                                                         const KeepWindowAlive& keepAlive) = 0;
    // The message of a start that failed before or without a game window.
    virtual void ShowFailedStart(const std::string& caption, const std::string& why) = 0;
};

// What a box means when it is closed without a button, or cannot be shown at all: the answer
// that does the least.
inline MessageAnswer SafestAnswer(MessageButtons buttons) {
    switch (buttons) {
        case MessageButtons::Ok:
            return MessageAnswer::Ok;
        case MessageButtons::YesNo:
            return MessageAnswer::No;
        case MessageButtons::OkCancel:
        case MessageButtons::YesNoCancel:
            break;
    }
    return MessageAnswer::Cancel;
}
