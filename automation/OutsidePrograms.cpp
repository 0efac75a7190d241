// Programs the station starts and closes: those of the code list, the volume control and the
// companion tone generators; and the wiring of the hour-announcement controls.
#include "ui/TForm1.h"

#include <QFileInfo>
#include <QUrl>

#include <cerrno>

#include "platform/Dialogs.h"
#include "platform/Shell.h"
#include "ui/ProgramFiles.h"

void TForm1::buildHourControls()
{
    TimerBH.onTimer = [this] { TimerBHTimer(); };
    TimerBHDone.onTimer = [this] { TimerBHDoneTimer(); };
    TimerHORAK.onTimer = [this] { TimerHORAKTimer(); };
    connect(ButtonBH, &QPushButton::clicked, this, [this] { ButtonBHClick(); });
    connect(ButtonBck, &QPushButton::clicked, this, [this] { ButtonBckClick(); });
    // The secondary beacon's panel, through its menu item.
    for (QWidget* b : {static_cast<QWidget*>(ButtonBH), static_cast<QWidget*>(ButtonBck)})
        OpenPanelOnRightRelease(b, [this] { MenuBalise2->trigger(); });
    connect(ButtonParcourirHORAK, &QPushButton::clicked, this, [this] { ButtonParcourirHORAKClick(); });

    connect(ButtonParcourirFileOpen, &QPushButton::clicked, this, [this] { ButtonParcourirFileOpenClick(); });
    connect(TestAppli, &QPushButton::clicked, this, [this] { TestAppliClick(); });
    connect(ButtonCancelAppli, &QPushButton::clicked, this, [this] { ButtonCancelAppliClick(); });
    connect(ButtonParcourirFileClose, &QPushButton::clicked, this, [this] { ButtonParcourirFileCloseClick(); });
    connect(ButtonTestAppliClose, &QPushButton::clicked, this, [this] { ButtonTestAppliCloseClick(); });
    connect(ButtonCancelAppliClose, &QPushButton::clicked, this, [this] { ButtonCancelAppliCloseClick(); });
    connect(SpeedButtonHP, &QToolButton::clicked, this, [this] { SpeedButtonHPClick(); });
    connect(ButtonTestDTMF, &QPushButton::clicked, this, [this] { ButtonTestDTMFClick(); });
}

// ------------------------------------------------------------------ the code list's programs

bool TForm1::RunOutsideProgram(const QString& path)
{
    if (path.isEmpty())
        return false;
    // A web address, a folder or a file one may not run is a document for the desktop.
    const QUrl url(path, QUrl::StrictMode);
    const QFileInfo info(path);
    if ((url.isValid() && url.scheme().size() > 1) || info.isDir() || (info.isFile() && !info.isExecutable()))
        return platform::shell().open(path);
    // Anything else is one program, its path taken as it stands: never a command line.
    return platform::shell().start(path, {}).ok;
}

void TForm1::ButtonParcourirFileOpenClick()
{
    const QString file = platform::dialogs().openExecutableName(QString(), QFileInfo(EditAppli->text()).path());
    if (!file.isEmpty())
        EditAppli->setText(file);
}

void TForm1::TestAppliClick()
{
    if (!RunOutsideProgram(EditAppli->text()))
        platform::dialogs().beep();
}

void TForm1::ButtonCancelAppliClick()
{
    EditAppli->clear();
    GroupBoxAppli->hide();
}

void TForm1::ButtonParcourirFileCloseClick()
{
    const QString file = platform::dialogs().openExecutableName(QString(), QFileInfo(EditAppliClose->text()).path());
    if (!file.isEmpty())
        EditAppliClose->setText(file);
}

void TForm1::ButtonTestAppliCloseClick()
{
    const QString path = EditAppliClose->text();
    if (path.isEmpty())
        return;
    // The whole path is tried only when the name found nothing, so one copy goes at a time.
    if (!platform::KillProcessByName(QFileInfo(path).fileName()))
        platform::KillProcessByName(path.toUpper());
}

void TForm1::ButtonCancelAppliCloseClick()
{
    EditAppliClose->clear();
    GroupBoxAppliClose->hide();
}

void TForm1::ButtonParcourirHORAKClick()
{
    const QString file = platform::dialogs().openExecutableName(QString(), QFileInfo(EditBaliseHORAK->text()).path());
    if (file.isEmpty())
        return;
    EditBaliseHORAK->setText(file);
    ButtonBck->setToolTip(file);
}

// ------------------------------------------------------------------ volume control and companions

void TForm1::SpeedButtonHPClick()
{
    struct Mixer {
        const char* program;
        QStringList args;
    };
    const Mixer mixers[] = {
        {"pavucontrol", {}},
        {"pavucontrol-qt", {}},
        {"gnome-control-center", {QStringLiteral("sound")}},
        {"mate-volume-control", {}},
        {"xfce4-mixer", {}},
        {"kmix", {}},
    };
    auto& sh = platform::shell();
    for (const auto& m : mixers) {
        const QString path = sh.findProgram(QString::fromLatin1(m.program));
        if (!path.isEmpty() && sh.start(path, m.args).ok)
            return;
    }
    // The card's own mixer in a terminal, where the desktop has none.
    const QString terminal = sh.findProgram(QStringLiteral("x-terminal-emulator"));
    const QString alsamixer = sh.findProgram(QStringLiteral("alsamixer"));
    if (!terminal.isEmpty() && !alsamixer.isEmpty() && sh.start(terminal, {QStringLiteral("-e"), alsamixer}).ok)
        return;
    platform::dialogs().messageBox(Text("NoVolumeControl"), QStringLiteral("UNIFREQ"), platform::Dialogs::Ok,
                                   platform::Dialogs::Warning);
}

void TForm1::ButtonTestDTMFClick()
{
    // Keyburst stands in only for a Sinefont that is not there; other failures are not reported.
    auto started = platform::shell().start(ProgramFile("Sinefont"), {});
    if (started.ok || started.error != ENOENT)
        return;
    started = platform::shell().start(ProgramFile("Keyburst"), {});
    if (started.ok || started.error != ENOENT)
        return;
    platform::dialogs().messageBox(Text("CompanionsNotFound"), QStringLiteral("UNIFREQ"), platform::Dialogs::Ok,
                                   platform::Dialogs::Error);
}
