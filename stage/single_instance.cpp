/*
 * Takes a non-blocking exclusive flock on a per-user lock file and keeps the descriptor in an
 * InstanceLock, whose destructor closes it and so releases the lock. Only a lock already held
 * elsewhere (EWOULDBLOCK) gives AlreadyRunning. Every other failure, including having no lock
 * path, counts as the first instance.
 */
#include "stage/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "stage/own_files.h"
#include "stage/user_folders.h"

namespace stage {

InstanceLock::~InstanceLock() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

std::optional<std::string> InstanceLockPath(const std::string& program) {
    const std::optional<std::string> runtime = UserRuntimeFolder(UserVariablesOfEnvironment());
    if (!runtime) {
        return std::nullopt;
    }
    return *runtime + program + ".lock";
}

InstanceLock TakeInstanceLock(const std::string& program) {
    const std::optional<std::string> path = InstanceLockPath(program);
    const int fd = path ? OpenOwnFile(*path) : -1;
    if (fd < 0) {
        return InstanceLock(InstanceState::First, -1);
    }
    int result = 0;
    // flock is tried again when a signal interrupts it; any other error ends the loop.
    do {
        result = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result == 0) {
        return InstanceLock(InstanceState::First, fd);
    }
    // errno is read before close, which could change it.
    const bool held = errno == EWOULDBLOCK;
    ::close(fd);
    return InstanceLock(held ? InstanceState::AlreadyRunning : InstanceState::First, -1);
}

}  // namespace stage
