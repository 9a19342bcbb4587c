// The game window's caption, set by start-up, the music select screen and each play.
#pragma once

#include <cstddef>
#include <string>

struct Session;

// No title bar shows more characters than this; a stage title of any length still makes one
// small window property. A longer caption is cut after them.
inline constexpr std::size_t MaxCaptionCharacters = 1024;
void SetCaption(Session& session, const std::string& caption);
