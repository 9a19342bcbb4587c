/*
 * Sets the window's presentation at start-up from the command line, then the preferences file,
 * then the display. Later it applies the window keys one at a time and marks the preferences
 * unsaved, and writes them only when WritePreferencesIfChanged is called, so the disk is touched
 * outside the frames that handle the keys.
 */
#include "game/screens/window_keys.h"

#include <cstdio>

#include "game/settings/window_choice.h"
#include "stage/terminal_text.h"

void ShowChosenWindow(Session& session, const LoadedPreferences& file,
                      const RunOverrides& overrides) {
    // The file's values are kept, not the overridden ones, so a command-line choice is never
    // written back.
    session.preferences.values = file.values;
    const Preferences run = ApplyOverrides(file.values, overrides);
    // Without a scale from either source, the first scale is chosen from the display's bounds.
    const int scale = run.scale.value_or(FirstWindowScale(session.platform.DisplayBounds()));
    session.platform.SetPresentation({scale, run.windowMode});
    // A scale kept in the file from a larger display fits the display quietly; one asked for
    // now is not changed without a word.
    if (overrides.scale) {
        const auto notice =
            ScaleNotShownNotice(*overrides.scale, session.platform.CurrentPresentation().scale,
                                session.platform.DisplayBounds());
        if (notice) {
            std::fprintf(stderr, "tovar_orb: %s\n", notice->c_str());
        }
    }
}

void HandleWindowKeys(Session& session) {
    Platform& platform = session.platform;
    // Each key is applied to the presentation the previous key left.
    for (const WindowKey key : platform.TakeWindowKeys()) {
        const Presentation now = platform.CurrentPresentation();
        const Presentation next = ApplyWindowKey(now, key, platform.DisplayBounds());
        // A key that changes nothing leaves the unsaved flag alone.
        if (next == now) {
            continue;
        }
        platform.SetPresentation(next);
        // What the platform could show is what the player sees, so that is what is kept.
        const Presentation shown = platform.CurrentPresentation();
        session.preferences.values.scale = shown.scale;
        session.preferences.values.windowMode = shown.mode;
        session.preferences.unsaved = true;
    }
}

void WritePreferencesIfChanged(Session& session) {
    KeptPreferences& kept = session.preferences;
    if (!kept.unsaved || !kept.path) {
        return;
    }
    // Cleared before the save, so a failed write is not tried again until another key changes the
    // choice.
    kept.unsaved = false;
    const auto saved = SavePreferences(*kept.path, kept.values);
    // After the first failure, later failures print nothing.
    if (!saved && !kept.failureReported) {
        kept.failureReported = true;
        std::fprintf(stderr,
                     "tovar_orb: the preferences cannot be kept in %s: %s; the choice holds for "
                     "this run only\n",
                     stage::TerminalSafe(saved.error().path).c_str(), saved.error().reason.c_str());
    }
}
