// What the game and its dialogs module agree on: the module's file, beside the executable, and
// the one function it offers. The version changes whenever DesktopDialogs does, so that a module
// left over from another build is refused instead of called wrongly.
#pragma once

#include "game/platform/real/desktop_dialogs.h"

inline constexpr const char* DialogsModuleFile = "tovar_orb_dialogs.so";
inline constexpr const char* DialogsModuleEntry = "tovar_orb_open_dialogs";
inline constexpr int DialogsModuleVersion = 1;

// The entry: new dialogs for the caller to own, or nothing when `version` is not the module's.
using DialogsModuleOpen = DesktopDialogs* (*)(int version);
