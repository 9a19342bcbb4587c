/*
 * Shows the records warning box: the fixed text, then the failure's reason.
 */
#include "game/screens/records_warning.h"

#include <string>

#include "game/screens/message_boxes.h"

void ShowRecordsWarning(Session& session, const records::DbError& error) {
    ShowWarning(session, std::string(RecordsWarning) + "\n" + error.reason);
}
