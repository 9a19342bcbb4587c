#include "stage/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace stage {

bool WriteAllBytes(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

namespace {

// The folder part of a path, with its final "/", or "" for a bare file name.
std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The file a write to `path` has to replace: a symbolic link is followed to its target (a
// relative target counts from the link's folder), as far as the kernel itself would follow.
std::string WriteTargetOf(std::string path) {
    constexpr int MaxLinkHops = 40;
    for (int hop = 0; hop < MaxLinkHops; ++hop) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            break;
        }
        std::string target(PATH_MAX, '\0');
        const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
        if (length <= 0 || static_cast<std::size_t>(length) >= target.size()) {
            break;
        }
        target.resize(static_cast<std::size_t>(length));
        path = target.front() == '/' ? target : FolderOf(path) + target;
    }
    return path;
}

// Opens a fresh temporary file in the folder of `path`; -1 when none can be created. The name
// is short, so that it fits wherever the final name fits, and hidden, so that a left-over from a
// crash never shows as a stage.
int CreateTemporaryBeside(const std::string& path, std::string& tempPath) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempPath =
            FolderOf(path) + ".~" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
        // 0666 lets the umask decide the permissions of a new file, as for any created file.
        const int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    return -1;
}

// Opens `path` for reading without ever waiting for a writer or a device, and fills `info`;
// -1 when it cannot be opened or is no regular file.
int OpenRegularFile(const std::string& path, struct stat& info) {
    // Ask first, so that opening a device or a pipe is never even tried.
    if (::stat(path.c_str(), &info) != 0) {
        return -1;
    }
    if (!S_ISREG(info.st_mode)) {
        return -1;
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return -1;
    }
    // The name may have been replaced between the two looks.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

WriteStatus WriteFileReplacing(const std::string& path, std::string_view bytes) {
    const std::string target = WriteTargetOf(path);
    std::string tempPath;
    const int fd = CreateTemporaryBeside(target, tempPath);
    if (fd < 0) {
        return WriteStatus::Failed;
    }
    struct stat existing {};
    const bool keepMode = ::stat(target.c_str(), &existing) == 0 && S_ISREG(existing.st_mode);
    const bool written = (!keepMode || ::fchmod(fd, existing.st_mode & 07777) == 0) &&
                         WriteAllBytes(fd, bytes) && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed || std::rename(tempPath.c_str(), target.c_str()) != 0) {
        // The caller may show errno's reason: keep the one of the step that failed.
        const int reason = errno;
        ::unlink(tempPath.c_str());
        errno = reason;
        return WriteStatus::Failed;
    }
    return WriteStatus::Written;
}

std::string SystemReason(int errorNumber) {
    return std::strerror(errorNumber);
}

Result<std::string, ReadFailure> ReadWholeFile(const std::string& path, std::size_t maxBytes) {
    struct stat info {};
    const int fd = OpenRegularFile(path, info);
    if (fd < 0) {
        const bool exists = ::stat(path.c_str(), &info) == 0;
        return Fail(exists && !S_ISREG(info.st_mode) ? ReadFailure::NotRegularFile
                                                     : ReadFailure::CannotOpen);
    }
    auto content = ReadOpenedFile(fd, maxBytes);
    ::close(fd);
    return content;
}

Result<std::string, ReadFailure> ReadOpenedFile(int fd, std::size_t maxBytes) {
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        return Fail(ReadFailure::CannotOpen);
    }
    if (!S_ISREG(info.st_mode)) {
        return Fail(ReadFailure::NotRegularFile);
    }
    if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
        return Fail(ReadFailure::TooLarge);
    }
    std::string content;
    content.reserve(static_cast<std::size_t>(info.st_size));
    char chunk[65536];
    for (;;) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got > 0) {
            content.append(chunk, static_cast<std::size_t>(got));
            // The file may grow while it is read.
            if (content.size() > maxBytes) {
                return Fail(ReadFailure::TooLarge);
            }
        } else if (got == 0) {
            return content;
        } else if (errno != EINTR) {
            return Fail(ReadFailure::CannotOpen);
        }
    }
}

bool IsReadableRegularFile(const std::string& path) {
    struct stat info {};
    const int fd = OpenRegularFile(path, info);
    if (fd < 0) {
        return false;
    }
    ::close(fd);
    return true;
}

}  // namespace stage
