/*
 * Builds an editor session on a scripted host. The scratch folder is the program's folder, the
 * state folder's "qxe/" holds the recovery copy, and a random byte source is seeded with 7 so that
 * runs repeat. Each Enter helper types into a box and then commits it, the way losing the focus
 * would. Every dialog answer is queued on the host before the command that asks for it.
 */
#include "editor_fixture.h"

#include <unistd.h>

#include <cctype>
#include <fstream>
#include <sstream>

#include "stage/scramble.h"

using namespace qxe;

EditorTest::EditorTest()
    : session(host, ProgramPlace{scratch.Text(), state.Text() + "qxe/"},
              stage::MakeRandomByteSource(7)) {
    session.StartUp();
}

void EditorTest::MakeSavable(int bpm) {
    // The BPM goes into the box of grid row 0, which is position 0 while the grid is at top 0.
    EnterBpm(0, std::to_string(bpm));
    EnterProperty(PropertyBox::Genre, "Techno");
    EnterProperty(PropertyBox::Music, "night.mid");
}

void EditorTest::EnterBpm(int r, const std::string& text) {
    session.TypeBpmText(r, text);
    session.CommitBpmCell(r);
}

void EditorTest::EnterEnd(const std::string& text) {
    session.TypeEndText(text);
    session.CommitEndPosition();
}

void EditorTest::EnterProperty(PropertyBox box, const std::string& text) {
    session.TypePropertyText(box, text);
    session.CommitProperty(box);
}

std::string EditorTest::SaveAs(const std::string& name, SaveMode mode) {
    host.AnswerNextFile(scratch.File(name));
    session.SaveStage(mode);
    return scratch.File(name);
}

void EditorTest::LoadFrom(const std::string& path) {
    // Discard is queued only when there is unsaved work. The file answer is queued after it, for
    // the file dialog.
    if (session.HasUnsavedChanges()) {
        host.AnswerNextMessage(MessageAnswer::Discard);
    }
    host.AnswerNextFile(path);
    session.LoadStage();
}

void EditorTest::NewDocument() {
    // Discard answers the question about unsaved work. Yes answers New's own question when nothing
    // is unsaved.
    host.AnswerNextMessage(session.HasUnsavedChanges() ? MessageAnswer::Discard
                                                       : MessageAnswer::Yes);
    session.NewCommand();
}
