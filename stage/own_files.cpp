#include "stage/own_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>

#include "stage/file_name.h"

namespace stage {

namespace {

// A file descriptor closed when it goes out of scope.
class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd_ >= 0) {
            const int reason = errno;
            ::close(fd_);
            errno = reason;
        }
    }
    int get() const { return fd_; }

  private:
    int fd_ = -1;
};

struct PathParts {
    std::string folder;  // without a final "/", except the root itself; "." for a bare name
    std::string name;
};

PathParts SplitPath(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return {".", path};
    }
    if (slash == 0) {
        return {"/", path.substr(1)};
    }
    return {path.substr(0, slash), path.substr(slash + 1)};
}

std::string WithoutFinalSlash(std::string folder) {
    while (folder.size() > 1 && folder.back() == '/') {
        folder.pop_back();
    }
    return folder;
}

// Makes every missing folder of the path, one component at a time (so that a path of any length
// ends in an error, never in deep recursion), each new one private to the user. 0 or an errno.
int MakeMissingFolders(const std::string& folder) {
    std::filesystem::path made;
    for (const std::filesystem::path& part : std::filesystem::path(folder)) {
        made /= part;
        struct stat info {};
        if (::stat(made.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
            continue;
        }
        // Another process may make the same folder at the same moment.
        if (::mkdir(made.c_str(), 0700) != 0 && errno != EEXIST) {
            return errno;
        }
    }
    return 0;
}

// Opens a folder of this user's; a symbolic link in its place or a folder of someone else's is
// refused with EPERM.
int OpenOwnFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ELOOP || errno == ENOTDIR) {
            errno = EPERM;
        }
        return -1;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || info.st_uid != ::geteuid()) {
        ::close(fd);
        errno = EPERM;
        return -1;
    }
    return fd;
}

// PrepareOwnFolder, giving the open folder; -1 with errno.
int PrepareOwnFolderFd(const std::string& path) {
    if (path.empty()) {
        errno = ENOENT;
        return -1;
    }
    const std::string folder = WithoutFinalSlash(path);
    if (const int error = MakeMissingFolders(folder); error != 0) {
        errno = error;
        return -1;
    }
    const int fd = OpenOwnFolder(folder);
    if (fd < 0) {
        return -1;
    }
    // A folder that an older version made with the default mode becomes private.
    struct stat info {};
    if (::fstat(fd, &info) != 0 || ((info.st_mode & 077) != 0 && ::fchmod(fd, 0700) != 0)) {
        const int reason = errno;
        ::close(fd);
        errno = reason;
        return -1;
    }
    return fd;
}

bool IsFolderOfUser(const std::string& folder) {
    struct stat info {};
    return ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
           info.st_uid == ::geteuid();
}

}  // namespace

Result<std::monostate, int> PrepareOwnFolder(const std::string& folder) {
    const Descriptor fd(PrepareOwnFolderFd(folder));
    if (fd.get() < 0) {
        return Fail(errno);
    }
    return std::monostate{};
}

WriteStatus WriteOwnFile(const std::string& path, std::string_view bytes) {
    const PathParts parts = SplitPath(path);
    if (parts.name.empty()) {
        errno = EISDIR;
        return WriteStatus::Failed;
    }
    const Descriptor folder(PrepareOwnFolderFd(parts.folder));
    if (folder.get() < 0) {
        return WriteStatus::Failed;
    }
    // A short hidden name, so that it fits wherever the final name fits.
    std::string tempName;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        tempName = ".~" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
        fd = ::openat(folder.get(), tempName.c_str(),
                      O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST) {
            return WriteStatus::Failed;
        }
    }
    if (fd < 0) {
        return WriteStatus::Failed;
    }
    const bool written = WriteAllBytes(fd, bytes) && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed ||
        ::renameat(folder.get(), tempName.c_str(), folder.get(), parts.name.c_str()) != 0) {
        const int reason = errno;
        ::unlinkat(folder.get(), tempName.c_str(), 0);
        errno = reason;
        return WriteStatus::Failed;
    }
    return WriteStatus::Written;
}

Result<std::string, ReadFailure> ReadOwnFile(const std::string& path, std::size_t maxBytes) {
    const PathParts parts = SplitPath(path);
    const Descriptor folder(OpenOwnFolder(parts.folder));
    if (folder.get() < 0) {
        return Fail(errno == EPERM ? ReadFailure::NotRegularFile : ReadFailure::CannotOpen);
    }
    // Asked first, so that opening a device or a pipe is never even tried.
    struct stat info {};
    if (::fstatat(folder.get(), parts.name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
        return Fail(ReadFailure::CannotOpen);
    }
    if (!S_ISREG(info.st_mode)) {
        return Fail(ReadFailure::NotRegularFile);
    }
    const Descriptor fd(
        ::openat(folder.get(), parts.name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0) {
        return Fail(errno == ELOOP ? ReadFailure::NotRegularFile : ReadFailure::CannotOpen);
    }
    return ReadOpenedFile(fd.get(), maxBytes);
}

int OpenOwnFile(const std::string& path) {
    const PathParts parts = SplitPath(path);
    const Descriptor folder(PrepareOwnFolderFd(parts.folder));
    if (folder.get() < 0) {
        return -1;
    }
    struct stat info {};
    if (::fstatat(folder.get(), parts.name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
        !S_ISREG(info.st_mode)) {
        errno = EPERM;
        return -1;
    }
    const int fd = ::openat(folder.get(), parts.name.c_str(),
                            O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0) {
        return -1;
    }
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) {
        ::close(fd);
        errno = EPERM;
        return -1;
    }
    return fd;
}

Result<std::monostate, std::string> WriteChoiceFile(const std::string& path,
                                                    std::string_view bytes) {
    std::string target = path;
    constexpr int MaxLinkHops = 40;
    for (int hop = 0;; ++hop) {
        struct stat link {};
        if (::lstat(target.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) {
            break;
        }
        const std::string folder = SplitPath(target).folder;
        if (!IsFolderOfUser(folder)) {
            return Fail(target + " is a symbolic link in a folder of someone else's");
        }
        if (link.st_uid != ::geteuid()) {
            return Fail(target + " is a symbolic link that another user made");
        }
        if (hop == MaxLinkHops) {
            return Fail(SystemReason(ELOOP));
        }
        std::string next(PATH_MAX, '\0');
        const ssize_t length = ::readlink(target.c_str(), next.data(), next.size());
        if (length <= 0 || static_cast<std::size_t>(length) >= next.size()) {
            return Fail(SystemReason(length < 0 ? errno : ENAMETOOLONG));
        }
        next.resize(static_cast<std::size_t>(length));
        target = next.front() == '/' ? next : WithSlash(folder) + next;
    }
    const std::string folder = SplitPath(target).folder;
    if (!IsFolderOfUser(folder)) {
        return Fail("the folder " + folder + " is not the player's own");
    }
    // Root may write any file: the player's read-only mark counts by the mode bits alone.
    struct stat existing {};
    if (::stat(target.c_str(), &existing) == 0 && S_ISREG(existing.st_mode) &&
        ((existing.st_mode & 0222) == 0 || ::access(target.c_str(), W_OK) != 0)) {
        return Fail(std::string("the file is read-only"));
    }
    if (WriteFileReplacing(target, bytes) != WriteStatus::Written) {
        return Fail(SystemReason(errno));
    }
    return std::monostate{};
}

}  // namespace stage
