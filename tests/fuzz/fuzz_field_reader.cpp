// Any bytes through the field reader: it must end, and every field must come from the text.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "stage/field_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    stage::StageFieldReader reader(text);
    std::size_t total = 0;
    while (!reader.AtEnd()) {
        const auto field = reader.NextField();
        if (!field || field->size() > size) {
            std::abort();
        }
        total += field->size();
        // Each field consumes at least one byte, so there are never more fields than bytes.
        if (static_cast<std::size_t>(reader.fieldsRead()) > size || total > size) {
            std::abort();
        }
    }
    if (reader.NextField()) {
        std::abort();
    }
    return 0;
}
