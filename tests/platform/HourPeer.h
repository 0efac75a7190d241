#pragma once
// The test peer of the hour channel in a process of its own, on this run's channel names.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <functional>

#include "platform/NamedObjects.h"

// Runs the window thread's events until `done` holds or a generous real-time limit passes (the
// machine may be loaded); false on the limit.
inline bool pumpUntil(const std::function<bool()>& done, int limitMs = 20000)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > limitMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
    }
    return true;
}

class HourPeer {
public:
    // Starts the peer with the script's options and waits until it listens.
    explicit HourPeer(const QStringList& options, const platform::ChannelNames& names = platform::channelNames())
    {
        EXPECT_TRUE(dir_.isValid());
        log_ = dir_.filePath(QStringLiteral("peer.log"));
        const auto q = [](const std::string& s) { return QString::fromStdString(s); };
        process_.setProgram(QStringLiteral(UNIFREQ_TEST_PROGRAMS "/hour_peer"));
        process_.setArguments(QStringList{QStringLiteral("--names"), q(names.mapping), q(names.mutex), q(names.event),
                                          QStringLiteral("--log"), log_}
                              + options);
        process_.start();
        EXPECT_TRUE(process_.waitForStarted(20000));
        EXPECT_TRUE(pumpUntil([this] { return logged("LISTENING") || logged("HOLDING"); })) << log().join('\n').toStdString();
    }
    // Asked to end, the peer closes the channel as a program leaving it does.
    ~HourPeer()
    {
        process_.terminate();
        if (!process_.waitForFinished(20000))
            process_.kill();
        process_.waitForFinished(20000);
    }
    // The texts received, without their times, the peer's own notes included.
    QStringList log() const
    {
        QFile f(log_);
        QStringList out;
        if (!f.open(QIODevice::ReadOnly))
            return out;
        for (const QByteArray& line : f.readAll().split('\n')) {
            const auto blank = line.indexOf(' ');
            if (blank > 0)
                out << QString::fromLatin1(line.mid(blank + 1));
        }
        return out;
    }
    bool logged(const QString& text) const { return log().contains(text); }
    bool finished() { return process_.waitForFinished(20000); }

private:
    QTemporaryDir dir_;
    QString log_;
    QProcess process_;
};
