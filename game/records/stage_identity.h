// Which stage a play was of, independent of the file's name and form: the SHA-256 of the
// stage's decoded plain text, as lower-case hex. The plain ".sdt" and the scrambled ".sdx" of
// one chart therefore share their records, a renamed file keeps them, and an edited chart
// starts afresh. Used when a play is recorded and when the music select screen looks up a best.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace records {

// 64 lower-case hex digits.
std::string Sha256Hex(std::string_view bytes);

// `plainText` is a stage file's decoded text; only its first line is the stage (a plain file
// ends it with a line break, a scrambled one holds nothing else), so the identity covers that.
std::string StageIdentityOfText(std::string_view plainText);

// Reading and decoding a whole stage file costs far more than a look-up, and the select screen
// asks for the shown stage about ten times a second: each file's identity is kept until its
// size or modification time changes.
class StageIdentityCache {
  public:
    // None when the file cannot be read or decoded as a stage file.
    std::optional<std::string> IdentityOf(const std::string& path);

  private:
    struct Entry {
        std::uintmax_t size = 0;
        std::int64_t modified = 0;  // the file clock's ticks
        std::string identity;
    };
    std::map<std::string, Entry> entries_;
};

}  // namespace records
