#pragma once
// One copy of a program per folder: an advisory lock on the folder itself, held while the object
// lives. Nothing is written into the folder for it, the system lets it go with a copy that is
// killed, and programs started meanwhile do not inherit it.
#include <QString>

namespace platform {

class FolderLock {
public:
    enum class State {
        Held,
        TakenElsewhere,  // another copy holds it
        Unavailable,     // the folder cannot be opened, or its file system has no locks
    };

    explicit FolderLock(const QString& folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    State state() const { return state_; }
    // The system's error when the lock is unavailable.
    int error() const { return error_; }

private:
    int fd_ = -1;
    State state_ = State::Unavailable;
    int error_ = 0;
};

} // namespace platform
