#include "editor_fixture.h"

#include <unistd.h>

#include <cctype>
#include <fstream>
#include <sstream>

#include "stage/scramble.h"

using namespace qxe;

EditorTest::EditorTest()
    : model(host, ProgramPlace{scratch.Text(), state.Text() + "qxe/"},
            stage::MakeRandomByteSource(7)) {
    model.StartUp();
}

void EditorTest::MakeSavable(int bpm) {
    EnterBpm(0, std::to_string(bpm));
    EnterProperty(PropertyBox::Genre, "Techno");
    EnterProperty(PropertyBox::Music, "night.mid");
}

void EditorTest::EnterBpm(int r, const std::string& text) {
    model.TypeBpmText(r, text);
    model.CommitBpmCell(r);
}

void EditorTest::EnterEnd(const std::string& text) {
    model.TypeEndText(text);
    model.CommitEndPosition();
}

void EditorTest::EnterProperty(PropertyBox box, const std::string& text) {
    model.TypePropertyText(box, text);
    model.CommitProperty(box);
}

std::string EditorTest::SaveAs(const std::string& name, SaveMode mode) {
    host.AnswerNextFile(scratch.File(name));
    model.SaveStage(mode);
    return scratch.File(name);
}

void EditorTest::LoadFrom(const std::string& path) {
    if (model.HasUnsavedChanges()) {
        host.AnswerNextMessage(MessageAnswer::Discard);
    }
    host.AnswerNextFile(path);
    model.LoadStage();
}

void EditorTest::NewDocument() {
    host.AnswerNextMessage(model.HasUnsavedChanges() ? MessageAnswer::Discard : MessageAnswer::Yes);
    model.NewCommand();
}
