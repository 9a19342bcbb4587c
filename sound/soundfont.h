// The one place that decides which General MIDI soundfont the synthesiser loads.
//
// The small font (TimGM6mb, about 6 MB) is the choice: loaded whole it costs about 6 MB of memory
// and a few tens of milliseconds at a MIDI start, and its drums and pianos mark the beat clearly.
// A large font (FluidR3_GM, about 140 MB) sounds fuller but would cost that much memory and about
// a second to load at every play's start; loading its samples on demand only moves the cost into
// the first notes. A player who wants another font names it in SDL_SOUNDFONTS.
#pragma once

#include <string>

namespace sound {

// The soundfont to load, or empty when none is installed (MIDI then plays silently).
std::string ChosenSoundFont();

}  // namespace sound
