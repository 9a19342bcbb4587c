#include "stage/stage_files.h"

#include <algorithm>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "stage/file_name.h"

namespace {

bool IsStageFileName(std::string_view name) {
    return !name.empty() && name.front() != '.' &&
           (stage::EndsWithIgnoringCase(name, ".sdt") || stage::EndsWithIgnoringCase(name, ".sdx"));
}

// Letter case decides only between names that are otherwise equal, so the order is total and
// does not depend on the order the folder hands its names out.
bool NameBefore(const std::string& a, const std::string& b) {
    const auto lowerLess = [](char x, char y) {
        return static_cast<unsigned char>(stage::LowerAscii(x)) <
               static_cast<unsigned char>(stage::LowerAscii(y));
    };
    if (std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), lowerLess)) {
        return true;
    }
    if (std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(), lowerLess)) {
        return false;
    }
    return a < b;
}

}  // namespace

std::vector<std::string> ListStageFiles(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code error;
    std::filesystem::directory_iterator it(folder, error);
    if (error) {
        return names;
    }
    // A folder that fails half-way keeps the names listed so far; nothing here throws.
    for (; !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
        std::string name = it->path().filename().string();
        std::error_code statError;
        if (IsStageFileName(name) && it->is_regular_file(statError)) {
            names.push_back(std::move(name));
        }
    }
    std::sort(names.begin(), names.end(), NameBefore);
    return names;
}
