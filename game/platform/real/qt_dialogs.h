// The game's dialogs made with Qt: what the dialogs module holds, and what tests link in. Made
// with a QApplication of their own when the program has none, with Qt's Japanese texts.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "game/platform/real/desktop_dialogs.h"

struct DialogOwner;

// The stage folder dialog: given the current stage folder and the game window that owns it,
// the chosen folder (ending in "/") or nothing when the player cancelled.
using StageFolderDialogRunner =
    std::function<std::optional<std::string>(const std::string&, const DialogOwner&)>;

// The dialogs with the real stage folder dialog, or with another one (tests).
std::unique_ptr<DesktopDialogs> OpenQtDialogs();
std::unique_ptr<DesktopDialogs> OpenQtDialogs(StageFolderDialogRunner folderDialog);
