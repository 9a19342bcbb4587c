/*
 * Sends the game's message boxes to the platform with ProgramTitle as caption; ShowWarning uses
 * the warning icon and an OK button, and drops the answer.
 */
#include "game/screens/message_boxes.h"

#include "game/session.h"

MessageAnswer ShowMessage(Session& session, const std::string& text, MessageIcon icon,
                          MessageButtons buttons) {
    return session.platform.ShowMessageBox(text, ProgramTitle, icon, buttons);
}

void ShowWarning(Session& session, const std::string& text) {
    ShowMessage(session, text, MessageIcon::Warning, MessageButtons::Ok);
}
