// The preferences file's reader on any bytes: no crash, no value out of its range, and a
// problem list that stays short.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "game/settings/preferences.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const LoadedPreferences loaded = ReadPreferencesText(text);
    if (loaded.values.scale &&
        (*loaded.values.scale < MinWindowScale || *loaded.values.scale > MaxWindowScale)) {
        std::abort();
    }
    if (loaded.problems.size() > MaxPreferenceProblems) {
        std::abort();
    }
    return 0;
}
