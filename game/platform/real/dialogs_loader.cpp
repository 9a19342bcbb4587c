#include "game/platform/real/dialogs_loader.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

#include "game/platform/real/dialogs_module.h"
#include "stage/install_places.h"

namespace {

std::string LoaderError(const std::string& fallback) {
    const char* error = dlerror();
    return error != nullptr ? std::string(error) : fallback;
}

}  // namespace

std::optional<std::string> ExecutableFolder() {
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        return std::nullopt;
    }
    std::string folder = exe.parent_path().string();
    if (folder.empty() || folder.back() != '/') {
        folder += '/';
    }
    return folder;
}

stage::Result<std::unique_ptr<DesktopDialogs>, std::string> LoadDialogsModule(
    const std::string& folder) {
    // A path with a slash: dlopen looks nowhere else, whatever the environment says.
    std::string path = folder + DialogsModuleFile;
    if (path.find('/') == std::string::npos) {
        path = "./" + path;
    }
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
        return stage::Fail(LoaderError(path + ": cannot be loaded"));
    }
    auto open = reinterpret_cast<DialogsModuleOpen>(dlsym(module, DialogsModuleEntry));
    if (open == nullptr) {
        std::string why = LoaderError(path + ": not the game's dialogs");
        dlclose(module);
        return stage::Fail(why);
    }
    DesktopDialogs* dialogs = open(DialogsModuleVersion);
    if (dialogs == nullptr) {
        dlclose(module);
        return stage::Fail(path + ": dialogs of another build of the game");
    }
    return std::unique_ptr<DesktopDialogs>(dialogs);
}

stage::Result<std::unique_ptr<DesktopDialogs>, std::string> LoadDialogsBesideProgram() {
    const std::optional<std::string> folder = ExecutableFolder();
    if (!folder) {
        return stage::Fail(std::string("the program's folder is unknown, and with it its ") +
                           DialogsModuleFile);
    }
    return LoadDialogsModule(stage::ModuleFolder(*folder, DialogsModuleFile));
}
