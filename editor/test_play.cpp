#include "editor/test_play.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "stage/file_io.h"
#include "stage/single_instance.h"

namespace qxe {

namespace {

constexpr const char* TestPlayExtension = ".sdt";

std::string WithSlash(std::string folder) {
    if (!folder.empty() && folder.back() != '/') {
        folder += '/';
    }
    return folder;
}

// Writes the bytes to a file created for them alone: mkstemps refuses every name that exists,
// so no file and no link an attacker placed there is ever followed or replaced.
stage::Result<std::string, std::string> WriteNewFile(const std::string& folder,
                                                     const std::string& bytes) {
    const std::string suffix = TestPlayExtension;
    std::string name = WithSlash(folder) + TestPlayFilePrefix + "XXXXXX" + suffix;
    const int fd = ::mkstemps(name.data(), static_cast<int>(suffix.size()));
    if (fd < 0) {
        return stage::Fail(std::string(std::strerror(errno)));
    }
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            const std::string reason = std::strerror(errno);
            ::close(fd);
            ::unlink(name.c_str());
            return stage::Fail(reason);
        }
        written += static_cast<std::size_t>(n);
    }
    if (::close(fd) != 0) {
        const std::string reason = std::strerror(errno);
        ::unlink(name.c_str());
        return stage::Fail(reason);
    }
    return name;
}

bool StartsWith(const std::string& text, const std::string& start) {
    return text.compare(0, start.size(), start) == 0;
}

bool IsTestPlayFileName(const std::filesystem::path& path) {
    const std::string name = path.filename().string();
    return StartsWith(name, TestPlayFilePrefix) && path.extension() == TestPlayExtension;
}

bool IsPrivateFolderName(const std::filesystem::path& path) {
    return StartsWith(path.filename().string(), TestPlayFolderPrefix);
}

std::string ListPath(const std::string& stateFolder) {
    return WithSlash(stateFolder) + TestPlayListName;
}

std::vector<std::string> ReadList(const std::string& stateFolder) {
    std::vector<std::string> paths;
    std::ifstream list(ListPath(stateFolder));
    for (std::string line; std::getline(list, line);) {
        if (!line.empty()) {
            paths.push_back(line);
        }
    }
    return paths;
}

void WriteList(const std::string& stateFolder, const std::vector<std::string>& paths) {
    std::error_code error;
    if (paths.empty()) {
        std::filesystem::remove(ListPath(stateFolder), error);
        return;
    }
    std::filesystem::create_directories(stateFolder, error);
    std::string text;
    for (const std::string& path : paths) {
        text += path + "\n";
    }
    // A list that cannot be kept only costs the clean-up of a file the editor did not see go.
    (void)stage::WriteFileReplacing(ListPath(stateFolder), text);
}

}  // namespace

stage::Result<TestPlayFile, std::string> WriteTestPlayFile(const std::string& documentFolder,
                                                           const std::string& tempFolder,
                                                           const std::string& bytes) {
    if (!documentFolder.empty()) {
        auto beside = WriteNewFile(documentFolder, bytes);
        if (beside) {
            return TestPlayFile{beside.value(), ""};
        }
    }
    std::string folder = WithSlash(tempFolder) + TestPlayFolderPrefix + "XXXXXX";
    if (::mkdtemp(folder.data()) == nullptr) {
        return stage::Fail(std::string(std::strerror(errno)));
    }
    auto inside = WriteNewFile(folder, bytes);
    if (!inside) {
        ::rmdir(folder.c_str());
        return stage::Fail(inside.error());
    }
    return TestPlayFile{inside.value(), folder};
}

void RemoveTestPlayFile(const TestPlayFile& file) {
    std::error_code error;
    std::filesystem::remove(file.path, error);
    if (!file.privateFolder.empty()) {
        // Removes the folder only when it is empty: nothing but our file was ever in it.
        std::filesystem::remove(file.privateFolder, error);
    }
}

void RememberTestPlayFile(const std::string& stateFolder, const TestPlayFile& file) {
    // A name with a line end could not be read back as one line; such a file is only removed
    // when the game is seen to end.
    if (stateFolder.empty() || file.path.find('\n') != std::string::npos) {
        return;
    }
    std::vector<std::string> paths = ReadList(stateFolder);
    paths.push_back(file.path);
    WriteList(stateFolder, paths);
}

void ForgetTestPlayFile(const std::string& stateFolder, const TestPlayFile& file) {
    if (stateFolder.empty()) {
        return;
    }
    std::vector<std::string> paths = ReadList(stateFolder);
    std::erase(paths, file.path);
    WriteList(stateFolder, paths);
}

void RemoveStaleTestPlayFiles(const std::string& stateFolder) {
    if (stateFolder.empty()) {
        return;
    }
    for (const std::string& listed : ReadList(stateFolder)) {
        const std::filesystem::path path(listed);
        std::error_code error;
        if (!path.is_absolute() || !IsTestPlayFileName(path) ||
            !std::filesystem::is_regular_file(std::filesystem::symlink_status(path, error))) {
            continue;
        }
        TestPlayFile file{listed, ""};
        if (IsPrivateFolderName(path.parent_path())) {
            file.privateFolder = path.parent_path().string();
        }
        RemoveTestPlayFile(file);
    }
    WriteList(stateFolder, {});
}

std::vector<std::string> TestPlayArguments(const std::string& file, int position,
                                           TestPlayMode mode) {
    const char* modeName = mode == TestPlayMode::Auto ? "auto" : "normal";
    // A test play is a chart in the making: it never counts as a play of the stage.
    return {"--play", file, "--from", std::to_string(position), "--mode", modeName, "--no-record"};
}

GameInstance RunningGame(const std::string& gameName) {
    // Taken and at once let go: held, the lock would keep the game from starting.
    const stage::InstanceLock probe = stage::TakeInstanceLock(gameName);
    return probe.state == stage::InstanceState::AlreadyRunning ? GameInstance::Running
                                                               : GameInstance::NotRunning;
}

std::string TemporaryFolder(const char* tmpdir) {
    if (tmpdir != nullptr && tmpdir[0] == '/') {
        return WithSlash(tmpdir);
    }
    return "/tmp/";
}

}  // namespace qxe
