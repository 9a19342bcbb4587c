// Loads the game's dialogs module (dialogs_module.h) from a folder, normally the executable's.
// The module stays loaded to the end of the program: Qt does not take being unloaded.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "game/platform/real/desktop_dialogs.h"
#include "stage/result.h"

// The folder of the running executable, ending in "/"; nothing when the system does not say.
std::optional<std::string> ExecutableFolder();

// The dialogs of the module in `folder` (ending in "/"), or why they cannot be had: no such
// file, not a module of ours, a module of another build, or Qt failing to load.
stage::Result<std::unique_ptr<DesktopDialogs>, std::string> LoadDialogsModule(
    const std::string& folder);

// The dialogs of the module beside the running executable, else in the install's module folder
// relative to it (stage::ModuleFolder); none when the system does not say where the executable
// is (never a module from wherever the program happens to run).
stage::Result<std::unique_ptr<DesktopDialogs>, std::string> LoadDialogsBesideProgram();
