// The XDG rule of the user's folders, once for every folder: an absolute variable wins, anything
// else (unset, empty, relative) falls back to HOME, and a HOME that is missing or not absolute
// gives no folder at all.
#include "stage/user_folders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/common/temp_folder.h"

namespace stage {
namespace {

// One row per folder: its enum value, a label for the trace, and the path expected when the
// fallback below HOME "/home/p" is taken, ending with a slash like every expected path.
struct Folder {
    UserFolder which;
    const char* name;
    const char* underHome;  // the fallback below HOME
};
constexpr Folder Folders[] = {
    {UserFolder::Config, "config", "/home/p/.config/"},
    {UserFolder::Data, "data", "/home/p/.local/share/"},
    {UserFolder::State, "state", "/home/p/.local/state/"},
    {UserFolder::Cache, "cache", "/home/p/.cache/"},
};

// The variables with `value` in the one variable of `which`.
UserVariables With(UserFolder which, const char* value, const char* home) {
    // Only HOME and the one variable of `which` are set, so each case tests a single variable
    // while the others keep their defaults.
    UserVariables variables{.home = home};
    switch (which) {
        case UserFolder::Config:
            variables.configHome = value;
            break;
        case UserFolder::Data:
            variables.dataHome = value;
            break;
        case UserFolder::State:
            variables.stateHome = value;
            break;
        case UserFolder::Cache:
            variables.cacheHome = value;
            break;
    }
    return variables;
}

TEST(UserFolders, EachFolderFromItsAbsoluteVariableElseFromHome) {
    const char* const home = "/home/p";
    const struct {
        const char* label;
        const char* value;
        const char* home;
        bool fromVariable;  // else from HOME, or none when HOME is no absolute path
    } cases[] = {
        {"unset", nullptr, home, false},
        {"empty", "", home, false},
        {"relative", "x/dir", home, false},
        {"dot", ".", home, false},
        {"absolute", "/x/dir", home, true},
        {"absolute with a slash", "/x/dir/", home, true},
        {"HOME missing, absolute", "/x/dir", nullptr, true},
        {"HOME missing, unset", nullptr, nullptr, false},
        {"HOME missing, relative", "x/dir", nullptr, false},
        {"HOME empty", "", "", false},
        {"HOME relative", nullptr, "home/p", false},
    };
    for (const Folder& folder : Folders) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(folder.name) + ": " + c.label);
            std::optional<std::string> expected;
            if (c.fromVariable) {
                // Both "/x/dir" and "/x/dir/" expect "/x/dir/": the trailing slash is added once,
                // never doubled.
                expected = "/x/dir/";
            } else if (c.home == home) {
                expected = folder.underHome;
            }
            EXPECT_EQ(UserFolderPath(folder.which, With(folder.which, c.value, c.home)), expected);
        }
    }
}

TEST(UserFolders, EveryFolderReadsOnlyItsOwnVariable) {
    // Every variable holds a distinct path, so a folder that read another folder's variable would
    // show the wrong path.
    const UserVariables variables{.home = "/h",
                                  .configHome = "/config",
                                  .dataHome = "/data",
                                  .stateHome = "/state",
                                  .cacheHome = "/cache",
                                  .runtimeDir = "/run"};
    EXPECT_EQ(UserFolderPath(UserFolder::Config, variables), "/config/");
    EXPECT_EQ(UserFolderPath(UserFolder::Data, variables), "/data/");
    EXPECT_EQ(UserFolderPath(UserFolder::State, variables), "/state/");
    EXPECT_EQ(UserFolderPath(UserFolder::Cache, variables), "/cache/");
}

// The runtime folder's variable follows the same rule before its own check (the folder must be
// the user's, mode 0700); without it the runtime folder lies in the cache folder.
TEST(UserFolders, TheRuntimeFolderIgnoresARelativeVariable) {
    TempFolder mine;  // made by mkdtemp: the user's, mode 0700
    ASSERT_FALSE(mine.path.empty());
    const std::string own = mine.path.string();
    // A relative name of the same private folder, from where the test runs.
    const std::string relative = std::filesystem::relative(mine.path).string();
    ASSERT_FALSE(relative.empty());
    ASSERT_NE(relative.front(), '/');
    const struct {
        const char* label;
        const char* runtime;
        const char* cache;
        const char* home;
        std::optional<std::string> folder;
    } cases[] = {
        {"absolute", own.c_str(), "/c", "/h", own + "/"},
        {"relative to a private folder", relative.c_str(), "/c", "/h", "/c/tovarinth-runtime/"},
        {"unset", nullptr, "/c", "/h", "/c/tovarinth-runtime/"},
        {"empty", "", nullptr, "/h", "/h/.cache/tovarinth-runtime/"},
        {"relative cache", nullptr, "c", "/h", "/h/.cache/tovarinth-runtime/"},
        {"HOME missing", nullptr, nullptr, nullptr, std::nullopt},
        {"HOME missing, relative runtime", relative.c_str(), nullptr, nullptr, std::nullopt},
        {"HOME missing, absolute cache", nullptr, "/c", nullptr, "/c/tovarinth-runtime/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(
            UserRuntimeFolder({.home = c.home, .cacheHome = c.cache, .runtimeDir = c.runtime}),
            c.folder);
    }
}

TEST(UserFolders, TheVariablesAreThoseOfTheEnvironment) {
    const struct {
        const char* name;
        // A pointer to member lets one loop check that each environment variable lands in its own
        // field.
        const char* UserVariables::*field;
    } variables[] = {
        {"HOME", &UserVariables::home},
        {"XDG_CONFIG_HOME", &UserVariables::configHome},
        {"XDG_DATA_HOME", &UserVariables::dataHome},
        {"XDG_STATE_HOME", &UserVariables::stateHome},
        {"XDG_CACHE_HOME", &UserVariables::cacheHome},
        {"XDG_RUNTIME_DIR", &UserVariables::runtimeDir},
    };
    for (const auto& v : variables) {
        SCOPED_TRACE(v.name);
        const char* before = std::getenv(v.name);
        // The value is copied into a string because setenv may overwrite the storage behind the
        // pointer getenv returned.
        const std::optional<std::string> kept =
            before != nullptr ? std::optional<std::string>(before) : std::nullopt;
        ASSERT_EQ(::setenv(v.name, "/set/by/the/test", 1), 0);
        const char* read = UserVariablesOfEnvironment().*v.field;
        ASSERT_NE(read, nullptr);
        EXPECT_STREQ(read, "/set/by/the/test");
        // After unsetenv the field must read as null, not as an empty string.
        ASSERT_EQ(::unsetenv(v.name), 0);
        EXPECT_EQ(UserVariablesOfEnvironment().*v.field, nullptr);
        // A variable that was unset before is already unset again here, so only a saved value
        // needs restoring.
        if (kept) {
            ::setenv(v.name, kept->c_str(), 1);
        }
    }
}

// Relative, empty and unset XDG variables are all cleared from the environment, the absolute one
// is kept, and HOME stays as it is even though it is relative.
TEST(UserFolders, TheIgnoredVariablesLeaveTheEnvironment) {
    const char* const names[] = {"XDG_CONFIG_HOME", "XDG_DATA_HOME",   "XDG_STATE_HOME",
                                 "XDG_CACHE_HOME",  "XDG_RUNTIME_DIR", "HOME"};
    std::vector<std::optional<std::string>> kept;
    for (const char* name : names) {
        const char* value = std::getenv(name);
        kept.push_back(value != nullptr ? std::optional<std::string>(value) : std::nullopt);
    }
    ::setenv("XDG_CONFIG_HOME", "relative", 1);
    ::setenv("XDG_DATA_HOME", "", 1);
    ::setenv("XDG_STATE_HOME", "/absolute", 1);
    ::unsetenv("XDG_CACHE_HOME");
    ::setenv("XDG_RUNTIME_DIR", "./run", 1);
    ::setenv("HOME", "relative/home", 1);  // not an XDG variable: left as it is

    UnsetIgnoredUserVariables();
    EXPECT_EQ(std::getenv("XDG_CONFIG_HOME"), nullptr);
    EXPECT_EQ(std::getenv("XDG_DATA_HOME"), nullptr);
    EXPECT_STREQ(std::getenv("XDG_STATE_HOME"), "/absolute");
    EXPECT_EQ(std::getenv("XDG_CACHE_HOME"), nullptr);
    EXPECT_EQ(std::getenv("XDG_RUNTIME_DIR"), nullptr);
    EXPECT_STREQ(std::getenv("HOME"), "relative/home");

    // Each variable gets back its saved value, or is unset if it had none, so later tests see the
    // environment as it was.
    for (std::size_t k = 0; k < std::size(names); ++k) {
        if (kept[k]) {
            ::setenv(names[k], kept[k]->c_str(), 1);
        } else {
            ::unsetenv(names[k]);
        }
    }
}

}  // namespace
}  // namespace stage
