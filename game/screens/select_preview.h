// The select screen's preview of the shown stage's music: it starts once a stage has been shown
// for PreviewDelayMs (so stepping quickly through the list stays silent), from the stage's
// preview point (PreviewStartMs), and fades out when another stage is shown or the screen is
// left.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "game/platform/sound.h"

struct Session;

inline constexpr std::uint32_t PreviewDelayMs = 500;
inline constexpr std::uint32_t PreviewLoopMs = 15000;
inline constexpr std::uint32_t PreviewFadeInMs = 1000;
inline constexpr std::uint32_t PreviewFadeOutMs = 400;

struct SelectPreview {
    // The stage shown (its file in its folder) and since when; none before the first turn.
    std::optional<std::string> shownFile;
    std::uint32_t shownSince = 0;
    bool asked = false;    // the platform was asked to preview the shown stage (or it has none)
    bool playing = false;  // a preview was started and not stopped since
};

// Once a turn: notes a change of the stage shown (stopping the preview of the one before) and
// starts the preview when the stage has been shown long enough. A stage whose file or music
// cannot be read previews nothing and says nothing.
void PreviewTurn(Session& session, SelectPreview& preview);
// Stops the preview (before a play, the calibration, another folder); the stage shown is taken
// as new, so that coming back to the screen previews it again after the delay.
void EndPreview(Session& session, SelectPreview& preview);
