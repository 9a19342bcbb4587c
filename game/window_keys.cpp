#include "game/window_keys.h"

#include <cstdio>

#include "game/window_choice.h"
#include "stage/terminal_text.h"

void ShowChosenWindow(Game& game, const LoadedPreferences& file, const RunOverrides& overrides) {
    game.preferences.values = file.values;
    const Preferences run = ApplyOverrides(file.values, overrides);
    const int scale = run.scale.value_or(FirstWindowScale(game.platform.DisplayBounds()));
    game.platform.SetPresentation({scale, run.windowMode});
    // A scale kept in the file from a larger display fits the display quietly; one asked for
    // now is not changed without a word.
    if (overrides.scale) {
        const auto notice =
            ScaleNotShownNotice(*overrides.scale, game.platform.CurrentPresentation().scale,
                                game.platform.DisplayBounds());
        if (notice) {
            std::fprintf(stderr, "tovar_orb: %s\n", notice->c_str());
        }
    }
}

void HandleWindowKeys(Game& game) {
    Platform& platform = game.platform;
    for (const WindowKey key : platform.TakeWindowKeys()) {
        const Presentation now = platform.CurrentPresentation();
        const Presentation next = ApplyWindowKey(now, key, platform.DisplayBounds());
        if (next == now) {
            continue;
        }
        platform.SetPresentation(next);
        // What the platform could show is what the player sees, so that is what is kept.
        const Presentation shown = platform.CurrentPresentation();
        game.preferences.values.scale = shown.scale;
        game.preferences.values.windowMode = shown.mode;
        game.preferences.unsaved = true;
    }
}

void WritePreferencesIfChanged(Game& game) {
    KeptPreferences& kept = game.preferences;
    if (!kept.unsaved || !kept.path) {
        return;
    }
    kept.unsaved = false;
    const auto saved = SavePreferences(*kept.path, kept.values);
    if (!saved && !kept.failureReported) {
        kept.failureReported = true;
        std::fprintf(stderr,
                     "tovar_orb: the preferences cannot be kept in %s: %s; the choice holds for "
                     "this run only\n",
                     stage::TerminalSafe(saved.error().path).c_str(), saved.error().reason.c_str());
    }
}
