/*
 * Works out the user's base folders from a snapshot of HOME and the XDG variables. UserFolderPath
 * prefers a folder's own variable and falls back to a place under HOME. UserRuntimeFolder takes
 * XDG_RUNTIME_DIR only after checking it with stat, and otherwise falls back to the cache folder.
 * Any value not starting with "/", an empty one included, counts as unset.
 * UnsetIgnoredUserVariables applies that same test to the process environment itself.
 */
#include "stage/user_folders.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "stage/file_name.h"

namespace stage {

namespace {

bool IsAbsolute(const char* value) {
    return value != nullptr && value[0] == '/';
}

}  // namespace

UserVariables UserVariablesOfEnvironment() {
    // The pointers are the environment's own strings, null for an unset variable.
    return UserVariables{
        .home = std::getenv("HOME"),
        .configHome = std::getenv("XDG_CONFIG_HOME"),
        .dataHome = std::getenv("XDG_DATA_HOME"),
        .stateHome = std::getenv("XDG_STATE_HOME"),
        .cacheHome = std::getenv("XDG_CACHE_HOME"),
        .runtimeDir = std::getenv("XDG_RUNTIME_DIR"),
    };
}

void UnsetIgnoredUserVariables() {
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME",
                             "XDG_RUNTIME_DIR"}) {
        const char* value = std::getenv(name);
        // HOME is never removed, only these five XDG variables; an empty value is not absolute and
        // is unset.
        if (value != nullptr && !IsAbsolute(value)) {
            ::unsetenv(name);
        }
    }
}

std::optional<std::string> UserFolderPath(UserFolder folder, const UserVariables& variables) {
    const char* variable = nullptr;
    const char* underHome = "";
    switch (folder) {
        case UserFolder::Config:
            variable = variables.configHome;
            underHome = ".config/";
            break;
        case UserFolder::Data:
            variable = variables.dataHome;
            underHome = ".local/share/";
            break;
        case UserFolder::State:
            variable = variables.stateHome;
            underHome = ".local/state/";
            break;
        case UserFolder::Cache:
            variable = variables.cacheHome;
            underHome = ".cache/";
            break;
    }
    // A folder's own variable is used as the folder itself, with nothing appended; only the HOME
    // fallback adds underHome, as in HOME "/home/u" giving "/home/u/.config/".
    if (IsAbsolute(variable)) {
        return WithSlash(variable);
    }
    if (IsAbsolute(variables.home)) {
        return WithSlash(variables.home) + underHome;
    }
    return std::nullopt;
}

std::optional<std::string> UserRuntimeFolder(const UserVariables& variables) {
    if (IsAbsolute(variables.runtimeDir)) {
        struct stat info {};
        // The 0777 mask drops the sticky and other high bits, so the owner alone must hold all
        // three rights: 0750 fails and 01700 passes.
        if (::stat(variables.runtimeDir, &info) == 0 && S_ISDIR(info.st_mode) &&
            info.st_uid == ::geteuid() && (info.st_mode & 0777) == 0700) {
            return WithSlash(variables.runtimeDir);
        }
    }
    // Also the path taken when the variable is set but fails any of the checks above.
    const std::optional<std::string> cache = UserFolderPath(UserFolder::Cache, variables);
    if (!cache) {
        return std::nullopt;
    }
    return *cache + "tovarinth-runtime/";
}

}  // namespace stage
