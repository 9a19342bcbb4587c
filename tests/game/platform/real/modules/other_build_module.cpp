// A dialogs module of another build of the game: it has the entry, and refuses this version.
#include "game/platform/real/desktop_dialogs.h"

extern "C" __attribute__((visibility("default"))) DesktopDialogs* tovar_orb_open_dialogs(int) {
    return nullptr;
}
