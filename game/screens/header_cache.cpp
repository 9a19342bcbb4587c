/*
 * Reads and writes the stage header cache as text: a fixed first line, then one line per file of
 * fifteen tab-separated fields. Each field is escaped so that tabs, newlines and backslashes
 * inside it cannot break the line apart. Parsing drops any line that does not read whole rather
 * than failing the file, and a wrong first line gives an empty cache. StampOf supplies the size
 * and modification time an entry is matched by, and ForgetGoneFiles prunes the entries of one
 * folder after a listing.
 */
#include "game/screens/header_cache.h"

#include <sys/stat.h>

#include <charconv>
#include <set>
#include <vector>

#include "stage/own_files.h"
#include "stage/user_folders.h"

namespace {

// A text whose first line differs is taken as no cache at all.
constexpr std::string_view FirstLine = "tovar_orb stage headers 1";
// A line of a few hundred bytes per stage: room for far more stages than any folder holds.
constexpr std::size_t MaxCacheBytes = 256u * 1024u * 1024u;
// Field order: path, size, modification time, problem number, file name, eight header texts, a
// free field, level.
constexpr std::size_t FieldsPerLine = 15;

// Backslash is escaped too, so every backslash in the output starts an escape and Unescaped
// reverses it exactly. A tab between a and b becomes the four characters a, backslash, t, b.
std::string Escaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::optional<std::string> Unescaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        // A lone backslash at the end makes the field, and so its line, unreadable. So does any
        // escape other than the four written.
        if (++i == text.size()) {
            return std::nullopt;
        }
        switch (text[i]) {
            case '\\':
                out += '\\';
                break;
            case 't':
                out += '\t';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            default:
                return std::nullopt;
        }
    }
    return out;
}

template <typename Number>
std::optional<Number> NumberOf(std::string_view text) {
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be the number. "12x", an empty text or a value beyond Number's range
    // gives none, so a level of 40000 fails as int16_t.
    if (error != std::errc{} || end != text.data() + text.size() || text.empty()) {
        return std::nullopt;
    }
    return value;
}

std::vector<std::string_view> Split(std::string_view line, char separator) {
    std::vector<std::string_view> parts;
    std::size_t from = 0;
    for (;;) {
        const std::size_t at = line.find(separator, from);
        // Every separator yields a part, so "a\tb\t" gives "a", "b" and "", and an empty line
        // gives one empty part. The empty line after the final newline thus fails the field count
        // and is skipped.
        parts.push_back(line.substr(from, at == std::string_view::npos ? line.npos : at - from));
        if (at == std::string_view::npos) {
            return parts;
        }
        from = at + 1;
    }
}

// -1: none; else the problem's number.
int ProblemNumber(const std::optional<StageProblem>& problem) {
    return problem ? static_cast<int>(*problem) : -1;
}

// Whether the number is -1 or a problem's number; sets `problem` to what it names.
bool ReadProblemNumber(int number, std::optional<StageProblem>& problem) {
    // Only -1 and the three listed problems are accepted; any other number rejects the line.
    switch (number) {
        case -1:
            problem.reset();
            return true;
        case static_cast<int>(StageProblem::NotThisProgramsFile):
        case static_cast<int>(StageProblem::NotStageData):
        case static_cast<int>(StageProblem::EmptyText):
            problem = static_cast<StageProblem>(number);
            return true;
        default:
            return false;
    }
}

std::optional<std::pair<std::string, CachedHeader>> ParseLine(std::string_view line) {
    const std::vector<std::string_view> parts = Split(line, '\t');
    if (parts.size() != FieldsPerLine) {
        return std::nullopt;
    }
    std::vector<std::string> texts;
    for (const std::string_view part : parts) {
        auto text = Unescaped(part);
        if (!text) {
            return std::nullopt;
        }
        texts.push_back(std::move(*text));
    }
    const auto size = NumberOf<std::int64_t>(texts[1]);
    const auto modified = NumberOf<std::int64_t>(texts[2]);
    const auto problemNumber = NumberOf<int>(texts[3]);
    const auto level = NumberOf<std::int16_t>(texts[14]);
    if (!size || !modified || !problemNumber || !level) {
        return std::nullopt;
    }
    CachedHeader cached;
    if (!ReadProblemNumber(*problemNumber, cached.problem)) {
        return std::nullopt;
    }
    cached.stamp = {*size, *modified};
    cached.entry.fileName = texts[4];
    stage::StageHeader& h = cached.entry.header;
    h.stageName = texts[5];
    h.subTitle = texts[6];
    h.genre = texts[7];
    h.artist = texts[8];
    h.musicFile = texts[9];
    h.bgFile = texts[10];
    h.objFile = texts[11];
    h.titleBpm = texts[12];
    // texts[13] is kept free for a later field.
    h.level = *level;
    // The path in field 0 is the cache's key.
    return std::pair{texts[0], std::move(cached)};
}

}  // namespace

std::optional<std::string> HeaderCachePathOfEnvironment() {
    const std::optional<std::string> cache =
        stage::UserFolderPath(stage::UserFolder::Cache, stage::UserVariablesOfEnvironment());
    if (!cache) {
        return std::nullopt;
    }
    // The game's subpath is appended directly to the folder text that UserFolderPath returns.
    return *cache + "tovar_orb/stage_headers.cache";
}

std::optional<FileStamp> StampOf(const std::string& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) {
        return std::nullopt;
    }
    // Modification time in nanoseconds: 2 seconds and 5 nanoseconds give 2000000005.
    return FileStamp{static_cast<std::int64_t>(info.st_size),
                     static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 +
                         static_cast<std::int64_t>(info.st_mtim.tv_nsec)};
}

std::string HeaderCacheText(const HeaderCache& cache) {
    std::string text(FirstLine);
    text += '\n';
    for (const auto& [path, cached] : cache) {
        const stage::StageHeader& h = cached.entry.header;
        // Field 13 is written empty, matching the field ParseLine skips.
        const std::string fields[] = {path,
                                      std::to_string(cached.stamp.size),
                                      std::to_string(cached.stamp.modifiedNs),
                                      std::to_string(ProblemNumber(cached.problem)),
                                      cached.entry.fileName,
                                      h.stageName,
                                      h.subTitle,
                                      h.genre,
                                      h.artist,
                                      h.musicFile,
                                      h.bgFile,
                                      h.objFile,
                                      h.titleBpm,
                                      std::string(),
                                      std::to_string(h.level)};
        for (std::size_t n = 0; n < std::size(fields); ++n) {
            if (n > 0) {
                text += '\t';
            }
            text += Escaped(fields[n]);
        }
        text += '\n';
    }
    return text;
}

HeaderCache ParseHeaderCache(std::string_view text) {
    HeaderCache cache;
    std::vector<std::string_view> lines = Split(text, '\n');
    if (lines.empty() || lines.front() != FirstLine) {
        return cache;
    }
    for (std::size_t n = 1; n < lines.size(); ++n) {
        if (auto parsed = ParseLine(lines[n])) {
            // A later line for the same path replaces an earlier one.
            cache.insert_or_assign(std::move(parsed->first), std::move(parsed->second));
        }
    }
    return cache;
}

void ForgetGoneFiles(HeaderCache& cache, const std::string& folder,
                     const std::vector<std::string>& listedNames) {
    const std::set<std::string> listed(listedNames.begin(), listedNames.end());
    std::erase_if(cache, [&](const auto& item) {
        const std::string& path = item.first;
        // Only direct children of the folder are considered. With folder "songs/", "songs/a.txt"
        // goes when "a.txt" is not listed, while "songs/sub/b.txt" and "other/c.txt" stay.
        if (!path.starts_with(folder) || path.find('/', folder.size()) != std::string::npos) {
            return false;
        }
        return !listed.contains(path.substr(folder.size()));
    });
}

HeaderCache LoadHeaderCache(const std::string& path) {
    // The file is read with the MaxCacheBytes bound; no text gives an empty cache.
    const auto text = stage::ReadOwnFile(path, MaxCacheBytes);
    return text ? ParseHeaderCache(*text) : HeaderCache{};
}

void SaveHeaderCache(const std::string& path, const HeaderCache& cache) {
    // Whatever WriteOwnFile reports is not looked at.
    stage::WriteOwnFile(path, HeaderCacheText(cache));
}
