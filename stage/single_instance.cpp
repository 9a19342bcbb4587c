#include "stage/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace stage {

InstanceLock::~InstanceLock() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

std::string InstanceLockPath(const std::string& program) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && runtime[0] != '\0' && ::access(runtime, W_OK) == 0) {
        return std::string(runtime) + "/" + program + ".lock";
    }
    return "/tmp/" + program + "-" + std::to_string(::getuid()) + ".lock";
}

InstanceLock TakeInstanceLock(const std::string& program) {
    const std::string path = InstanceLockPath(program);
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        return InstanceLock(InstanceState::First, -1);
    }
    int result = 0;
    do {
        result = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result == 0) {
        return InstanceLock(InstanceState::First, fd);
    }
    const bool held = errno == EWOULDBLOCK;
    ::close(fd);
    return InstanceLock(held ? InstanceState::AlreadyRunning : InstanceState::First, -1);
}

}  // namespace stage
