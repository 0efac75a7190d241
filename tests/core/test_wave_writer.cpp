#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/WaveWriter.h"
#include "tests/platform/PipeWatch.h"

using wave::SaveLayout;

namespace {

std::vector<std::uint8_t> header(std::uint32_t data, std::uint16_t channels, std::uint32_t rate)
{
    auto le32 = [](std::vector<std::uint8_t>& v, std::uint32_t x) {
        for (int i = 0; i < 4; ++i)
            v.push_back(static_cast<std::uint8_t>(x >> (8 * i)));
    };
    auto le16 = [](std::vector<std::uint8_t>& v, std::uint16_t x) {
        v.push_back(static_cast<std::uint8_t>(x));
        v.push_back(static_cast<std::uint8_t>(x >> 8));
    };
    std::vector<std::uint8_t> h{'R', 'I', 'F', 'F'};
    le32(h, data + 36);
    for (char c : std::string("WAVEfmt "))
        h.push_back(static_cast<std::uint8_t>(c));
    le32(h, 16);
    le16(h, 1);
    le16(h, channels);
    le32(h, rate);
    le32(h, rate * channels);
    le16(h, channels);
    le16(h, 8);
    for (char c : std::string("data"))
        h.push_back(static_cast<std::uint8_t>(c));
    le32(h, data);
    return h;
}

} // namespace

TEST(WaveWriter, FileBytesForEachLayoutAndRate)
{
    // 16 frames: left byte 2k, right byte 2k + 1, so every sample names its source index.
    std::vector<std::uint8_t> rec(32);
    for (std::size_t i = 0; i < rec.size(); ++i)
        rec[i] = static_cast<std::uint8_t>(i);
    struct Case {
        SaveLayout layout;
        int divider;
        std::uint16_t channels;
        std::uint32_t rate;
        std::vector<std::uint8_t> samples;
    };
    const Case cases[] = {
        {SaveLayout::Stereo, 1, 2, 44100, [&] { return rec; }()},
        {SaveLayout::Stereo, 2, 2, 22050, {0, 1, 4, 5, 8, 9, 12, 13, 16, 17, 20, 21, 24, 25, 28, 29}},
        {SaveLayout::Stereo, 4, 2, 11025, {0, 1, 8, 9, 16, 17, 24, 25}},
        {SaveLayout::MonoLeft, 1, 1, 44100, {0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30}},
        {SaveLayout::MonoRight, 2, 1, 22050, {1, 5, 9, 13, 17, 21, 25, 29}},
        {SaveLayout::MonoRight, 4, 1, 11025, {1, 9, 17, 25}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.divider * 10 + static_cast<int>(c.layout));
        auto expected = header(static_cast<std::uint32_t>(c.samples.size()), c.channels, c.rate);
        expected.insert(expected.end(), c.samples.begin(), c.samples.end());
        EXPECT_EQ(wave::RecordWaveFile(rec.data(), rec.size(), 32, c.divider, c.layout), expected);
    }
}

TEST(WaveWriter, SampleCountIsEvenAndNeverReadsPastTheRecording)
{
    // 3 s as mono right at 11025 Hz: a quarter, halved, is odd, so one sample less.
    EXPECT_EQ(wave::SaveDataBytes(3 * 88200, 4, SaveLayout::MonoRight), 33074);
    EXPECT_EQ(wave::SaveDataBytes(3 * 88200, 1, SaveLayout::Stereo), 3 * 88200);
    EXPECT_EQ(wave::SaveDataBytes(0, 1, SaveLayout::Stereo), 0);
    // A replay length beyond the memory saves only what the memory holds.
    std::vector<std::uint8_t> rec(8, 7);
    const auto file = wave::RecordWaveFile(rec.data(), rec.size(), 1000, 1, SaveLayout::Stereo);
    EXPECT_EQ(file.size(), 44u + 8u);
}

TEST(WaveWriter, GroupsDigitsByThree)
{
    EXPECT_EQ(wave::GroupDigits(0), "0");
    EXPECT_EQ(wave::GroupDigits(999), "999");
    EXPECT_EQ(wave::GroupDigits(264600), "264 600");
    EXPECT_EQ(wave::GroupDigits(1234567), "1 234 567");
}

TEST(WaveWriter, ReplaceFileSwapsWholeFilesAndKeepsTheTargetOnFailure)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("take.wav"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old content that is longer than the new one");
    }
    const std::vector<std::uint8_t> bytes{1, 2, 3};
    ASSERT_EQ(wave::ReplaceFile(path.toStdString(), bytes), 0);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("\x01\x02\x03", 3));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("take.wav")});

    // A target that cannot be replaced stays as it was, and no temporary file is left behind.
    const QString busy = dir.filePath(QStringLiteral("busy.wav"));
    ASSERT_TRUE(QDir().mkpath(busy + QStringLiteral("/inside")));
    EXPECT_NE(wave::ReplaceFile(busy.toStdString(), bytes), 0);
    EXPECT_TRUE(QFileInfo(busy + QStringLiteral("/inside")).isDir());
    EXPECT_NE(wave::ReplaceFile(dir.filePath(QStringLiteral("no/such/dir.wav")).toStdString(), bytes), 0);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("take.wav")});

    EXPECT_EQ(wave::ProbeFile(dir.filePath(QStringLiteral("absent.wav")).toStdString()), 0);
    EXPECT_EQ(wave::ProbeFile(path.toStdString()), 0);
}

TEST(WaveWriter, TheSaveProbeTakesOnlyARegularFileAndNeverOpensAnythingElse)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pipePath = dir.filePath(QStringLiteral("pipe.wav"));
    PipeWatch pipe({pipePath});
    ASSERT_TRUE(pipe.made());
    const QString folder = dir.filePath(QStringLiteral("folder.wav"));
    ASSERT_TRUE(QDir().mkdir(folder));
    const QString file = dir.filePath(QStringLiteral("old.wav"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("RIFF");
    }
    const struct {
        QString path;
        int code;
    } cases[] = {{pipePath, EINVAL}, {folder, EISDIR}, {QStringLiteral("/dev/null"), EINVAL}, {file, 0},
                 {dir.filePath(QStringLiteral("absent.wav")), 0}};
    for (const auto& c : cases)
        EXPECT_EQ(wave::ProbeFile(QFile::encodeName(c.path).toStdString()), c.code) << c.path.toStdString();
    EXPECT_TRUE(pipe.opened().isEmpty());
}
