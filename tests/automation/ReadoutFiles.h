#pragma once
// The read-out vocabulary in a program folder. Every file is a short sound of a byte value of
// its own, so that what was spoken can be read back from what the card played.
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/VirtualWaveAudio.h"
#include "tests/automation/WaveBytes.h"

namespace readoutfiles {

// Names without ".wav", with their byte values.
inline const std::vector<std::pair<QString, std::uint8_t>>& vocabulary()
{
    static const std::vector<std::pair<QString, std::uint8_t>> v = [] {
        std::vector<std::pair<QString, std::uint8_t>> w;
        for (int d = 0; d <= 9; ++d)
            w.emplace_back(QString::number(d), static_cast<std::uint8_t>(10 + d));
        w.emplace_back(QStringLiteral("on"), 30);
        w.emplace_back(QStringLiteral("off"), 31);
        w.emplace_back(QStringLiteral("s"), 32);
        w.emplace_back(QStringLiteral("scanning"), 33);
        return w;
    }();
    return v;
}

// 0.1 s of 8-bit mono at 11025 Hz: one play block.
inline void writeFile(const QString& path, std::uint8_t value)
{
    const auto bytes = wavebytes::wave({1, 1, 11025, -1, -1, 8, {}}, wavebytes::Bytes(1102, value));
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
}

// Every file of the vocabulary in programFolder/synthe, but those left out.
inline void writeAll(const QString& programFolder, const QStringList& leftOut = {})
{
    QDir(programFolder).mkpath(QStringLiteral("synthe"));
    for (const auto& [name, value] : vocabulary())
        if (!leftOut.contains(name))
            writeFile(QDir(programFolder).filePath(QStringLiteral("synthe/") + name + QStringLiteral(".wav")), value);
}

// What the played buffers said, from the index `from` on; a buffer of no read-out file is "?".
inline QStringList spoken(const std::vector<platform::VirtualWaveAudio::Written>& played, std::size_t from = 0)
{
    QStringList out;
    for (std::size_t i = from; i < played.size(); ++i) {
        QString name = QStringLiteral("?");
        for (const auto& [n, value] : vocabulary())
            if (!played[i].bytes.empty() && played[i].bytes.front() == value && played[i].bytes.back() == value)
                name = n;
        out << name;
    }
    return out;
}

} // namespace readoutfiles
