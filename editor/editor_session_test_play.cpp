// The test play command of EditorSession (F5).
#include <algorithm>
#include <filesystem>

#include "editor/editor_session.h"
#include "editor/test_play.h"

namespace qxe {

void EditorSession::RemoveStaleTestPlays() {
    // A game that still runs may still be reading its stage: its file waits for a later start.
    if (RunningGame(GameExecutableName) == GameInstance::NotRunning) {
        RemoveStaleTestPlayFiles(place_.stateFolder);
    }
}

void EditorSession::TestPlay() {
    // What is being typed is part of the chart to play, as it is for every command.
    TakeInTypedText();
    if (RunningGame(GameExecutableName) == GameInstance::Running) {
        ShowWarning("Tovarinth ORB はすでに起動されています。", AppTitle);
        return;
    }
    const auto bytes = PlayableStageBytes(document_);
    if (!bytes) {
        ShowWarning(bytes.error(), AppTitle);
        return;
    }
    // The media are found beside the stage, as the game looks for them.
    const std::string folder =
        filePath_.empty() ? std::string() : std::filesystem::path(filePath_).parent_path().string();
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
        GamePath(), TestPlayArguments(file.path, position), [file, stateFolder] {
            RemoveTestPlayFile(file);
            ForgetTestPlayFile(stateFolder, file);
        });
    if (!started) {
        RemoveTestPlayFile(file);
        ForgetTestPlayFile(stateFolder, file);
        ShowWarning(std::string(GameExecutableName) + " を起動できませんでした。", AppTitle);
    }
}

}  // namespace qxe
