#include "editor_fixture.h"

#include <unistd.h>

#include <cctype>
#include <fstream>
#include <sstream>

#include "stage/scramble.h"

using namespace qxe;

ScratchFolder::ScratchFolder() {
    static int counter = 0;
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string name =
        info ? std::string(info->test_suite_name()) + "_" + info->name() : std::string("editor");
    std::string safe;
    for (char c : name) {
        safe += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    }
    path_ = std::filesystem::temp_directory_path() / ("qxe_test_" + std::to_string(::getpid()) +
                                                      "_" + std::to_string(++counter) + "_" + safe);
    std::filesystem::create_directories(path_);
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(path_, ignored);
}

std::string ReadBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream file(path, std::ios::binary);
    file << bytes;
}

EditorTest::EditorTest()
    : model(host, ProgramPlace{scratch.path()}, stage::MakeRandomByteSource(7)) {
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
    host.AnswerNextFile(path);
    model.LoadStage();
}
