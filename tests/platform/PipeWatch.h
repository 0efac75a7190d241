#pragma once
// Named pipes where a program looks for its files, and a watch that answers whoever opens one
// to read: it opens and closes the writing end, which ends the reader's wait with an end of
// file. A program that would hang on a pipe goes on, and the test sees that it opened one.
#include <QFile>
#include <QString>
#include <QStringList>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

class PipeWatch {
public:
    explicit PipeWatch(const QStringList& paths) : paths_(paths)
    {
        for (const QString& p : paths_)
            made_ = ::mkfifo(QFile::encodeName(p).constData(), 0600) == 0 && made_;
        thread_ = std::thread([this] { run(); });
    }
    ~PipeWatch()
    {
        stop_ = true;
        thread_.join();
    }
    PipeWatch(const PipeWatch&) = delete;
    PipeWatch& operator=(const PipeWatch&) = delete;

    bool made() const { return made_; }
    // The pipes someone opened for reading, each once.
    QStringList opened() const
    {
        std::lock_guard lock(mutex_);
        return opened_;
    }

private:
    void run()
    {
        while (!stop_) {
            for (const QString& p : paths_) {
                // The program may have put a file of its own in the pipe's place.
                const QByteArray name = QFile::encodeName(p);
                struct stat st {};
                if (::lstat(name.constData(), &st) != 0 || !S_ISFIFO(st.st_mode))
                    continue;
                // Succeeds only while a reader has the pipe open, or waits in its open.
                const int fd = ::open(name.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (fd < 0)
                    continue;
                const bool pipe = ::fstat(fd, &st) == 0 && S_ISFIFO(st.st_mode);
                ::close(fd);
                if (!pipe)
                    continue;
                std::lock_guard lock(mutex_);
                if (!opened_.contains(p))
                    opened_ << p;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    const QStringList paths_;
    bool made_ = true;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    QStringList opened_;
    std::thread thread_;
};
