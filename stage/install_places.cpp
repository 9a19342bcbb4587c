// SPDX-License-Identifier: MIT
#include "stage/install_places.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

// The build system gives the install's places relative to its program folder, and that folder
// as configured (see stage/CMakeLists.txt).
#ifndef TOVAR_DATA_FROM_PROGRAMS
#define TOVAR_DATA_FROM_PROGRAMS "../share/tovar_orb"
#endif
#ifndef TOVAR_MODULES_FROM_PROGRAMS
#define TOVAR_MODULES_FROM_PROGRAMS "../lib/tovar_orb"
#endif
#ifndef TOVAR_MODULES_FROM_BIN
#define TOVAR_MODULES_FROM_BIN "../lib/tovar_orb"
#endif
#ifndef TOVAR_GAME_FROM_PROGRAMS
#define TOVAR_GAME_FROM_PROGRAMS "."
#endif
#ifndef TOVAR_INSTALLED_GAME_FOLDER
#define TOVAR_INSTALLED_GAME_FOLDER "/usr/local/bin"
#endif

namespace stage {
namespace {

// Unlike the WithSlash of file_name.h, an empty folder stays empty, so an empty program folder
// keeps the names relative.
std::string WithSlash(std::string folder) {
    if (!folder.empty() && folder.back() != '/') {
        folder += '/';
    }
    return folder;
}

// The error_code overload gives false for a missing or unreadable path instead of throwing.
bool IsFolder(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_directory(path, error);
}

bool IsFile(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

std::string ModuleFolderFrom(const std::string& programFolder, const std::string& moduleFile,
                             const char* installedFromProgram) {
    // A build tree is recognized by the module file lying directly beside the program; otherwise
    // the configured relative place is appended, e.g. "/opt/x/bin/" gives
    // "/opt/x/bin/../lib/tovar_orb/".
    if (IsFile(programFolder + moduleFile)) {
        return programFolder;
    }
    return WithSlash(programFolder + installedFromProgram);
}

}  // namespace

std::string DemoStageFolder(const std::string& programFolder) {
    const std::string beside = programFolder + "data/";
    if (IsFolder(beside)) {
        return beside;
    }
    // With the default, "/usr/bin/" yields "/usr/bin/../share/tovar_orb/data/"; the path is not
    // normalized.
    return WithSlash(programFolder + TOVAR_DATA_FROM_PROGRAMS + "/data");
}

std::string ModuleFolder(const std::string& programFolder, const std::string& moduleFile) {
    return ModuleFolderFrom(programFolder, moduleFile, TOVAR_MODULES_FROM_PROGRAMS);
}

std::string EditorModuleFolder(const std::string& programFolder, const std::string& moduleFile) {
    return ModuleFolderFrom(programFolder, moduleFile, TOVAR_MODULES_FROM_BIN);
}

std::vector<std::string> GameProgramFolders(const std::string& programFolder) {
    // The program's own folder always comes first.
    std::vector<std::string> folders{programFolder};
    for (std::string folder : {WithSlash(programFolder + TOVAR_GAME_FROM_PROGRAMS),
                               WithSlash(TOVAR_INSTALLED_GAME_FOLDER)}) {
        // With the default "." the relative game folder is the program folder again, spelled with
        // "./", so it is skipped.
        if (folder == programFolder + "./") {
            continue;
        }
        // Duplicates are found by comparing text only, so two spellings of one folder both stay in
        // the list.
        if (std::find(folders.begin(), folders.end(), folder) == folders.end()) {
            folders.push_back(std::move(folder));
        }
    }
    return folders;
}

}  // namespace stage
