// The dialogs module: the game's Qt dialogs, loaded by the game when the first dialog opens.
#include "game/platform/real/dialogs_module.h"

#include <type_traits>

#include "game/platform/real/qt_dialogs.h"

extern "C" __attribute__((visibility("default"))) DesktopDialogs* tovar_orb_open_dialogs(
    int version) {
    if (version != DialogsModuleVersion) {
        return nullptr;
    }
    return OpenQtDialogs().release();
}

static_assert(std::is_same_v<decltype(&tovar_orb_open_dialogs), DialogsModuleOpen>);
