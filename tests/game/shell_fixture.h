// A game on the simulated platform whose default stage folder is a fresh temporary folder,
// removed afterwards. Used by the shell tests.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "game/game.h"
#include "game/platform/sim/sim_platform.h"

struct TempFolder {
    std::filesystem::path path;
    TempFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "shell_test_XXXXXX").string();
        path = mkdtemp(pattern.data());
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::permissions(path, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(path, ignored);
    }
    std::string Text() const { return path.string() + "/"; }
};

inline SimOptions OptionsFor(const TempFolder& folder) {
    SimOptions options;
    options.defaultStageFolder = folder.Text();
    return options;
}

struct ShellGame {
    TempFolder folder;
    SimPlatform platform{OptionsFor(folder)};
    Game game{platform, folder.Text()};
};

// The texts printed on the window image, in order (not those drawn on hidden surfaces).
inline std::vector<SimText> WindowTexts(const SimPlatform& platform) {
    std::vector<SimText> texts;
    for (const SimText& t : platform.Texts()) {
        if (t.onWindow) {
            texts.push_back(t);
        }
    }
    return texts;
}

inline std::string ReadFileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteFileBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}
