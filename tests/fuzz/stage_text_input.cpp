/*
 * Feeds each fuzz input to CheckStageText twice: as raw bytes, then decoded from CP932.
 */
#include "stage_text_input.h"

#include <cstddef>
#include <cstdint>

#include "stage/cp932.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    CheckStageText(bytes);
    CheckStageText(stage::DecodeCp932(bytes));
    return 0;
}
