/*
 * Splits a text into fields with one forward cursor: NextField skips leading blanks, takes a
 * quoted or unquoted value, then consumes one separator, so each call starts at the next field.
 * Trimmed cuts blanks off a view without copying.
 */
#include "stage/field_reader.h"

namespace stage {
namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}
bool IsFieldEnd(char c) {
    return c == ',' || c == '\r' || c == '\n';
}

}  // namespace

std::optional<std::string> StageFieldReader::NextField() {
    if (AtEnd()) {
        return std::nullopt;
    }
    while (pos_ < text_.size() && IsBlank(text_[pos_])) {
        ++pos_;
    }
    std::string field;
    if (pos_ < text_.size() && text_[pos_] == '"') {
        const std::size_t close = text_.find('"', pos_ + 1);
        // An unclosed quote runs to the end of the text: from `"ab` the field is `ab` and the
        // reader is then at its end.
        const std::size_t valueEnd = close == std::string_view::npos ? text_.size() : close;
        field.assign(text_.substr(pos_ + 1, valueEnd - pos_ - 1));
        pos_ = valueEnd;
        if (pos_ < text_.size()) {
            ++pos_;  // the closing quote
        }
        while (pos_ < text_.size() && !IsFieldEnd(text_[pos_])) {
            ++pos_;  // dropped: whatever follows the closing quote
        }
    } else {
        const std::size_t start = pos_;
        while (pos_ < text_.size() && !IsFieldEnd(text_[pos_])) {
            ++pos_;
        }
        field.assign(text_.substr(start, pos_ - start));
    }
    if (pos_ < text_.size()) {
        // CR LF counts as one line end.
        const bool crLf = text_[pos_] == '\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n';
        // Example: in "a\r\nb" the first field stops at index 1 and pos_ moves to 3, so the next
        // field is "b" rather than an empty one between CR and LF.
        pos_ += crLf ? 2 : 1;
    }
    ++fieldsRead_;
    return field;
}

bool StageFieldReader::AtEnd() const {
    return pos_ >= text_.size();
}

std::string_view Trimmed(std::string_view text, std::string_view blanks, TrimmedEnds ends) {
    const std::size_t last = text.find_last_not_of(blanks);
    // An empty or all-blank text has nothing left, whichever ends were asked for.
    if (last == std::string_view::npos) {
        return {};
    }
    // With End only, first stays 0, so "  a " gives "  a".
    const std::size_t first = ends == TrimmedEnds::Both ? text.find_first_not_of(blanks) : 0;
    return text.substr(first, last - first + 1);
}

}  // namespace stage
