// The title page over "titlebg.png": shown once after start-up's scan, it waits for Space and
// opens the key configuration on Shift. Called by main before the main cycle.
#pragma once

#include "game/session.h"

// Draws the page and returns when Space is found down. After each key configuration the page
// is drawn again, with its second subtitle.
void ShowTitle(Session& session);
