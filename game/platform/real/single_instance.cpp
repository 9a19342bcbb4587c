/*
 * Decides whether this process is the first copy for the user. It takes a non-blocking exclusive
 * flock, retried on interrupts, on a lock file in the writable runtime folder or in /tmp named by
 * user id, and keeps the descriptor open to hold the lock.
 */
#include "game/platform/real/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace {

std::string LockPath(const std::string& program) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && *runtime != '\0' && ::access(runtime, W_OK) == 0) {
        return std::string(runtime) + "/" + program + ".lock";
    }
    return "/tmp/" + program + "-" + std::to_string(::getuid()) + ".lock";
}

}  // namespace

GameInstanceLock::GameInstanceLock(const std::string& program) {
    fd_ = ::open(LockPath(program).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ < 0) {
        return;
    }
    int result = 0;
    do {
        result = ::flock(fd_, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        // Only a lock already held elsewhere (EWOULDBLOCK) makes this the second copy; any other
        // failure runs as first, unlocked.
        role_ = errno == EWOULDBLOCK ? InstanceRole::Second : InstanceRole::First;
        ::close(fd_);
        fd_ = -1;
    }
}

GameInstanceLock::~GameInstanceLock() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}
