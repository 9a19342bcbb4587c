// Keeps the game to one running copy per user: an exclusive flock on a lock file in the user's
// runtime folder (or /tmp), held for the life of the process. Used by main before any window.
#pragma once

#include <string>

enum class InstanceRole { First, Second };

class GameInstanceLock {
  public:
    // Takes the lock for this program name. A lock file that cannot be made at all lets the
    // game run: a missing runtime folder must not keep the player out.
    explicit GameInstanceLock(const std::string& program);
    ~GameInstanceLock();
    GameInstanceLock(const GameInstanceLock&) = delete;
    GameInstanceLock& operator=(const GameInstanceLock&) = delete;

    InstanceRole role() const { return role_; }

  private:
    int fd_ = -1;
    InstanceRole role_ = InstanceRole::First;
};
