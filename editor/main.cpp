// qxe, the stage editor: Qt's texts in Japanese, refuses a second instance, seeds the random
// source, shows EditorWindow with the desktop's dialogs as its host.
#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <variant>

#include "editor/command_line.h"
#include "editor/game_program.h"
#include "editor/qt/desktop_host.h"
#include "editor/qt/editor_window.h"
#include "editor/recovery_copy.h"
#include "editor/test_play.h"
#include "qt_common/japanese_qt.h"
#include "stage/single_instance.h"
#include "stage/user_folders.h"
#include "stage/version.h"

int main(int argc, char** argv) {
    using namespace qxe;
    // Before the toolkit starts: it makes the runtime folder a relative XDG_RUNTIME_DIR names.
    stage::UnsetIgnoredUserVariables();
    // The arguments before the toolkit: --help, --version and a wrong argument need no display.
    const EditorCommandLine commandLine = ParseEditorCommandLine({argv + 1, argv + argc});
    if (std::holds_alternative<EditorHelpRequest>(commandLine)) {
        std::printf("%s\n\n%s", EditorUsage, EditorHelp);
        return 0;
    }
    if (std::holds_alternative<EditorVersionRequest>(commandLine)) {
        stage::PrintVersion("qxe");
        return 0;
    }
    if (const auto* wrong = std::get_if<EditorArgumentError>(&commandLine)) {
        std::fprintf(stderr, "qxe: %s\n%s\n", wrong->reason.c_str(), EditorUsage);
        return EditorArgumentErrorStatus;
    }
    const std::optional<std::string> file = std::get<EditorRun>(commandLine).file;
    QApplication app(argc, argv);
    // The desktop entry that names the editor's windows (where the window system asks for it).
    QGuiApplication::setDesktopFileName("org.tovarinth.qxe");
    LoadQtJapanese(app);

    const stage::InstanceLock lock = stage::TakeInstanceLock("qxe");
    if (lock.state == stage::InstanceState::AlreadyRunning) {
        std::fprintf(stderr, "qxe: not started: the editor is already running\n");
        QMessageBox::warning(nullptr, AppTitle,
                             "Tovarinth Stage Editor はすでに起動されています。");
        return 0;
    }

    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const auto seed = static_cast<std::uint32_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());

    ProgramPlace place;
    place.programFolder = QCoreApplication::applicationDirPath().toStdString() + "/";
    place.stateFolder = EditorStateFolder(stage::UserVariablesOfEnvironment()).value_or("");
    place.tempFolder = TemporaryFolder(std::getenv("TMPDIR"));
    place.gameFolders = OtherGameFolders(place.programFolder, std::getenv("PATH"));
    // Made before the window, which it outlives; its dialogs belong to the window.
    DesktopHost host;
    EditorWindow window(host, place, stage::MakeRandomByteSource(seed));
    host.SetOwner(&window);
    window.StartUp();
    window.move(window.screen()->availableGeometry().center() - window.rect().center());
    window.show();
    // Over the shown window, so that a message about the file stands over the editor.
    if (file) {
        window.OpenStageFile(*file);
    }
    return app.exec();
}
