// The rules of the timing calibration, apart from its screen: the click track it plays (a MIDI
// file written at run time, so it does not depend on the stage folder), where that file goes, and
// how presses are measured against the clicks. Used by the calibration screen and its tests.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/play/timing_figures.h"
#include "stage/user_folders.h"

inline constexpr std::int32_t ClickIntervalMs = 500;  // 120 BPM
inline constexpr std::int32_t ClickBpm = 60000 / ClickIntervalMs;
// The clicks begin after a short lead-in, so that the first one is not lost to the player's
// surprise or to the synthesiser's start.
inline constexpr std::int32_t FirstClickMs = 2 * ClickIntervalMs;
inline constexpr int ClickCount = 240;  // two minutes: far more than any calibration needs
// A press further than half a beat from the nearest click answers no click.
inline constexpr std::int32_t FarthestCountedMs = ClickIntervalMs / 2;
inline constexpr int CountedPressesNeeded = 16;

// A standard MIDI file of one track: a short percussion click every ClickIntervalMs from
// FirstClickMs on, ClickCount of them.
std::string ClickTrackMidi();

// Where the click track is written: "tovar_orb/click.mid" in the user's runtime folder (see
// stage::UserRuntimeFolder: $XDG_RUNTIME_DIR only when it is private to the user, else a private
// folder in the cache folder). None without any of them.
std::optional<std::string> ClickTrackPath(const stage::UserVariables& variables);

// The presses of one calibration, in ms after the click track started.
class CalibrationRun {
  public:
    enum class Press { Counted, Ignored };
    Press AddPress(std::int32_t msAfterStart);

    int Counted() const { return static_cast<int>(errors_.size()); }
    int Ignored() const { return ignored_; }
    bool Complete() const { return Counted() >= CountedPressesNeeded; }
    // Of the counted presses: press minus nearest click, late positive.
    std::optional<TimingFigures> Figures() const { return FiguresOfErrors(errors_); }

  private:
    std::vector<std::int32_t> errors_;
    int ignored_ = 0;
};
