// Detects a running instance of a program: an exclusive lock on a file that lives as long as
// the process. Used by the start-up of both programs, before any window.
#pragma once

#include <optional>
#include <string>

namespace stage {

enum class InstanceState { First, AlreadyRunning };

// Holds the lock until destroyed (or until the process ends).
class InstanceLock {
  public:
    InstanceLock(InstanceState state, int fd) : state(state), fd_(fd) {}
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;
    ~InstanceLock();

    const InstanceState state;

  private:
    int fd_ = -1;
};

// The lock file of `program` for this user: "<program>.lock" in the user's runtime folder (see
// UserRuntimeFolder), never in a folder that another user could write to; none without any
// runtime or cache folder.
std::optional<std::string> InstanceLockPath(const std::string& program);

// Takes the lock. When the lock file cannot be made at all (no folder for it, or something
// else than a file of the user's in its place) the program counts as the first, so that nobody
// else can keep the user from working.
InstanceLock TakeInstanceLock(const std::string& program);

}  // namespace stage
