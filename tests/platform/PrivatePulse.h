#pragma once
// A PulseAudio server of our own, with one null sink, reached through ALSA's pulse plugin and
// recorded from the sink's monitor. Nothing of the machine's own sound set-up is touched: the
// server, its socket and ALSA's user configuration live in a temporary folder.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include "tests/platform/AlsaUserConfig.h"

#include <cstdint>
#include <optional>
#include <utility>
#include <cstdlib>
#include <string>
#include <vector>

namespace pulsetest {

class PrivatePulse {
public:
    // Makes ALSA's "default" the pulse plugin, until it goes.
    // extraAlsaConfig: more of ALSA's user configuration, for devices of the caller's own.
    explicit PrivatePulse(const QByteArray& extraAlsaConfig = {})
        : alsa_(dir_.path(), "pcm.!default { type pulse }\nctl.!default { type pulse }\n" + extraAlsaConfig)
    {
        if (!dir_.isValid() || !alsa_.written()) {
            why_ = "no ALSA configuration could be written";
            return;
        }
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("pulseaudio"));
        recorder_ = QStandardPaths::findExecutable(QStringLiteral("parec"));
        if (daemon.isEmpty() || recorder_.isEmpty()) {
            why_ = "pulseaudio or parec is not installed";
            return;
        }
        server_ = QStringLiteral("unix:") + dir_.filePath(QStringLiteral("native"));
        env_.set("XDG_RUNTIME_DIR", dir_.path().toUtf8());
        env_.set("PULSE_SERVER", server_.toUtf8());
        daemon_.setProgram(daemon);
        daemon_.setArguments({QStringLiteral("-n"), QStringLiteral("--daemonize=no"), QStringLiteral("--exit-idle-time=-1"),
                              QStringLiteral("--use-pid-file=no"), QStringLiteral("--disable-shm=yes"),
                              QStringLiteral("--log-target=stderr"), QStringLiteral("-L"),
                              QStringLiteral("module-null-sink sink_name=out rate=44100 channels=2"), QStringLiteral("-L"),
                              QStringLiteral("module-native-protocol-unix auth-anonymous=1 socket=") + dir_.filePath(QStringLiteral("native"))});
        daemon_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        daemon_.setStandardOutputFile(QProcess::nullDevice());
        daemon_.start();
        if (!daemon_.waitForStarted(5000)) {
            why_ = "pulseaudio did not start";
            return;
        }
        // Ready once a client gets an answer.
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 10000) {
            QProcess probe;
            probe.start(QStandardPaths::findExecutable(QStringLiteral("pactl")),
                        {QStringLiteral("--server=") + server_, QStringLiteral("info")});
            if (probe.waitForFinished(3000) && probe.exitCode() == 0) {
                ok_ = true;
                return;
            }
            if (daemon_.state() != QProcess::Running)
                break;
            QThread::msleep(50);
        }
        why_ = "pulseaudio did not answer";
    }
    ~PrivatePulse()
    {
        stopRecording();
        if (daemon_.state() != QProcess::NotRunning) {
            daemon_.terminate();
            if (!daemon_.waitForFinished(3000)) {
                daemon_.kill();
                daemon_.waitForFinished(3000);
            }
        }
    }
    bool ok() const { return ok_; }
    QString folder() const { return dir_.path(); }
    const char* why() const { return why_; }

    // The sink mixes ahead in blocks as long as the shortest latency its streams and recorders
    // ask for, and its monitor keeps what was mixed before a rewind: a stream's first samples and
    // a stop show there up to one block off. A recorder that asks for a short latency makes the
    // blocks short.
    void startRecording(int latencyMs = 20)
    {
        stopRecording();
        rec_.setProgram(recorder_);
        rec_.setArguments({QStringLiteral("--server=") + server_, QStringLiteral("-d"), QStringLiteral("out.monitor"),
                           QStringLiteral("--format=s16le"), QStringLiteral("--rate=44100"), QStringLiteral("--channels=2"),
                           QStringLiteral("--latency-msec=%1").arg(latencyMs), QStringLiteral("--raw")});
        rec_.setStandardOutputFile(dir_.filePath(QStringLiteral("rec.raw")));
        rec_.start();
        rec_.waitForStarted(5000);
        // The monitor's silence flows once the recording stream is up.
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 5000 && QFileInfo(dir_.filePath(QStringLiteral("rec.raw"))).size() < 44100)
            QThread::msleep(20);
    }
    // The left channel of what the sink played since startRecording().
    std::vector<std::int16_t> stopRecording()
    {
        std::vector<std::int16_t> left;
        if (rec_.state() == QProcess::NotRunning)
            return left;
        // What sounded until now is in the file once half a second more has come after it.
        const QString file = dir_.filePath(QStringLiteral("rec.raw"));
        const qint64 now = QFileInfo(file).size();
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 5000 && QFileInfo(file).size() < now + 88200)
            QThread::msleep(20);
        rec_.terminate();
        rec_.waitForFinished(3000);
        QFile f(dir_.filePath(QStringLiteral("rec.raw")));
        if (!f.open(QIODevice::ReadOnly))
            return left;
        const QByteArray raw = f.readAll();
        const auto* s = reinterpret_cast<const std::int16_t*>(raw.constData());
        for (qsizetype i = 0; i + 1 < raw.size() / 2; i += 2)
            left.push_back(s[i]);
        return left;
    }

private:
    // Sets environment variables and gives the old values back.
    struct Env {
        std::vector<std::pair<const char*, std::optional<QByteArray>>> saved;
        void set(const char* name, const QByteArray& value)
        {
            saved.emplace_back(name, qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt);
            qputenv(name, value);
        }
        ~Env()
        {
            for (auto it = saved.rbegin(); it != saved.rend(); ++it) {
                if (it->second)
                    qputenv(it->first, *it->second);
                else
                    qunsetenv(it->first);
            }
        }
    };
    QTemporaryDir dir_;
    ScopedAlsaUserConfig alsa_;
    Env env_;
    QString recorder_, server_;
    QProcess daemon_, rec_;
    bool ok_ = false;
    const char* why_ = "";
};

// Stretches of sound in a recording: where the level stays above a floor, with breaks shorter
// than `joinMs` counted as holes inside one stretch.
struct Stretch {
    double startMs, lengthMs;
    int holes;
};

inline std::vector<Stretch> stretches(const std::vector<std::int16_t>& s, int floor = 300, double joinMs = 60,
                                      double holeMs = 0.5, int rate = 44100)
{
    std::vector<Stretch> out;
    const auto join = static_cast<std::size_t>(joinMs * rate / 1000);
    const auto hole = static_cast<std::size_t>(holeMs * rate / 1000);
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && std::abs(s[i]) < floor)
            ++i;
        if (i == s.size())
            break;
        const std::size_t start = i;
        std::size_t last = i;
        int holes = 0;
        while (i < s.size()) {
            if (std::abs(s[i]) >= floor) {
                last = i++;
                continue;
            }
            std::size_t j = i;
            while (j < s.size() && std::abs(s[j]) < floor && j - last <= join)
                ++j;
            if (j == s.size() || j - last > join)
                break;
            if (j - i >= hole)
                ++holes;
            i = j;
        }
        out.push_back({start * 1000.0 / rate, (last + 1 - start) * 1000.0 / rate, holes});
        i = last + 1;
    }
    return out;
}

} // namespace pulsetest
