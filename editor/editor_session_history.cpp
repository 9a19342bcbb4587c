// The undo history of EditorSession: every change of the document as one step, undo and redo.
#include <utility>

#include "editor/editor_session.h"

namespace qxe {

void EditorSession::Edit(StepKind kind, const std::function<void()>& change) {
    HistoryStep before{document_, std::nullopt};
    if (kind == StepKind::File) {
        before.filePath = filePath_;
    }
    change();
    if (document_ != before.document || (before.filePath && *before.filePath != filePath_)) {
        history_.Record(before, document_);
    }
    ShowCaption();
    ShowTopTime();
    // The guide marks and the waveform stand on the rows where the song's notes and sound fall,
    // which the BPMs decide, and are of the music file named.
    const bool bpms = document_.bpmChange != before.document.bpmChange;
    const bool music = document_.header.musicFile != before.document.header.musicFile;
    if ((guideChoice_.shown || waveform_) && (bpms || music)) {
        RefreshGrid(topPosition_);
    }
}

void EditorSession::Undo() {
    copyDueAtOnce_ = true;
    TakeInTypedText();
    if (auto back = history_.Undo(HistoryStep{document_, filePath_})) {
        document_ = std::move(back->document);
        if (back->filePath) {
            filePath_ = std::move(*back->filePath);
        }
    }
    ShowDocument();
}

void EditorSession::Redo() {
    copyDueAtOnce_ = true;
    TakeInTypedText();
    if (auto again = history_.Redo(HistoryStep{document_, filePath_})) {
        document_ = std::move(again->document);
        if (again->filePath) {
            filePath_ = std::move(*again->filePath);
        }
    }
    ShowDocument();
}

}  // namespace qxe
