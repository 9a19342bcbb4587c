// Turning the bytes of a stage file (".sdt" plain, ".sdx" scrambled) into its plain UTF-8 text,
// in memory: the game never writes a temporary plain copy. Used by the game's scan and load.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "stage/result.h"

namespace stage {

enum class StageFileForm { Plain, Scrambled };

// ".sdx" in any letter case is the scrambled form; every other name is read as plain.
StageFileForm StageFileFormOf(std::string_view fileName);

enum class StageFileError {
    CannotOpen,   // no regular file, unreadable, or far too large to be a stage
    CheckFailed,  // scrambled form whose check byte does not match: the caller shows the warning
    EmptyText,    // scrambled form that decodes to an empty line: unreadable, no message
};

// Bytes of a file -> plain text. For the scrambled form the first field of the bytes (the hex
// line) is unscrambled and decoded as UnscrambleStageText does.
Result<std::string, StageFileError> DecodeStageFileBytes(std::string_view bytes,
                                                         StageFileForm form);

// Reads the file and decodes it as DecodeStageFileBytes does, the form taken from its name.
Result<std::string, StageFileError> ReadStageFile(const std::filesystem::path& path);

// As ReadStageFile, but a plain file is decoded only up to the end of its field 9 (all of it
// when it has fewer fields): the library scan reads nothing after the header. The scrambled
// form is decoded whole, as its check byte covers every byte.
Result<std::string, StageFileError> ReadStageFileHeader(const std::filesystem::path& path);

}  // namespace stage
