// The key configuration screen's controller page (G there): the player presses, on a game
// controller, the control for each lane, then decide and back; Escape leaves the binding as it
// was. The binding is kept in "preferences.ini" by the controller's GUID, and counts at once.
#pragma once

#include "game/session.h"

// Runs the page on a cleared window; the caller draws its own page again after it.
void RunControllerPage(Session& session);

// Hands the platform the keys the kept bindings stand for with the session's key set: at the
// start and whenever the bindings or the key set change.
void ApplyControllerKeys(Session& session);
