// The test play command of EditorSession (F5).
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "editor/editor_session.h"
#include "editor/test_play.h"

namespace qxe {

namespace {

constexpr PropertyBox MediaBoxes[] = {PropertyBox::Music, PropertyBox::Background,
                                      PropertyBox::ObjectPicture};

// The music and pictures the chart names that the game will not find in `folder`, where it
// looks for them: all of them when there is no folder yet.
std::vector<PropertyBox> MissingMedia(const EditorDocument& document, const std::string& folder) {
    std::vector<PropertyBox> missing;
    for (const PropertyBox box : MediaBoxes) {
        const std::string& name = HeaderText(document.header, box);
        if (name.empty()) {
            continue;
        }
        std::error_code error;
        const bool found = !folder.empty() && name.find('/') == std::string::npos &&
                           std::filesystem::is_regular_file(folder + "/" + name, error);
        if (!found) {
            missing.push_back(box);
        }
    }
    return missing;
}

std::string MissingMediaQuestion(const EditorDocument& document, const std::string& folder,
                                 const std::vector<PropertyBox>& missing) {
    if (folder.empty()) {
        return "このデータはまだ保存されていないため、音楽と画像が見つかりません。\r\n"
               "音楽と画像は、データをそれらと同じフォルダに保存すると使われます。\r\n"
               "音楽と画像なしでテストプレイしますか？";
    }
    std::string text = "データと同じフォルダ（" + folder + "）に次のファイルがありません。\r\n";
    for (const PropertyBox box : missing) {
        text += std::string(PropertyLabel(box)) + "：" + HeaderText(document.header, box) + "\r\n";
    }
    return text + "これらなしでテストプレイしますか？";
}

}  // namespace

void EditorSession::RemoveStaleTestPlays() {
    // A game that still runs may still be reading its stage: its file waits for a later start.
    if (RunningGame(GameExecutableName) == GameInstance::NotRunning) {
        RemoveStaleTestPlayFiles(place_.stateFolder);
    }
}

void EditorSession::TestPlay(TestPlayMode mode) {
    // The game plays the music itself: the editor's playback would sound over it.
    StopPlayback();
    // What is being typed is part of the chart to play, as it is for every command.
    TakeInTypedText();
    if (RunningGame(GameExecutableName) == GameInstance::Running) {
        ShowWarning("Tovarinth ORB はすでに起動されています。", AppTitle);
        return;
    }

    // The media are found beside the stage, as the game looks for them.
    const std::string folder =
        filePath_.empty() ? std::string() : std::filesystem::path(filePath_).parent_path().string();
    // A music file the game cannot open ends it before the play: the play goes without what is
    // missing, once the author has heard why.
    EditorDocument played = document_;
    const std::vector<PropertyBox> missing = MissingMedia(document_, folder);
    if (!missing.empty()) {
        const Message question{MissingMediaQuestion(document_, folder, missing), AppTitle,
                               MessageIcon::Question, MessageButtons::YesNo};
        if (host_.ShowMessage(question) != MessageAnswer::Yes) {
            return;
        }
        for (const PropertyBox box : missing) {
            HeaderText(played.header, box).clear();
        }
    }
    const auto bytes = PlayableStageBytes(played);
    if (!bytes) {
        ShowWarning(bytes.error(), AppTitle);
        return;
    }
    auto written = WriteTestPlayFile(folder, place_.tempFolder, bytes.value());
    if (!written) {
        ShowWarning("テストプレイ用のステージを書き込めませんでした。\r\n" + written.error(),
                    AppTitle);
        return;
    }
    const TestPlayFile file = written.value();
    const std::string stateFolder = place_.stateFolder;
    RememberTestPlayFile(stateFolder, file);
    // The game reads positions up to the stage's end; a cursor below it plays from the end.
    const int position = std::clamp(CursorPosition(), 0, static_cast<int>(document_.endPosition));
    // The removal needs nothing of the session, which may be gone when the game ends.
    const bool started = host_.StartWatchedProgram(
        GamePath(), TestPlayArguments(file, folder, position, mode), [file, stateFolder] {
            RemoveTestPlayFile(file);
            ForgetTestPlayFile(stateFolder, file);
        });
    if (!started) {
        RemoveTestPlayFile(file);
        ForgetTestPlayFile(stateFolder, file);
        ShowWarning(GameStartFailure(), AppTitle);
    }
}

}  // namespace qxe
