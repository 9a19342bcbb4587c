// A fresh folder under the system's temporary folder, removed with everything in it at the end,
// and whole-file helpers. Shared by the stage, game and editor tests that touch real files.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

struct TempFolder {
    std::filesystem::path path;  // empty when the folder could not be made

    TempFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tovar_test_XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) {
            path = pattern;
        }
    }
    ~TempFolder() {
        if (path.empty()) {
            return;
        }
        // Tests that take the write right away must not keep the folder from being removed.
        std::error_code ignored;
        std::filesystem::permissions(path, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The folder as the programs hold one: a text ending in "/".
    std::string Text() const { return path.string() + "/"; }
    std::string File(const std::string& name) const { return (path / name).string(); }
};

inline std::string ReadFileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteFileBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}
