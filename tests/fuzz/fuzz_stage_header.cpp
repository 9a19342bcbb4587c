// Any bytes through the library scan's header read and the whole-file decoding before it.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "stage/stage_file.h"
#include "stage/stage_text.h"

namespace {

// A header read either succeeds with all 9 fields or fails at the field just after the last one
// read, counting from 1.
void Check(std::string_view text) {
    const stage::StageHeaderRead read = stage::ReadStageHeaderFields(text);
    if (read.fieldsRead < 0 || read.fieldsRead > 9 || read.ok != (read.fieldsRead == 9)) {
        std::abort();
    }
    if (!read.ok && read.failure.field != read.fieldsRead + 1) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // Each form is tried, a form that fails to decode is skipped, and the raw bytes are checked as
    // text too.
    for (const auto form : {stage::StageFileForm::Plain, stage::StageFileForm::Scrambled}) {
        const auto text = stage::DecodeStageFileBytes(bytes, form);
        if (text) {
            Check(*text);
        }
    }
    Check(bytes);
    return 0;
}
