// The settings reader of the window, through the whole start-up: a settings file of these
// bytes, start-up and quit on the virtual clock, card and ports, must show no fault; and the
// file that quit wrote, read at the next start, is written back the same.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "fuzz/FuzzTarget.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/ParallelPort.h"
#include "platform/SerialLines.h"
#include "platform/Shell.h"
#include "platform/VirtualWaveAudio.h"
#include "ui/ProgramFiles.h"
#include "ui/SettingsCodec.h"
#include "ui/TForm1.h"

#ifndef UNIFREQ_FUZZ_REPLAY
// The font library keeps caches to the end of the process: not a finding of ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
#endif

namespace {

void ensureApplication()
{
    if (QCoreApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "fuzz_startup";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    new QApplication(argc, argv);
}

QByteArray startAndQuit()
{
    TForm1::Unit1Initialization();
    {
        TForm1 form;
        form.FormCreate();
        form.FormActivate();
        platform::clock().waitWithMessages(0);
        form.MenuQuitterClick();
    }
    QFile f(ProgramFile(settings::kSettingsFile));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

UNIFREQ_FUZZ_TARGET(startup)
{
    ensureApplication();
    QTemporaryDir dir;
    FUZZ_CHECK(dir.isValid());
    const QString folderBefore = ProgramFolder();
    // The program makes its folder the current one; the fuzzer reads and writes its corpora
    // through paths relative to the folder it was started in.
    const QString currentBefore = QDir::currentPath();
    SetProgramFolder(dir.path());
    {
        QFile f(ProgramFile(settings::kSettingsFile));
        FUZZ_CHECK(f.open(QIODevice::WriteOnly));
        f.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    platform::ScopedVirtualClock clock;
    platform::ScopedVirtualWaveAudio card;
    platform::ScopedStubDialogs dialogs;
    platform::ScopedFakeSerialLines serial;
    serial->add(QStringLiteral("/dev/ttyS0"));
    platform::ScopedFakeParallelPort lpt;
    lpt->addresses = {0x378, 0, 0};
    platform::ScopedRecordingShell shell;

    const QByteArray first = startAndQuit();
    if (!first.isEmpty()) {
        const QByteArray second = startAndQuit();
        FUZZ_CHECK(second == first);
    }
    SetProgramFolder(folderBefore);
    QDir::setCurrent(currentBefore);
    return 0;
}
