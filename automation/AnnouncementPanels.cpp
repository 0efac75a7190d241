// The pattern every announcement panel follows: its menu item, browse, test, OK, the check box's
// status label, and the play-now buttons of the "Messages" group.
#include "ui/TForm1.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QMouseEvent>
#include <algorithm>
#include <vector>

#include "automation/PlayRules.h"
#include "automation/WaveFile.h"
#include "platform/Dialogs.h"

namespace {

// Runs its function when the right mouse button is released over the watched control.
class RightReleaseFilter final : public QObject {
public:
    RightReleaseFilter(QObject* parent, std::function<void()> fn) : QObject(parent), fn_(std::move(fn)) {}
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(e)->button() == Qt::RightButton)
            fn_();
        return false;
    }

private:
    std::function<void()> fn_;
};

void showFileError(const QString& text)
{
    platform::dialogs().messageBox(text, QApplication::applicationName(), platform::Dialogs::Ok, platform::Dialogs::Error);
}

} // namespace

void TForm1::ShowAnnouncementPanel(QWidget* panel, std::initializer_list<QWidget*> keep)
{
    for (QWidget* p : ConfigPanels)
        if (p != panel && std::find(keep.begin(), keep.end(), p) == keep.end())
            p->hide();
    panel->show();
}

QString TForm1::WaveFileRefusal(const QString& path, const char* cannotOpen) const
{
    // Checked as the player will read it, so that a file the player would refuse is refused here.
    std::vector<std::uint8_t> data;
    const auto r = wavefile::readFile(QFile::encodeName(path).toStdString(), data);
    if (r.error == wavefile::Error::None)
        return {};
    if (r.error == wavefile::Error::CannotOpen)
        return QStringLiteral("Err %1 : ").arg(r.systemError) + Text(cannotOpen);
    return QStringLiteral("Err : ") + Text(playrules::errorTextId(r.error));
}

bool TForm1::BrowseAnnouncementFile(const AnnouncementFile& f, const char* failText)
{
    const QString path = platform::dialogs().openFileName(QString(), QString(), QStringLiteral("Fichiers Son (*.wav *.WAV)"));
    if (path.isEmpty())
        return false;
    FileToPlay = path;
    const QString refusal = WaveFileRefusal(path, failText);
    const QString kept = refusal.isEmpty() ? path : QString();
    f.edit->setText(kept);
    if (f.hintButton)
        f.hintButton->setToolTip(kept);
    if (refusal.isEmpty())
        return true;
    showFileError(refusal);
    PanelLastError->setText(refusal);
    return false;
}

bool TForm1::TestAnnouncementFile(const QString& file)
{
    if (!MonitorOnly) {
        ShowRefusal(Text("StopToPlay"));
        return false;
    }
    if (file.isEmpty()) {
        ShowRefusal(Text("NothingToPlay"));
        return false;
    }
    FileToPlay = file;
    ButtonPlayWaveClick();
    return true;
}

bool TForm1::AcceptAnnouncementFiles(QWidget* panel, std::initializer_list<AnnouncementFile> files)
{
    for (const AnnouncementFile& f : files) {
        FileToPlay = f.edit->text();
        if (FileToPlay.isEmpty())
            continue;
        const QString refusal = WaveFileRefusal(FileToPlay, "FileError");
        if (refusal.isEmpty())
            continue;
        showFileError(refusal);
        PanelLastError->setText(refusal);
        f.edit->clear();
        if (f.hintButton)
            f.hintButton->setToolTip(QString());
        return false;
    }
    panel->hide();
    return true;
}

void TForm1::ShowAnnouncementState(QCheckBox* box, QLabel* label, const char* on, const char* off)
{
    const bool ticked = box->isChecked();
    label->setEnabled(ticked);
    label->setText(QString::fromLatin1(ticked ? on : off));
}

bool TForm1::PlayNowAnnouncement(QLineEdit* edit, bool courtesy)
{
    if (!MonitorOnly) {
        ShowRefusal(Text("StopToPlay"));
        return false;
    }
    if (edit->text().isEmpty()) {
        ShowRefusal(Text("NothingToPlay"));
        return false;
    }
    if (!courtesy)
        TimerLoopMessage.stop();
    FileToPlay = edit->text();
    ActiveLoopMessage = 0;
    LabelEtatLoop->setEnabled(false);
    LabelEtatLoop->setText(QString::fromLatin1(courtesy ? "LOOP=NO" : "MSG=NO"));
    ChannelSelector = 0;
    ButtonPlayWaveClick();
    return true;
}

void TForm1::OpenPanelOnRightRelease(QWidget* button, std::function<void()> open)
{
    button->installEventFilter(new RightReleaseFilter(button, std::move(open)));
}

void TForm1::ConnectAnnouncementFile(QPushButton* browse, QPushButton* test, AnnouncementFile f)
{
    connect(browse, &QPushButton::clicked, this, [this, f] { BrowseAnnouncementFile(f); });
    connect(test, &QPushButton::clicked, this, [this, f] { TestAnnouncementFile(f.edit->text()); });
}

bool TForm1::LoopMessageRuns() const
{
    return ActiveLoopMessage >= 1 && ActiveLoopMessage <= 6 && MessageLoop[static_cast<std::size_t>(ActiveLoopMessage)];
}
