// Whether a text can stand in a field of a stage line and read back unchanged.
// Used by the editor's save checks before it writes a stage file.
#pragma once

#include <string_view>

namespace stage {

enum class FieldTextProblem {
    None,
    Comma,         // would split into two fields and shift every later one
    LineBreak,     // CR or LF: ends the field like a comma
    LeadingQuote,  // a double quote at the start cuts the text at the next double quote
    LeadingBlank,  // blanks (space, tab) at the start are skipped by the reader
    NotInCp932,    // a character the file's code page cannot hold
};

// The first problem found, checked in the order of the enum (None when the text can be written).
FieldTextProblem CheckFieldText(std::string_view utf8);

}  // namespace stage
