/*
 * Writes a file by putting the bytes in a new temporary file in the same folder, flushing it to
 * disk and renaming it over the target, so the target is replaced whole or left as it was. Also
 * reads a regular file whole. The temporary stays beside the target because rename only moves a
 * name within one file system.
 */
#include "editor/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

namespace qxe {

namespace {

// A write may take fewer bytes than asked. The loop goes on from where the last write stopped, and
// retries a call interrupted by a signal (EINTR).
bool WriteAll(int fd, std::string_view bytes) {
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

// Opens a fresh temporary file in the folder of `path`; -1 when none can be created.
int CreateTemporaryBeside(const std::string& path, std::string& tempPath) {
    // Names are built from the process id and the attempt number. O_EXCL refuses a name that
    // already exists, so only EEXIST moves on to the next attempt; any other error is returned at
    // once as -1.
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempPath = path + ".tmp" + std::to_string(::getpid()) + "_" + std::to_string(attempt);
        // 0666 lets the umask decide the final permissions, as for any newly created file.
        const int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    return -1;
}

}  // namespace

WriteStatus WriteFileReplacing(const std::string& path, std::string_view bytes) {
    std::string tempPath;
    const int fd = CreateTemporaryBeside(path, tempPath);
    if (fd < 0) {
        return WriteStatus::Failed;
    }
    // The data is flushed before the rename, so the name never points at a file whose bytes are
    // not yet on disk. On any failure the temporary is unlinked and the target is untouched.
    const bool written = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed || std::rename(tempPath.c_str(), path.c_str()) != 0) {
        ::unlink(tempPath.c_str());
        return WriteStatus::Failed;
    }
    return WriteStatus::Written;
}

std::optional<std::string> ReadWholeFile(const std::string& path) {
    struct stat info {};
    // Directories and other non-regular paths give nullopt, as does a read error caught by bad().
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return std::nullopt;
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return std::nullopt;
    }
    std::ostringstream content;
    content << file.rdbuf();
    if (file.bad()) {
        return std::nullopt;
    }
    return content.str();
}

}  // namespace qxe
