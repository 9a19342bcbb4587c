#include "game/settings/key_config.h"

#include <unistd.h>
#include <cerrno>
#include <cmath>
#include <cstdlib>

#include <cstring>
#include <optional>

#include "stage/cp932.h"
#include "stage/field_reader.h"
#include "stage/file_io.h"
#include "stage/own_files.h"

namespace {

constexpr const char* SettingsFileName = "setting.dat";

// The key type field: a decimal number, fraction allowed, rounded half to even as the game
// always read it; blanks around it are ignored. Nothing when it is not a number.
std::optional<long> ParseKeyType(const std::string& field) {
    const std::size_t first = field.find_first_not_of(" \t");
    if (first == std::string::npos) {
        return std::nullopt;
    }
    const char* begin = field.c_str() + first;
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(begin, &end);
    if (end == begin || errno != 0 || !std::isfinite(value) ||
        std::strspn(end, " \t") != std::strlen(end) || std::fabs(value) > 1e6) {
        return std::nullopt;
    }
    // strtod also takes hex floats, infinities and NaN; a key type is plain decimal.
    if (field.find_first_of("xXnNiI", first) != std::string::npos) {
        return std::nullopt;
    }
    return std::lrint(value);  // the default rounding mode rounds half to even
}

bool IsFiveSingleByteCharacters(const std::string& text) {
    if (text.size() != LaneCount) {
        return false;
    }
    for (const char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::string KeyStringOfType(int keyType) {
    switch (keyType) {
        case 1:
            return "CVBNM";
        case 2:
            // Space, Left, Up, Down, Right: the characters whose codes are the key codes.
            return " %&('";
        default:
            return "ZXCVB";
    }
}

KeyConfig LoadKeyConfig(const std::string& defaultStageFolder) {
    const std::string path = defaultStageFolder + SettingsFileName;
    // Anything but a readable plain file of settings size (a folder of that name, a named pipe)
    // counts as no settings.
    constexpr std::size_t SettingsFileMaxBytes = 4096;
    const auto bytes = stage::ReadWholeFile(path, SettingsFileMaxBytes);
    if (!bytes) {
        return {};
    }
    const std::string text = stage::DecodeCp932(*bytes);
    stage::StageFieldReader reader(text);
    const std::optional<std::string> typeField = reader.NextField();
    const std::optional<std::string> keyField = reader.NextField();
    if (!typeField || !keyField) {
        return {};
    }
    const std::optional<long> keyType = ParseKeyType(*typeField);
    // A hand-edited file outside the three key types would leave the lanes without keys or the
    // sprite sheet index out of range: such a file counts as absent.
    if (!keyType || *keyType < 0 || *keyType >= KeyTypeCount ||
        !IsFiveSingleByteCharacters(*keyField)) {
        return {};
    }
    KeyConfig config;
    config.keyType = static_cast<std::int16_t>(*keyType);
    config.keyString = *keyField;
    return config;
}

stage::Result<std::monostate, SaveError> SaveKeyConfig(const KeyConfig& config,
                                                       const std::string& defaultStageFolder) {
    const std::string path = defaultStageFolder + SettingsFileName;
    const std::string line = std::to_string(config.keyType) + ",\"" + config.keyString + "\"\r\n";
    auto encoded = stage::EncodeCp932(line);
    if (!encoded) {
        return stage::Fail(SaveError{path, "the key string holds a character CP932 cannot hold"});
    }
    // Written beside the file and renamed over it, so a failed save keeps the old settings; a
    // link is followed only when the player made it, in a folder of the player's.
    if (auto written = stage::WriteChoiceFile(path, *encoded); !written) {
        return stage::Fail(SaveError{path, written.error()});
    }
    return std::monostate{};
}

KeySettingsPlace KeySettingsPlaceOf(const std::string& defaultStageFolder,
                                    const stage::UserVariables& variables) {
    const std::optional<std::string> config =
        stage::UserFolderPath(stage::UserFolder::Config, variables);
    const std::string stageFolder = defaultStageFolder.empty() ? "./" : defaultStageFolder;
    if (!config || access(stageFolder.c_str(), W_OK | X_OK) == 0) {
        return {defaultStageFolder, SettingsFolderKind::StageFolder};
    }
    return {*config + "tovar_orb/", SettingsFolderKind::UserConfig};
}

KeySettingsPlace KeySettingsPlaceOfEnvironment(const std::string& defaultStageFolder) {
    return KeySettingsPlaceOf(defaultStageFolder, stage::UserVariablesOfEnvironment());
}

KeyConfig LoadKeyConfig(const KeySettingsPlace& place) {
    return LoadKeyConfig(place.folder);
}

stage::Result<std::monostate, SaveError> SaveKeyConfig(const KeyConfig& config,
                                                       const KeySettingsPlace& place) {
    if (place.kind == SettingsFolderKind::UserConfig) {
        if (auto prepared = stage::PrepareOwnFolder(place.folder); !prepared) {
            return stage::Fail(SaveError{place.folder, stage::SystemReason(prepared.error())});
        }
    }
    return SaveKeyConfig(config, place.folder);
}

std::string KeyName(const KeyConfig& config, int lane) {
    if (lane < 0 || static_cast<std::size_t>(lane) >= config.keyString.size()) {
        return "     ";
    }
    const char key = config.keyString[static_cast<std::size_t>(lane)];
    switch (key) {
        case ' ':
            return "Space";
        case '%':
            return "Left ";
        case '&':
            return "Up   ";
        case '\'':
            return "Right";
        case '(':
            return "Down ";
        default:
            return std::string(" [") + key + "] ";
    }
}
