// Any bytes through the editor's reader of copied rows: it must end, and rows it takes must be
// in range and read back the same from the text they make.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "editor/row_clipboard.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto rows = qxe::ReadRowClipText(text);
    if (!rows) {
        if (rows.error().empty()) {
            std::abort();
        }
        return 0;
    }
    if (rows->empty() || rows->size() > static_cast<std::size_t>(stage::PositionSlots)) {
        std::abort();
    }
    for (const qxe::ClipRow& row : *rows) {
        if (row.lane > stage::LaneCount || row.bpm < 0) {
            std::abort();
        }
    }
    const auto again = qxe::ReadRowClipText(qxe::RowClipText(*rows));
    if (!again || *again != *rows) {
        std::abort();
    }
    return 0;
}
