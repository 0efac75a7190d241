#pragma once
// The process's descriptors all taken, as a station with every client connected finds them. The
// limit is lowered first so that taking them is quick; both are given back at the end.
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

class UsedUpDescriptors {
public:
    UsedUpDescriptors()
    {
        ok_ = ::getrlimit(RLIMIT_NOFILE, &saved_) == 0;
        rlimit low = saved_;
        low.rlim_cur = std::min<rlim_t>(saved_.rlim_cur, 512);
        ok_ = ok_ && ::setrlimit(RLIMIT_NOFILE, &low) == 0;
        takeTheRest();
    }
    ~UsedUpDescriptors() { giveBack(); }
    UsedUpDescriptors(const UsedUpDescriptors&) = delete;
    UsedUpDescriptors& operator=(const UsedUpDescriptors&) = delete;

    // Whether the limit could be read and lowered (and, after giveBack, restored).
    bool ok() const { return ok_; }
    // The error of the open that found none left: EMFILE when they were all taken.
    int error() const { return error_; }

    // Frees n for the test's own use.
    void leave(int n)
    {
        for (; n > 0 && !taken_.empty(); --n) {
            ::close(taken_.back());
            taken_.pop_back();
        }
    }
    void takeTheRest()
    {
        for (int fd; (fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;)
            taken_.push_back(fd);
        error_ = errno;
    }
    bool giveBack()
    {
        for (int fd : taken_)
            ::close(fd);
        taken_.clear();
        if (!restored_)
            ok_ = ::setrlimit(RLIMIT_NOFILE, &saved_) == 0 && ok_;
        restored_ = true;
        return ok_;
    }

private:
    rlimit saved_{};
    std::vector<int> taken_;
    int error_ = 0;
    bool ok_ = false;
    bool restored_ = false;
};
