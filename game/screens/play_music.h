// The stage's music started at a time of it, and stopped: for a play's start, a practice
// pass's and the resume after a pause.
#pragma once

#include <cstdint>

#include "game/session.h"

enum class MusicStart { Started, Mp3Failed };

// The player is chosen by the path's last three characters; another ending plays nothing.
// Starts the stage's music at `startMs` of it (the play's first position): the start goes to
// the platform right before the call that starts the music, which uses it up. An MP3 that does
// not open is told in a message box.
MusicStart StartMusic(Session& session, std::uint32_t startMs);

// Nothing of the music plays on: the MIDI music and the MP3 player both stopped.
void StopMusic(Session& session);
