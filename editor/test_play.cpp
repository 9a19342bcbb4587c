#include "editor/test_play.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <utility>

#include "stage/own_files.h"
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

// The random part that mkstemps and mkdtemp put in place of "XXXXXX".
constexpr std::size_t RandomPartLength = 6;

bool IsRandomPart(std::string_view text) {
    return text.size() == RandomPartLength && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
           });
}

// Whether `name` is prefix, the random part, suffix, and nothing else.
bool HasMadeForm(std::string_view name, std::string_view prefix, std::string_view suffix) {
    return name.size() == prefix.size() + RandomPartLength + suffix.size() &&
           name.starts_with(prefix) && name.ends_with(suffix) &&
           IsRandomPart(name.substr(prefix.size(), RandomPartLength));
}

bool IsPrivateFolderName(const std::string& name) {
    return HasMadeForm(name, TestPlayFolderPrefix, "");
}

// The path with the symbolic links of its folder resolved; the path itself when that fails.
std::string ResolvedPath(const std::string& path) {
    const std::filesystem::path file(path);
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::canonical(file.parent_path(), error);
    return error ? path : (folder / file.filename()).string();
}

class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Descriptor& operator=(Descriptor&& other) noexcept {
        std::swap(fd_, other.fd_);
        return *this;
    }
    ~Descriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    int get() const { return fd_; }

  private:
    int fd_ = -1;
};

// Removes a listed temporary stage as RemoveStaleTestPlayFiles says: each folder on the way is
// opened without following a link, and the file is looked at and removed inside the last one.
void RemoveListedFile(const std::string& listed) {
    std::vector<std::string> parts;
    for (const auto& part : std::filesystem::path(listed)) {
        parts.push_back(part.string());
    }
    if (parts.size() < 2 || parts.front() != "/" || !IsTestPlayFileName(parts.back())) {
        return;
    }
    Descriptor parent(-1);
    Descriptor folder(::open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    for (std::size_t i = 1; i + 1 < parts.size(); ++i) {
        if (folder.get() < 0 || parts[i] == "." || parts[i] == ".." || parts[i].empty()) {
            return;
        }
        Descriptor next(::openat(folder.get(), parts[i].c_str(),
                                 O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        parent = std::move(folder);
        folder = std::move(next);
    }
    if (folder.get() < 0) {
        return;
    }
    const std::string& name = parts.back();
    struct stat info {};
    if (::fstatat(folder.get(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISREG(info.st_mode) || info.st_uid != ::geteuid() ||
        ::unlinkat(folder.get(), name.c_str(), 0) != 0) {
        return;
    }
    // Its private folder goes only when it is ours and empty: nothing but our file was in it.
    const std::string& folderName = parts[parts.size() - 2];
    if (parent.get() >= 0 && IsPrivateFolderName(folderName) && ::fstat(folder.get(), &info) == 0 &&
        info.st_uid == ::geteuid()) {
        ::unlinkat(parent.get(), folderName.c_str(), AT_REMOVEDIR);
    }
}

std::string ListPath(const std::string& stateFolder) {
    return WithSlash(stateFolder) + TestPlayListName;
}

// The listed paths; none when the list is missing or is no file of ours (a link, a pipe, a
// device, far too large).
std::vector<std::string> ReadList(const std::string& stateFolder) {
    std::vector<std::string> paths;
    const auto text = stage::ReadOwnFile(ListPath(stateFolder), TestPlayListMaxBytes);
    if (!text) {
        return paths;
    }
    std::string_view rest = *text;
    while (!rest.empty()) {
        const std::size_t feed = rest.find('\n');
        const std::string_view line = rest.substr(0, feed);
        rest.remove_prefix(feed == std::string_view::npos ? rest.size() : feed + 1);
        if (!line.empty()) {
            paths.emplace_back(line);
        }
    }
    return paths;
}

void WriteList(const std::string& stateFolder, const std::vector<std::string>& paths) {
    std::error_code error;
    if (paths.empty()) {
        // A link in its place goes, never what it points to.
        std::filesystem::remove(ListPath(stateFolder), error);
        return;
    }
    std::string text;
    for (const std::string& path : paths) {
        text += path + "\n";
    }
    // A list that cannot be kept only costs the clean-up of a file the editor did not see go.
    (void)stage::WriteOwnFile(ListPath(stateFolder), text);
}

const std::string& ListedPathOf(const TestPlayFile& file) {
    return file.listedPath.empty() ? file.path : file.listedPath;
}

}  // namespace

stage::Result<TestPlayFile, std::string> WriteTestPlayFile(const std::string& documentFolder,
                                                           const std::string& tempFolder,
                                                           const std::string& bytes) {
    if (!documentFolder.empty()) {
        auto beside = WriteNewFile(documentFolder, bytes);
        if (beside) {
            return TestPlayFile{beside.value(), "", ResolvedPath(beside.value())};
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
    return TestPlayFile{inside.value(), folder, ResolvedPath(inside.value())};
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
    if (stateFolder.empty() || ListedPathOf(file).find('\n') != std::string::npos) {
        return;
    }
    std::vector<std::string> paths = ReadList(stateFolder);
    paths.push_back(ListedPathOf(file));
    WriteList(stateFolder, paths);
}

void ForgetTestPlayFile(const std::string& stateFolder, const TestPlayFile& file) {
    if (stateFolder.empty()) {
        return;
    }
    std::vector<std::string> paths = ReadList(stateFolder);
    std::erase(paths, ListedPathOf(file));
    WriteList(stateFolder, paths);
}

void RemoveStaleTestPlayFiles(const std::string& stateFolder) {
    if (stateFolder.empty()) {
        return;
    }
    for (const std::string& listed : ReadList(stateFolder)) {
        RemoveListedFile(listed);
    }
    WriteList(stateFolder, {});
}

bool IsTestPlayFileName(const std::string& name) {
    return HasMadeForm(name, TestPlayFilePrefix, TestPlayExtension);
}

std::vector<std::string> TestPlayArguments(const std::string& file, int position,
                                           TestPlayMode mode) {
    const char* modeName = mode == TestPlayMode::Auto ? "auto" : "normal";
    // A test play is a chart in the making: it never counts as a play of the stage.
    return {"--play", file, "--from", std::to_string(position), "--mode", modeName, "--no-record"};
}

std::vector<std::string> TestPlayArguments(const TestPlayFile& file,
                                           const std::string& documentFolder, int position,
                                           TestPlayMode mode) {
    std::vector<std::string> args = TestPlayArguments(file.path, position, mode);
    if (!file.privateFolder.empty() && !documentFolder.empty()) {
        args.insert(args.end(), {"--media-folder", documentFolder});
    }
    return args;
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
