// The folders of this user where both programs keep their files: configuration (the game's
// preferences), data (the game's records), state (the editor's recovery copy and test plays)
// and the runtime folder (locks, the click track). The XDG base directory rules are read here
// and nowhere else: a folder comes from its XDG variable when that holds an absolute path, else
// from HOME when that is absolute; a relative value is invalid and ignored, as it would put the
// files wherever the program happened to be started.
#pragma once

#include <optional>
#include <string>

namespace stage {

// The variables the rules read, null when unset.
struct UserVariables {
    const char* home = nullptr;
    const char* configHome = nullptr;  // XDG_CONFIG_HOME
    const char* dataHome = nullptr;    // XDG_DATA_HOME
    const char* stateHome = nullptr;   // XDG_STATE_HOME
    const char* cacheHome = nullptr;   // XDG_CACHE_HOME
    const char* runtimeDir = nullptr;  // XDG_RUNTIME_DIR
};

// The variables of this process's environment.
UserVariables UserVariablesOfEnvironment();

// Takes the XDG variables the rules ignore (empty or relative) out of this process's
// environment, so that the libraries that read them follow the same rule (the editor's toolkit
// would make the runtime folder a relative value names, in the current folder), and so do the
// programs started from here.
void UnsetIgnoredUserVariables();

// The base folders and their places under HOME: Config ".config", Data ".local/share", State
// ".local/state", Cache ".cache".
enum class UserFolder { Config, Data, State, Cache };

// The base folder, ending in "/"; none when neither its variable nor HOME is absolute.
std::optional<std::string> UserFolderPath(UserFolder folder, const UserVariables& variables);

// The user's runtime folder, ending in "/": $XDG_RUNTIME_DIR when it is an absolute path to a
// folder owned by this user with mode 0700; else "tovarinth-runtime/" in the cache folder, a
// private folder that PrepareOwnFolder makes when it is first used. None without any of them.
std::optional<std::string> UserRuntimeFolder(const UserVariables& variables);

}  // namespace stage
