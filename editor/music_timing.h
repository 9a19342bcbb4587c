// The chart against its music: the song time of every grid row as the game plays it, the row a
// song time falls in (the play line), the tempo of beats tapped with the music, and what a MIDI
// song itself says: the rows where its notes start (the guide marks) and its tempo map as BPM
// changes. Pure arithmetic on the document and the song's data; the session calls it.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "editor/editor_document.h"
#include "sound/midi_tempo_map.h"
#include "stage/stage_text.h"

namespace qxe {

// The song time of every grid row, 0 to LastGridPosition, with the BPM changes counted as the
// game counts them; empty while position 0 has no BPM.
std::vector<std::int64_t> RowTimes(const EditorDocument& document);

// The row heard at song time `ms`: the last row whose time has come (0 before the first, the
// last row after it). `times` as RowTimes gives them; 0 when empty.
int RowAtSongTime(std::span<const std::int64_t> times, double ms);

// Tap BPM: at least this many taps, and a pause this long between two taps starts a new count.
inline constexpr int MinTapCount = 8;
inline constexpr std::int64_t TapPauseMs = 2000;
// Taps kept: the tempo follows the latest ones.
inline constexpr int MaxTapCount = 32;

// The BPM (beats of four positions per minute) of taps at these times in ms, in order, from the
// median interval between them; an interval a quarter or more away from the median (a missed
// or doubled tap) is left out, and the median taken again of the rest. Nothing with fewer than
// MinTapCount taps, when most intervals are left out, or outside 1..32767.
std::optional<int> TappedBpm(std::span<const std::int64_t> tapsMs);

// The taps of one count, as the author taps them.
class TapCounter {
  public:
    // A tap at `nowMs` (a steady clock); answers the BPM of the count so far, if it has one.
    std::optional<int> Tap(std::int64_t nowMs);
    int Count() const { return static_cast<int>(taps_.size()); }

  private:
    std::vector<std::int64_t> taps_;
};

// The rows nearest to each of these song times (ms), in order, each once; times before row 0
// by more than half a row, or after the last row, fall in no row.
std::vector<int> GuideRows(std::span<const double> onsetsMs, std::span<const std::int64_t> times);

// The first guide row after `position`, if any.
std::optional<int> NextGuideRow(std::span<const int> guideRows, int position);

// A MIDI tempo map as the chart's BPM changes: a quarter note is a beat of four positions from
// the file's tick 0 at position 0, each tempo rounded to whole BPM; changes beyond the grid's
// last row are left out, and of two on one row the later counts.
std::vector<stage::BpmChange> BpmChangesOfTempoMap(const sound::MidiTempoMap& map);

}  // namespace qxe
