#include "stage/stage_file.h"

#include <utility>

#include "stage/cp932.h"
#include "stage/field_reader.h"
#include "stage/file_io.h"
#include "stage/scramble.h"

namespace stage {

StageFileForm StageFileFormOf(std::string_view fileName) {
    constexpr std::string_view Ending = ".sdx";
    if (fileName.size() < Ending.size()) {
        return StageFileForm::Plain;
    }
    const std::string_view tail = fileName.substr(fileName.size() - Ending.size());
    for (std::size_t k = 0; k < Ending.size(); ++k) {
        char c = tail[k];
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
        if (c != Ending[k]) {
            return StageFileForm::Plain;
        }
    }
    return StageFileForm::Scrambled;
}

Result<std::string, StageFileError> DecodeStageFileBytes(std::string_view bytes,
                                                         StageFileForm form) {
    if (form == StageFileForm::Plain) {
        return DecodeCp932(bytes);
    }
    StageFieldReader reader(bytes);
    auto plain = UnscrambleStageText(reader.NextField().value_or(""));
    if (!plain) {
        return Fail(StageFileError::CheckFailed);
    }
    if (plain->empty()) {
        return Fail(StageFileError::EmptyText);
    }
    return std::move(*plain);
}

Result<std::string, StageFileError> ReadStageFile(const std::filesystem::path& path) {
    const auto bytes = ReadWholeFile(path.string(), StageFileMaxBytes);
    if (!bytes) {
        return Fail(StageFileError::CannotOpen);
    }
    return DecodeStageFileBytes(*bytes, StageFileFormOf(path.filename().string()));
}

}  // namespace stage
