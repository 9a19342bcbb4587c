/*
 * Finds and loads the dialogs module. ExecutableFolder reads the running program's path from
 * /proc/self/exe. LoadDialogsBesideProgram turns that folder into the module folder with
 * stage::ModuleFolder. LoadDialogsModule then hands the file, entry name, version and the two
 * refusal messages to stage::LoadModule.
 */
#include "game/platform/real/dialogs_loader.h"

#include <filesystem>
#include <system_error>
#include <type_traits>

#include "game/platform/real/dialogs_module.h"
#include "stage/install_places.h"
#include "stage/program_module.h"

std::optional<std::string> ExecutableFolder() {
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        return std::nullopt;
    }
    std::string folder = exe.parent_path().string();
    // A parent of "/" already ends in '/', and any other parent gets one, so a file name can be
    // joined directly: "/usr/bin/game" gives "/usr/bin/".
    if (folder.empty() || folder.back() != '/') {
        folder += '/';
    }
    return folder;
}

stage::Result<std::unique_ptr<DesktopDialogs>, std::string> LoadDialogsModule(
    const std::string& folder) {
    // The build fails if the entry's type in dialogs_module.h stops matching what LoadModule is
    // asked to call.
    static_assert(std::is_same_v<DialogsModuleOpen, DesktopDialogs* (*)(int)>);
    return stage::LoadModule<DesktopDialogs>(folder + DialogsModuleFile, DialogsModuleEntry,
                                             DialogsModuleVersion, "not the game's dialogs",
                                             "dialogs of another build of the game");
}

stage::Result<std::unique_ptr<DesktopDialogs>, std::string> LoadDialogsBesideProgram() {
    const std::optional<std::string> folder = ExecutableFolder();
    if (!folder) {
        return stage::Fail(std::string("the program's folder is unknown, and with it its ") +
                           DialogsModuleFile);
    }
    return LoadDialogsModule(stage::ModuleFolder(*folder, DialogsModuleFile));
}
