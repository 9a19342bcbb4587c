/*
 * Name helpers that compare and join byte by byte: only ASCII letters fold case, so multi-byte
 * characters must match exactly.
 */
#include "stage/file_name.h"

#include <algorithm>

namespace stage {

char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EndsWithIgnoringCase(std::string_view name, std::string_view ending) {
    if (name.size() < ending.size()) {
        return false;
    }
    // Example: for "A.SDT" and ".sdt" the tail is ".SDT", which matches once both sides are
    // folded.
    const std::string_view tail = name.substr(name.size() - ending.size());
    return std::equal(tail.begin(), tail.end(), ending.begin(),
                      [](char a, char b) { return LowerAscii(a) == LowerAscii(b); });
}

std::string WithSlash(std::string folder) {
    if (folder.empty() || folder.back() != '/') {
        folder += '/';
    }
    return folder;
}

bool IsPlainMediaName(const std::string& name) {
    if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos) {
        return false;
    }
    // A bare "." or ".." names a folder, not a file inside the stage folder.
    return name != "." && name != "..";
}

}  // namespace stage
