#pragma once
// ALSA reads the user's configuration once per process and keeps it: a test that needs PCMs of
// its own points ALSA at a home folder of its own, and gives the previous one back after.
#include <alsa/asoundlib.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtGlobal>

// A capture PCM named `name` that reads the raw file `infile` and plays into nothing.
inline QByteArray FilePluginPcm(const char* name, const QString& infile)
{
    return QStringLiteral("pcm.%1 {\n type file\n slave.pcm null\n file \"/dev/null\"\n infile \"%2\"\n format \"raw\"\n}\n")
        .arg(QString::fromLatin1(name), infile)
        .toUtf8();
}

// A playback PCM named `name` that writes what it plays, raw, into `outfile`.
inline QByteArray FilePluginPlaybackPcm(const char* name, const QString& outfile)
{
    return QStringLiteral("pcm.%1 {\n type file\n slave.pcm null\n file \"%2\"\n format \"raw\"\n}\n")
        .arg(QString::fromLatin1(name), outfile)
        .toUtf8();
}

class ScopedAlsaUserConfig {
public:
    // Writes `asoundrc` into `home` and makes it the configuration the next ALSA use reads.
    ScopedAlsaUserConfig(const QString& home, const QByteArray& asoundrc)
        : hadHome_(qEnvironmentVariableIsSet("HOME")), savedHome_(qgetenv("HOME"))
    {
        QFile rc(home + QStringLiteral("/.asoundrc"));
        written_ = rc.open(QIODevice::WriteOnly) && rc.write(asoundrc) == asoundrc.size();
        rc.close();
        qputenv("HOME", home.toUtf8());
        snd_config_update_free_global();
    }
    ~ScopedAlsaUserConfig()
    {
        if (hadHome_)
            qputenv("HOME", savedHome_);
        else
            qunsetenv("HOME");
        snd_config_update_free_global();
    }
    ScopedAlsaUserConfig(const ScopedAlsaUserConfig&) = delete;
    ScopedAlsaUserConfig& operator=(const ScopedAlsaUserConfig&) = delete;
    bool written() const { return written_; }

private:
    bool hadHome_;
    QByteArray savedHome_;
    bool written_ = false;
};
