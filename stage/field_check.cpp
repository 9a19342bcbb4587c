/*
 * Tests a field text against each way the stage field reader would change it and returns the first
 * problem in enum order; for example the text `"a,b` gives Comma, not LeadingQuote.
 */
#include "stage/field_check.h"

#include "stage/cp932.h"

namespace stage {

FieldTextProblem CheckFieldText(std::string_view utf8) {
    if (utf8.find(',') != std::string_view::npos) {
        return FieldTextProblem::Comma;
    }
    if (utf8.find_first_of("\r\n") != std::string_view::npos) {
        return FieldTextProblem::LineBreak;
    }
    if (utf8.starts_with('"')) {
        return FieldTextProblem::LeadingQuote;
    }
    if (utf8.starts_with(' ') || utf8.starts_with('\t')) {
        return FieldTextProblem::LeadingBlank;
    }
    if (!IsCp932Encodable(utf8)) {
        return FieldTextProblem::NotInCp932;
    }
    return FieldTextProblem::None;
}

}  // namespace stage
