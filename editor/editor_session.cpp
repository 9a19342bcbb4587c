// EditorSession: its construction, the start-up, and what every role of it shares (the header
// field of each property box, the warning box). The other member functions are defined in the
// editor_session_*.cpp files, one for each role.
#include "editor/editor_session.h"

#include <array>
#include <utility>

namespace qxe {

namespace {

// The header field each property box edits, in the order of PropertyBox.
constexpr std::array<std::string stage::StageHeader::*, PropertyBoxCount> HeaderFields = {
    &stage::StageHeader::stageName, &stage::StageHeader::subTitle,  &stage::StageHeader::genre,
    &stage::StageHeader::artist,    &stage::StageHeader::musicFile, &stage::StageHeader::titleBpm,
    &stage::StageHeader::bgFile,    &stage::StageHeader::objFile,
};

}  // namespace

std::string& HeaderText(stage::StageHeader& header, PropertyBox box) {
    return header.*HeaderFields[static_cast<int>(box)];
}

const std::string& HeaderText(const stage::StageHeader& header, PropertyBox box) {
    return header.*HeaderFields[static_cast<int>(box)];
}

EditorSession::EditorSession(EditorHost& host, ProgramPlace place, stage::RandomByteSource random)
    : host_(host), place_(std::move(place)), random_(std::move(random)) {}

void EditorSession::StartUp() {
    ResetDocument();
    MarkSaved();
    CheckGameExecutable();
    OfferRecovery();
    RemoveStaleTestPlays();
}

void EditorSession::ShowWarning(const std::string& text, const char* caption) {
    host_.ShowMessage(Message{text, caption, MessageIcon::Warning, MessageButtons::Ok});
}

}  // namespace qxe
