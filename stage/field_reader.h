// Reads a plain stage text one comma- or line-separated field at a time, and takes the blanks
// off a field's ends. Used by the stage text readers, the game's settings files, the music file
// name of a play and the first (hex) field of a ".sdx".
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace stage {

// Field rules: a comma or a line end (CR, LF or CR LF) ends a field and is consumed with it;
// two commas in a row give an empty field. Blanks (space, tab) before a field are skipped.
// A field whose first character after those blanks is a double quote runs to the next double
// quote; the quotes are dropped, commas and blanks between them kept, and whatever follows the
// closing quote up to the next comma or line end is dropped. An unquoted field keeps the blanks
// at its end. The text may be UTF-8 or CP932 bytes: every separator is ASCII and no CP932
// second byte is one of them.
// The blanks of the stage text and of the game's settings files.
inline constexpr std::string_view SpacesAndTabs = " \t";

enum class TrimmedEnds { Both, End };

// `text` without the characters of `blanks` at its ends, or at its end only.
std::string_view Trimmed(std::string_view text, std::string_view blanks = SpacesAndTabs,
                         TrimmedEnds ends = TrimmedEnds::Both);

class StageFieldReader {
  public:
    // The reader views the text; the caller keeps it alive while reading.
    explicit StageFieldReader(std::string_view text) : text_(text) {}

    // The next field, or nothing when the text has ended (a read failure for the caller).
    std::optional<std::string> NextField();

    // True once the whole text has been consumed: after the last field of a text ending in
    // CR LF, or of a text without a line end. A text of only blanks left still has one (empty)
    // field to read.
    bool AtEnd() const;

    // Number of fields returned so far (1 after the first field).
    int fieldsRead() const { return fieldsRead_; }

    // Bytes of the text consumed so far: up to the end of the last field's separator.
    std::size_t consumed() const { return pos_; }

  private:
    std::string_view text_;
    std::size_t pos_ = 0;
    int fieldsRead_ = 0;
};

}  // namespace stage
