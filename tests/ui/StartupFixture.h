#pragma once
// A program folder of its own, a virtual clock and card, and the start and quit of the program.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/VirtualWaveAudio.h"
#include "ui/ProgramFiles.h"
#include "ui/SettingsCodec.h"
#include "ui/TForm1.h"

class StartupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        SetProgramFolder(dir.path());
    }
    void TearDown() override
    {
        form.reset();
        SetProgramFolder(QString());
    }

    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

    QByteArray read(const char* name) const
    {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    void write(const char* name, const QByteArray& bytes) const
    {
        QFile::setPermissions(path(name), QFile::ReadOwner | QFile::WriteOwner);
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

    // A settings file of the header and these lines.
    void writeSettings(const QStringList& lines) const
    {
        QByteArray bytes = QByteArray::fromStdString(settings::headerLine()) + "\r\n";
        for (const auto& l : lines)
            bytes += l.toUtf8() + "\r\n";
        write(settings::kSettingsFile, bytes);
    }

    TForm1& start()
    {
        form.reset();
        TForm1::Unit1Initialization();
        form = std::make_unique<TForm1>();
        // What the window's frame gives at design and the skeleton does not yet.
        form->MenuPrioriteGauche->setChecked(true);
        form->FormCreate();
        form->FormActivate();
        clock->runDue();
        return *form;
    }

    void quit()
    {
        form->MenuQuitterClick();
        form.reset();
    }

    QStringList settingsLines() const
    {
        return ReadTextLines(path(settings::kSettingsFile)).value_or(QStringList{});
    }

    static QByteArray defaultsBytes()
    {
        return QByteArray::fromStdString(settings::joinLines(settings::defaultFile()));
    }

    QTemporaryDir dir;
    platform::ScopedVirtualClock clock;
    platform::ScopedVirtualWaveAudio card;
    platform::ScopedStubDialogs dialogs;
    std::unique_ptr<TForm1> form;
};
