/*
 * Turns the bytes of a stage file into UTF-8 text. Plain files are decoded from CP932; for
 * scrambled ones, the first field is unscrambled and checked. Both readers load the whole file, up
 * to StageFileMaxBytes, and take the form from the file name. The header reader decodes a plain
 * file only as far as its header fields.
 */
#include "stage/stage_file.h"

#include <utility>

#include "stage/cp932.h"
#include "stage/field_reader.h"
#include "stage/file_io.h"
#include "stage/file_name.h"
#include "stage/scramble.h"
#include "stage/stage_text.h"

namespace stage {

StageFileForm StageFileFormOf(std::string_view fileName) {
    return EndsWithIgnoringCase(fileName, ".sdx") ? StageFileForm::Scrambled : StageFileForm::Plain;
}

Result<std::string, StageFileError> DecodeStageFileBytes(std::string_view bytes,
                                                         StageFileForm form) {
    if (form == StageFileForm::Plain) {
        return DecodeCp932(bytes);
    }
    StageFieldReader reader(bytes);
    // A file without any field gives the empty text, which fails the length check of
    // UnscrambleStageBytes and so reports CheckFailed.
    auto plain = UnscrambleStageText(reader.NextField().value_or(""));
    if (!plain) {
        return Fail(StageFileError::CheckFailed);
    }
    // A passed check can still give no characters. "00" is one example: R is 0 and the check byte
    // is 0, with nothing between them.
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

Result<std::string, StageFileError> ReadStageFileHeader(const std::filesystem::path& path) {
    const auto bytes = ReadWholeFile(path.string(), StageFileMaxBytes);
    if (!bytes) {
        return Fail(StageFileError::CannotOpen);
    }
    const StageFileForm form = StageFileFormOf(path.filename().string());
    if (form == StageFileForm::Scrambled) {
        return DecodeStageFileBytes(*bytes, form);
    }
    // Every separator is ASCII and below any CP932 second byte, so the fields end at the same
    // bytes before and after decoding.
    StageFieldReader reader(*bytes);
    // Stops after HeaderFieldCount fields, so the decoded part ends at the header's last field.
    // Any note body is never decoded.
    int fields = 0;
    while (fields < HeaderFieldCount && reader.NextField()) {
        ++fields;
    }
    return DecodeCp932(std::string_view(*bytes).substr(0, reader.consumed()));
}

}  // namespace stage
