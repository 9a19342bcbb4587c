// The window's size and mode as the player chooses them while the game runs: the choice shown at
// start-up (command line over preferences file over the display), the window keys handled at
// every wait, and the choice written back to the preferences file outside a play.
#pragma once

#include "game/session.h"
#include "game/settings/command_line.h"
#include "game/settings/preferences.h"

// Shows the window as this run asks: the command line's choice, else the file's, else the
// scale chosen from the display. Keeps the file's values for the window keys to change.
void ShowChosenWindow(Session& session, const LoadedPreferences& file,
                      const RunOverrides& overrides);

// Applies the window keys pressed since the last call. The window changes at once; the file
// is written later, by WritePreferencesIfChanged.
void HandleWindowKeys(Session& session);

// Writes the preferences file when a window key changed the choice. Never called inside a play:
// the disk may take longer than a frame. A failure is reported once on standard error and the
// game goes on.
void WritePreferencesIfChanged(Session& session);
