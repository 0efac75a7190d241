// Both tone generators heard by a decoder of somebody else's: their sixteen keys go through the
// real sound layer into ALSA's file plugin, and multimon-ng reads the recording. Real time.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "companions/keyburst/TForm1.h"
#include "companions/sinefont/MainForm.h"
#include "platform/Dialogs.h"

namespace {

const QString kKeys = QStringLiteral("123A456B789C*0#D");

// What the default device plays is written, one file for each opening, as 16-bit mono at
// 22050 Hz: the raw input multimon-ng reads.
struct DecodedCard {
    QTemporaryDir home;
    QString recording;

    bool configure()
    {
        if (!home.isValid())
            return false;
        recording = home.filePath(QStringLiteral("played.raw"));
        QFile rc(home.filePath(QStringLiteral(".asoundrc")));
        if (!rc.open(QIODevice::WriteOnly))
            return false;
        rc.write(QStringLiteral("pcm.!default {\n type plug\n slave { pcm \"decoded\" format S16_LE rate 22050 channels 1 }\n}\n"
                                "pcm.decoded {\n type file\n slave.pcm null\n file \"%1\"\n format raw\n truncate false\n}\n")
                     .arg(recording)
                     .toUtf8());
        rc.close();
        // ALSA reads the user's configuration once, at its first use in this process.
        qputenv("HOME", home.path().toUtf8());
        return true;
    }

    // The openings in order (played.raw, then played.raw.0001, ...), a tenth of a second of
    // silence after each so that a key repeated across two openings would still count twice.
    QByteArray played() const
    {
        QStringList names = QDir(home.path()).entryList({QStringLiteral("played.raw*")}, QDir::Files, QDir::Name);
        QByteArray all;
        for (const QString& n : names) {
            QFile f(QDir(home.path()).filePath(n));
            if (f.open(QIODevice::ReadOnly))
                all += f.readAll();
            all += QByteArray(2 * 2205, '\0');
        }
        return all;
    }
};

// The keys multimon-ng hears in 16-bit mono 22050 Hz samples, in order.
QString decode(const QString& multimon, const QByteArray& raw, const QString& folder)
{
    const QString path = QDir(folder).filePath(QStringLiteral("decode.raw"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return QStringLiteral("(cannot write)");
    f.write(raw);
    f.close();
    QProcess p;
    p.start(multimon, {QStringLiteral("-q"), QStringLiteral("-a"), QStringLiteral("DTMF"), QStringLiteral("-t"),
                       QStringLiteral("raw"), path});
    if (!p.waitForFinished(30000))
        return QStringLiteral("(multimon-ng did not end)");
    QString keys;
    for (const QString& line : QString::fromLatin1(p.readAllStandardOutput()).split(QLatin1Char('\n')))
        if (line.startsWith(QStringLiteral("DTMF: ")) && line.size() > 6)
            keys += line.at(6);
    return keys;
}

} // namespace

TEST(CompanionsDecoder, AnOutsideDecoderReadsEveryKeyOfBothProgramsOnceInOrder)
{
    const QString multimon = QStandardPaths::findExecutable(QStringLiteral("multimon-ng"));
    if (multimon.isEmpty())
        GTEST_SKIP() << "multimon-ng is not installed (tools/deps.sh installs it)";
    DecodedCard card;
    ASSERT_TRUE(card.configure());
    platform::ScopedStubDialogs dialogs;

    {
        QTemporaryDir folder;
        sinefont::TForm1 sine(folder.path());
        sine.SpinEditDuree->setValue(150);
        sine.SpinEditSpacing->setValue(100);
        sine.EditDTMF->setText(kKeys);
        sine.MenuReplaylastDTMFClick();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !sine.TonePlaying && sine.ToneDeviceClosed; }, 20000));
        EXPECT_TRUE(dialogs->boxes.empty()) << dialogs->boxes.front().text.toStdString();
        EXPECT_EQ(sine.EditDTMF->text(), kKeys);
    }
    const QByteArray sinefontPlayed = card.played();
    for (const QString& n : QDir(card.home.path()).entryList({QStringLiteral("played.raw*")}, QDir::Files))
        QFile::remove(QDir(card.home.path()).filePath(n));

    {
        keyburst::TForm1 pad;
        for (QChar key : kKeys) {
            QPushButton* button = nullptr;
            for (QPushButton* b : pad.findChildren<QPushButton*>())
                if (b->text() == QString(key))
                    button = b;
            ASSERT_TRUE(button) << key.toLatin1();
            QTest::mousePress(button, Qt::LeftButton);
            QTest::qWait(200);
            QTest::mouseRelease(button, Qt::LeftButton);
        }
    }
    const QByteArray keyburstPlayed = card.played();

    EXPECT_EQ(decode(multimon, sinefontPlayed, card.home.path()), kKeys) << "Sinefont";
    EXPECT_EQ(decode(multimon, keyburstPlayed, card.home.path()), kKeys) << "Keyburst";
}
