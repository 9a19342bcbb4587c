/*
 * Computes a stage's identity as the SHA-256 hex of its first line and caches it per file path.
 * IdentityOf reads the file's size and modification time and returns the cached identity when both
 * match. Otherwise it reads and decodes the file with stage::ReadStageFile and hashes it anew. Any
 * failure erases the path's entry, so no identity from an earlier read of that path is returned.
 */
#include "game/records/stage_identity.h"

#include <nettle/sha2.h>

#include <array>
#include <filesystem>
#include <system_error>

#include "stage/stage_file.h"

namespace records {

std::string Sha256Hex(std::string_view bytes) {
    sha256_ctx context{};
    sha256_init(&context);
    sha256_update(&context, bytes.size(), reinterpret_cast<const std::uint8_t*>(bytes.data()));
    std::array<std::uint8_t, SHA256_DIGEST_SIZE> digest{};
    sha256_digest(&context, digest.size(), digest.data());
    constexpr std::string_view Digits = "0123456789abcdef";
    std::string hex;
    hex.reserve(digest.size() * 2);
    for (const std::uint8_t byte : digest) {
        // The high nibble comes first, so byte 0xA5 gives "a5".
        hex += Digits[byte >> 4];
        hex += Digits[byte & 0x0f];
    }
    return hex;
}

std::string StageIdentityOfText(std::string_view plainText) {
    // Cuts at the first CR or LF, so "ABC\r\nDEF" hashes "ABC". Text without a line break is
    // hashed whole.
    return Sha256Hex(plainText.substr(0, plainText.find_first_of("\r\n")));
}

std::optional<std::string> StageIdentityCache::IdentityOf(const std::string& path) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error) {
        entries_.erase(path);
        return std::nullopt;
    }
    const auto modified = std::filesystem::last_write_time(path, error);
    if (error) {
        entries_.erase(path);
        return std::nullopt;
    }
    const std::int64_t ticks = modified.time_since_epoch().count();
    // A change in either the size or the tick count forces a fresh read and hash.
    if (const auto found = entries_.find(path);
        found != entries_.end() && found->second.size == size && found->second.modified == ticks) {
        return found->second.identity;
    }
    const auto text = stage::ReadStageFile(path);
    if (!text) {
        entries_.erase(path);
        return std::nullopt;
    }
    std::string identity = StageIdentityOfText(*text);
    entries_[path] = Entry{size, ticks, identity};
    return identity;
}

}  // namespace records
