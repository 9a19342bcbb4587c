// File name endings compared the one way both programs compare them: ASCII letters in either
// case, every other byte as it is. Used for the stage file endings (".sdt", ".sdx"), the
// picture and music endings of a stage, and the order of the stage folder's names; and the
// folder ending every folder name the programs join a file name to.
#pragma once

#include <string>
#include <string_view>

namespace stage {

// 'A'..'Z' as 'a'..'z'; every other byte, a byte of a multi-byte character included, unchanged.
char LowerAscii(char c);

// Whether `name` ends in `ending`, ASCII letter case aside. An empty ending ends every name.
bool EndsWithIgnoringCase(std::string_view name, std::string_view ending);

// `folder` ending in "/", so that a name can be appended to it; an empty folder becomes "/".
std::string WithSlash(std::string folder);

// A stage's media file name is taken only as a plain name inside the stage folder: a name with
// a folder part ("/", "\", "..") or an absolute path is treated as a missing file.
bool IsPlainMediaName(const std::string& name);

}  // namespace stage
