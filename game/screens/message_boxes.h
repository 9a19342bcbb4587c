// The game's modal message boxes, with the program's title as caption: the screens' warnings
// (stage files, records, key settings) go through here.
#pragma once

#include <string>

#include "game/platform/platform.h"

struct Session;

// Throws WindowClosed.
MessageAnswer ShowMessage(Session& session, const std::string& text, MessageIcon icon,
                          MessageButtons buttons = MessageButtons::Ok);
void ShowWarning(Session& session, const std::string& text);
