/*
 * Writes and reads the recovery copy and decides what to do with one found at start. RecoveryText
 * writes the stage line, then length-prefixed records for the file path, the end position and the
 * eight header texts. ReadRecoveryText takes them back in the same order and refuses anything left
 * over. FindRecoveryCopy reads the file under a size limit and returns the copy; it returns
 * nothing when no file is there, and otherwise a refusal after trying to rename the file aside.
 * RefusedRecoveryMessage turns that refusal into the user's warning.
 */
#include "editor/recovery_copy.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <filesystem>

#include "stage/field_check.h"
#include "stage/own_files.h"
#include "stage/stage_line.h"

namespace qxe {

namespace {

// The header texts in the order of the records after the stage line.
constexpr std::array<std::string stage::StageHeader::*, 8> HeaderFields = {
    &stage::StageHeader::stageName, &stage::StageHeader::subTitle,  &stage::StageHeader::genre,
    &stage::StageHeader::artist,    &stage::StageHeader::musicFile, &stage::StageHeader::bgFile,
    &stage::StageHeader::objFile,   &stage::StageHeader::titleBpm,
};

// A record is its length in decimal, a line feed, then that many bytes and a line feed, so any
// text, commas and line breaks included, comes back as it was.
void AddRecord(std::string& out, std::string_view bytes) {
    // Example: the text a,b becomes 3, a line feed, a,b and a line feed. The trailing feed lets
    // the reader check that the length was right.
    out += std::to_string(bytes.size());
    out += '\n';
    out += bytes;
    out += '\n';
}

std::optional<std::string_view> TakeRecord(std::string_view& rest) {
    const auto feed = rest.find('\n');
    // A length line must be one to eight digits, so a missing or absurd length is refused before
    // any number is read.
    if (feed == std::string_view::npos || feed == 0 || feed > 8) {
        return std::nullopt;
    }
    std::size_t length = 0;
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + feed, length);
    if (error != std::errc() || end != rest.data() + feed) {
        return std::nullopt;
    }
    rest.remove_prefix(feed + 1);
    // The size check also makes rest[length] a valid index. Example: after the length 3 is taken,
    // rest holds abc and a line feed, so bytes becomes abc and rest is left empty.
    if (length >= rest.size() || rest[length] != '\n') {
        return std::nullopt;
    }
    const std::string_view bytes = rest.substr(0, length);
    rest.remove_prefix(length + 1);
    return bytes;
}

std::optional<int> NumberOf(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be the number. A leading minus is accepted here and refused by the
    // caller's range check.
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

std::string RecoveryText(const RecoveryCopy& copy) {
    // Every slot is written, notes beyond the end position too; a header text the line cannot
    // carry is left out of the line and comes back from its record.
    stage::StageLineDocument line;
    line.header = copy.document.header;
    for (const auto field : HeaderFields) {
        if (stage::CheckFieldText(line.header.*field) != stage::FieldTextProblem::None) {
            (line.header.*field).clear();
        }
    }
    // The line's end is forced to the last slot, so the document's real end position travels in
    // its own record instead.
    line.endPosition = stage::MaxPosition;
    line.bpm = copy.document.bpmChange;
    line.lanes = copy.document.lanes;
    std::string text = stage::BuildStageLine(line);
    // This line feed ends the stage line, and it is where the reader splits the line from the
    // records.
    text += '\n';
    AddRecord(text, copy.filePath);
    AddRecord(text, std::to_string(copy.document.endPosition));
    for (const auto field : HeaderFields) {
        AddRecord(text, copy.document.header.*field);
    }
    return text;
}

std::optional<RecoveryCopy> ReadRecoveryText(std::string_view text) {
    const auto feed = text.find('\n');
    if (feed == std::string_view::npos) {
        return std::nullopt;
    }
    const auto read = stage::ReadStageTextForEditor(text.substr(0, feed));
    // The level has no record of its own, so it must already be between 1 and 10 in the line.
    if (!read || read->header.level < 1 || read->header.level > 10) {
        return std::nullopt;
    }
    std::string_view rest = text.substr(feed + 1);
    RecoveryCopy copy;
    copy.document.header = read->header;
    copy.document.lanes = read->lanes;
    copy.document.bpmChange = read->bpm;
    const auto path = TakeRecord(rest);
    const auto endText = TakeRecord(rest);
    if (!path || !endText) {
        return std::nullopt;
    }
    copy.filePath = std::string(*path);
    const auto end = NumberOf(*endText);
    if (!end || *end < 0 || *end > stage::MaxPosition) {
        return std::nullopt;
    }
    copy.document.endPosition = static_cast<std::int16_t>(*end);
    for (const auto field : HeaderFields) {
        const auto value = TakeRecord(rest);
        if (!value) {
            return std::nullopt;
        }
        // Each record replaces the header text read from the line, which may have been cleared
        // when it was written.
        copy.document.header.*field = std::string(*value);
    }
    // Bytes after the last record mean the text is not one this code wrote, so nothing is
    // restored.
    if (!rest.empty()) {
        return std::nullopt;
    }
    return copy;
}

FoundRecovery FindRecoveryCopy(const std::string& path) {
    const auto bytes = stage::ReadOwnFile(path, RecoveryMaxBytes);
    std::optional<RecoveryRefusal> why;
    if (bytes) {
        if (auto copy = ReadRecoveryText(*bytes)) {
            return std::move(*copy);
        }
        why = RecoveryRefusal::Damaged;
    } else {
        struct stat info {};
        // lstat does not follow a symbolic link, so only a path with nothing at it counts as no
        // copy; any other failed read is a refusal.
        if (::lstat(path.c_str(), &info) != 0 && errno == ENOENT) {
            return std::monostate{};
        }
        switch (bytes.error()) {
            case stage::ReadFailure::TooLarge:
                why = RecoveryRefusal::TooLarge;
                break;
            case stage::ReadFailure::NotRegularFile:
                why = RecoveryRefusal::NotAFile;
                break;
            case stage::ReadFailure::CannotOpen:
                why = RecoveryRefusal::Unreadable;
                break;
        }
    }
    // Moved aside under a name of its own, so that the next copy never replaces it; never in a
    // folder of someone else's.
    RefusedRecovery refused{*why, path};
    const bool ownFolder =
        stage::PrepareOwnFolder(std::filesystem::path(path).parent_path().string()).ok();
    // RENAME_NOREPLACE never overwrites an earlier refused copy: a taken name gives EEXIST and the
    // next number is tried, up to .refused-100. Any other error, or a folder that is not the
    // user's own, leaves the file in place and keptAs at its original path.
    for (int number = 1; ownFolder && number <= 100; ++number) {
        const std::string aside = path + ".refused-" + std::to_string(number);
        if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0) {
            refused.keptAs = aside;
            break;
        }
        if (errno != EEXIST) {
            break;
        }
    }
    return refused;
}

std::string RefusedRecoveryMessage(const RefusedRecovery& refused) {
    // The damaged wording is the default and stays for Damaged. The message then names where the
    // file now is.
    const char* why = "内容が壊れています";
    switch (refused.why) {
        case RecoveryRefusal::TooLarge:
            why = "大きすぎます";
            break;
        case RecoveryRefusal::NotAFile:
            why = "通常のファイルではありません";
            break;
        case RecoveryRefusal::Unreadable:
            why = "読み取れません";
            break;
        case RecoveryRefusal::Damaged:
            break;
    }
    return std::string("保存されていない編集内容の復元用コピーを復元できません（") + why +
           "）。\r\n" + refused.keptAs + " に残してあります。";
}

std::optional<std::string> EditorStateFolder(const stage::UserVariables& variables) {
    const std::optional<std::string> state =
        stage::UserFolderPath(stage::UserFolder::State, variables);
    if (!state) {
        return std::nullopt;
    }
    return *state + "qxe/";
}

}  // namespace qxe
