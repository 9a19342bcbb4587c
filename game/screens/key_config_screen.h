// The key configuration screen: the player steps through the three key types with Left and
// Right and takes one with Space, which saves "setting.dat". Opened from the title and the
// music select screens, which redraw their own page when it returns.
#pragma once

#include "game/session.h"

// Runs the screen until Space; always saves. A save that fails shows a warning and the chosen
// keys stay in effect for this run.
void RunKeyConfig(Session& session);
