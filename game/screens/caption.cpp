/*
 * Sets the window caption, cut to at most MaxCaptionCharacters characters without splitting one.
 */
#include "game/screens/caption.h"

#include "game/screens/canvas.h"
#include "game/session.h"

void SetCaption(Session& session, const std::string& caption) {
    session.platform.SetCaption(std::string(FirstCharacters(caption, MaxCaptionCharacters)));
}
