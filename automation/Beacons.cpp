// The main and secondary beacons: the period, the hour window of the second file, the secondary
// cycle, the inactivity stop, the two panels and the play-now buttons.
#include "ui/TForm1.h"

#include <QPalette>

#include "automation/MessageRules.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"

namespace {

QString beaconCaption(bool secondaryNext, const QString& period, const QString& mark)
{
    return QLatin1String(secondaryNext ? "B2TEXT=ON.." : "BTEXT=ON..") + period + mark;
}

} // namespace

// ---------------------------------------------------------------- what a beacon plays

QString TForm1::BaliseAJouer() const
{
    return messagerules::hourWindowFile(EditBaliseFichier->text(), EditBaliseBisFichier->text(),
                                        SpinEditDebutBaliseBis->value(), SpinEditFinBaliseBis->value(),
                                        platform::clock().localNow().time().hour());
}

TForm1::BeaconChoice TForm1::NextBeacon() const
{
    const int every = SpinEditRecurrenceBalise2->value();
    if (!CheckBoxBalise2->isChecked() || every == 0 || Beacon2Counter != every)
        return {BeaconSource::Wave, BaliseAJouer()};
    if (RadioButtonB2Bh->isChecked())
        return {BeaconSource::HourAnnouncement, {}};
    if (RadioButtonHORAK->isChecked())
        return {BeaconSource::SpeakingClock, {}};
    return {BeaconSource::Wave, EditBalise2Fichier->text()};
}

void TForm1::StartBeacon(const BeaconChoice& beacon)
{
    switch (beacon.source) {
    case BeaconSource::HourAnnouncement: ButtonBHClick(); break;
    case BeaconSource::SpeakingClock: ButtonBckClick(); break;
    case BeaconSource::Wave: ButtonPlayWaveClick(); break;
    }
}

std::uint8_t TForm1::BeaconChannel() const
{
    if (!CheckBoxBaliseRepeteur->isChecked())
        return 3;
    return MenuPrioriteGauche->isChecked() ? 2 : MenuprioriteDroit->isChecked() ? 1 : 3;
}

void TForm1::AdvanceBeaconCycle()
{
    const int every = SpinEditRecurrenceBalise2->value();
    if (!CheckBoxBalise2->isChecked() || every == 0)
        return;
    if (++Beacon2Counter > every)
        Beacon2Counter = 1;
    LabelEtatBalise->setText(beaconCaption(Beacon2Counter == every, EditPeriodeBalise->text(), BeaconUnitMark));
}

void TForm1::RefreshBeaconCaption()
{
    const int every = SpinEditRecurrenceBalise2->value();
    Beacon2Counter = CheckBoxBalise2->isChecked() && every != 0 ? 1 : 0;
    LabelEtatBalise->setText(beaconCaption(Beacon2Counter == 1 && every == 1, EditPeriodeBalise->text(), BeaconUnitMark));
}

void TForm1::ShowBeaconHeld(bool held)
{
    // The palette alone: a style sheet would override it, and the red would never show.
    QPalette p = LabelEtatBalise->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive})
        p.setColor(group, QPalette::WindowText, held ? Qt::red : Qt::black);
    LabelEtatBalise->setPalette(p);
}

// ---------------------------------------------------------------- the period elapsed

void TForm1::TimerBaliseTimer()
{
    if (Muted)
        return;  // the timer runs on: the next period tries again
    TimerBalise.stop();
    if (!CheckBoxBalise->isChecked()) {
        BeaconPending = false;
        return;
    }
    const bool txKeyed = !ImageTXOn->isHidden() || !ImageTXOnLeft->isHidden() || !ImageTXOnRight->isHidden();
    const bool evenIfBusy = CheckBoxBaliseRelais->isChecked();
    const bool tone = CheckBoxTone->isChecked();
    const bool skip = (RepeaterOpen && tone && !evenIfBusy)
                      || (CheckBoxInactivityStop->isChecked() && BeaconStoppedByInactivity)
                      || (RepeaterOpen && !tone && !evenIfBusy && txKeyed) || LoopMessageRuns() || TimerWaitOut.enabled()
                      || (!SpeedButtonAuto->isChecked() && !ChannelsFreeWhileListening && !CheckBoxBaliseCanal->isChecked());
    if (skip) {
        TimerBalise.start();
        return;
    }

    const BeaconChoice beacon = NextBeacon();
    TimerBalise.start();
    // Busy: the end of the over or play plays it. Marked by what the beacon would play, so a
    // beacon due during the first over of the day is not lost for want of an earlier play.
    if (AudioMode == AudioPlaying || (AudioMode == AudioCapturing && !ImageRecordOn->isHidden())
        || (AudioMode == AudioIdle && (KeyingForReplay || KeyingForPlay))) {
        if (beacon.due())
            BeaconPending = true;
        return;
    }
    if (!beacon.due())
        return;
    if (beacon.source == BeaconSource::Wave)
        FileToPlay = beacon.file;

    if (AudioMode == AudioIdle) {
        ChannelSelector = BeaconChannel();
        KeepTxAfterPlay = false;
        StartBeacon(beacon);
    } else {
        StopCaptureForOutsideAnnouncement();
        if (beacon.source == BeaconSource::Wave) {
            PlayOrRelease();
        } else {
            StartBeacon(beacon);
            // Capture was stopped for it: an outside announcement that did not get under way
            // gives the card back.
            const bool underway = FilePlaying || KeyingForPlay || HourAnnouncementAwaited || TimerBH.running()
                                  || TimerHORAK.running();
            if (!underway && AudioMode == AudioIdle)
                ResumeCaptureAfterFailedPlay();
        }
    }
    BeaconPending = false;
    AdvanceBeaconCycle();
    StopForAnnouncement = false;
}

// ---------------------------------------------------------------- options

void TForm1::EditPeriodeBaliseChange()
{
    TimerBalise.stop();
    TimerBalise.setInterval(UpDownPeriodeBalise->position() * 1000 * BeaconUnitFactor);
    if (CheckBoxBalise->isChecked() && !Muted) {
        TimerBalise.start();
        LabelEtatBalise->setEnabled(true);
        RefreshBeaconCaption();
    }
}

void TForm1::BeaconAfterMute()
{
    // A period changed while muted left the timer stopped; the beacon runs whenever it is ticked.
    if (CheckBoxBalise->isChecked() && !TimerBalise.enabled())
        EditPeriodeBaliseChange();
}

void TForm1::ComboBoxPeriodeBaliseChange()
{
    const bool seconds = ComboBoxPeriodeBalise->currentIndex() == 1;
    BeaconUnitFactor = seconds ? 1 : 60;
    BeaconUnitMark = seconds ? QStringLiteral("\"") : QStringLiteral("'");
    EditPeriodeBaliseChange();
}

void TForm1::CheckBoxBaliseClick()
{
    const bool on = CheckBoxBalise->isChecked();
    TimerBalise.stop();
    LabelEtatBalise->setEnabled(on);
    CheckBoxInactivityStop->setEnabled(on);
    BeaconStoppedByInactivity = false;
    TimerInactivityStop.stop();
    ShowBeaconHeld(false);
    for (QCheckBox* box : {CheckBoxBaliseRepeteur, CheckBoxBaliseCanal, CheckBoxBaliseRelais, CheckBoxBalise2})
        box->setEnabled(on);
    if (!on) {
        SpinEditRecurrenceBalise2->setEnabled(false);
        CheckBoxB2Forcer->setEnabled(false);
        BeaconPending = false;
        return;
    }
    LabelEtatBalise->setText(beaconCaption(false, EditPeriodeBalise->text(), BeaconUnitMark));
    TimerBalise.start();
    if (!CheckBoxBalise2->isChecked()) {
        Beacon2Counter = 0;
        SpinEditRecurrenceBalise2->setEnabled(false);
        CheckBoxB2Forcer->setEnabled(false);
    } else {
        CheckBoxB2Forcer->setEnabled(CheckBoxBaliseRelais->isChecked());
        SpinEditRecurrenceBalise2->setEnabled(true);
    }
    RefreshBeaconCaption();
}

void TForm1::CheckBoxBalise2Click()
{
    if (!CheckBoxBalise2->isChecked()) {
        Beacon2Counter = 0;
        CheckBoxB2Forcer->setEnabled(false);
        SpinEditRecurrenceBalise2->setEnabled(false);
    } else {
        SpinEditRecurrenceBalise2->setEnabled(true);
        if (CheckBoxBaliseRelais->isChecked())
            CheckBoxB2Forcer->setEnabled(true);
    }
    RefreshBeaconCaption();
}

void TForm1::CheckBoxBaliseRelaisClick()
{
    CheckBoxB2Forcer->setEnabled(CheckBoxBalise->isChecked() && CheckBoxBaliseRelais->isChecked()
                                 && CheckBoxBalise2->isChecked());
}

void TForm1::SpinEditRecurrenceBalise2Change() { RefreshBeaconCaption(); }

void TForm1::CheckBoxInactivityStopClick()
{
    BeaconStoppedByInactivity = false;
    TimerInactivityStop.stop();
    ShowBeaconHeld(false);
}

void TForm1::SpinEditInactivityStopChange() { TimerInactivityStop.setInterval(SpinEditInactivityStop->value() * 60000); }

void TForm1::TimerInactivityStopTimer()
{
    BeaconStoppedByInactivity = true;
    TimerInactivityStop.stop();
    ShowBeaconHeld(true);
}

// ---------------------------------------------------------------- panels

void TForm1::MenuBaliseClick() { ShowAnnouncementPanel(PanelBalise); }
void TForm1::MenuBalise2Click() { ShowAnnouncementPanel(PanelBalise2); }

void TForm1::ButtonParcourirBaliseClick() { BrowseAnnouncementFile({EditBaliseFichier, ButtonB}, "FileError"); }
void TForm1::ButtonParcourirBaliseBisClick() { BrowseAnnouncementFile({EditBaliseBisFichier, ButtonBis}, "FileError"); }
void TForm1::ButtonParcourirBalise2Click() { BrowseAnnouncementFile({EditBalise2Fichier, ButtonB2}, "FileError"); }

void TForm1::BitBtnOKbaliseClick()
{
    AcceptAnnouncementFiles(PanelBalise, {{EditBaliseFichier, ButtonB}, {EditBaliseBisFichier, ButtonBis}});
}

void TForm1::BitBtnOKbalise2Click()
{
    if (RadioButtonB2Wave->isChecked() && !AcceptAnnouncementFiles(PanelBalise2, {{EditBalise2Fichier, ButtonB2}}))
        return;
    if (RadioButtonHORAK->isChecked())
        ButtonBck->setToolTip(EditBaliseHORAK->text());
    PanelBalise2->hide();
}

void TForm1::BitBtnTestBaliseClick()
{
    if (TestAnnouncementFile(EditBaliseFichier->text()))
        BeaconPending = false;
}

void TForm1::BitBtnTestBaliseBisClick()
{
    // This button's refusals read "Err :" with no blank before the text.
    auto refuse = [this](const char* id) {
        platform::dialogs().beep();
        PanelLastError->setText(QStringLiteral("Err :") + Text(id));
    };
    if (!MonitorOnly) {
        refuse("StopToPlay");
        return;
    }
    if (EditBaliseBisFichier->text().isEmpty()) {
        refuse("NothingToPlay");
        return;
    }
    FileToPlay = EditBaliseBisFichier->text();
    ButtonPlayWaveClick();
    BeaconPending = false;
}

void TForm1::BitBtnTestBalise2Click()
{
    if (RadioButtonB2Wave->isChecked()) {
        if (TestAnnouncementFile(EditBalise2Fichier->text()))
            BeaconPending = false;
        return;
    }
    if (!MonitorOnly) {
        ShowRefusal(Text("StopToPlay"));
        return;
    }
    if (RadioButtonB2Bh->isChecked()) {
        if (!HourPeerReady)
            SendHourHello();
    } else if (EditBaliseHORAK->text().isEmpty()) {
        ShowRefusal(Text("NothingToPlay"));
        return;
    } else {
        ButtonBckClick();
    }
    BeaconPending = false;
}

void TForm1::ButtonBClick() { PlayNowAnnouncement(EditBaliseFichier); }

void TForm1::ButtonBisClick()
{
    if (PlayNowAnnouncement(EditBaliseBisFichier))
        BeaconPending = false;
}

void TForm1::ButtonB2Click()
{
    if (PlayNowAnnouncement(EditBalise2Fichier))
        BeaconPending = false;
}

// ---------------------------------------------------------------- wiring

void TForm1::buildBeaconHandlers()
{
    using Handler = void (TForm1::*)();
    auto onClick = [this](QPushButton* b, Handler h) { connect(b, &QPushButton::clicked, this, [this, h] { (this->*h)(); }); };
    auto onToggle = [this](QCheckBox* c, Handler h) { connect(c, &QCheckBox::toggled, this, [this, h] { (this->*h)(); }); };
    auto onValue = [this](QSpinBox* s, Handler h) { connect(s, &QSpinBox::valueChanged, this, [this, h] { (this->*h)(); }); };

    connect(MenuBalise, &QAction::triggered, this, [this] { MenuBaliseClick(); });
    connect(MenuBalise2, &QAction::triggered, this, [this] { MenuBalise2Click(); });
    onClick(ButtonB, &TForm1::ButtonBClick);
    onClick(ButtonBis, &TForm1::ButtonBisClick);
    onClick(ButtonB2, &TForm1::ButtonB2Click);
    OpenPanelOnRightRelease(ButtonB, [this] { MenuBaliseClick(); });
    OpenPanelOnRightRelease(ButtonBis, [this] { MenuBaliseClick(); });
    OpenPanelOnRightRelease(ButtonB2, [this] { MenuBalise2Click(); });

    onClick(ButtonParcourirBalise, &TForm1::ButtonParcourirBaliseClick);
    onClick(ButtonParcourirBaliseBis, &TForm1::ButtonParcourirBaliseBisClick);
    onClick(ButtonParcourirBalise2, &TForm1::ButtonParcourirBalise2Click);
    onClick(BitBtnTestBalise, &TForm1::BitBtnTestBaliseClick);
    onClick(BitBtnTestBaliseBis, &TForm1::BitBtnTestBaliseBisClick);
    onClick(BitBtnTestBalise2, &TForm1::BitBtnTestBalise2Click);
    onClick(BitBtnOKbalise, &TForm1::BitBtnOKbaliseClick);
    onClick(BitBtnOKbalise2, &TForm1::BitBtnOKbalise2Click);

    onToggle(CheckBoxBalise, &TForm1::CheckBoxBaliseClick);
    onToggle(CheckBoxBalise2, &TForm1::CheckBoxBalise2Click);
    onToggle(CheckBoxBaliseRelais, &TForm1::CheckBoxBaliseRelaisClick);
    onToggle(CheckBoxInactivityStop, &TForm1::CheckBoxInactivityStopClick);
    onValue(SpinEditRecurrenceBalise2, &TForm1::SpinEditRecurrenceBalise2Change);
    onValue(SpinEditInactivityStop, &TForm1::SpinEditInactivityStopChange);
    connect(EditPeriodeBalise, &QLineEdit::textChanged, this, [this] { EditPeriodeBaliseChange(); });
    connect(ComboBoxPeriodeBalise, &QComboBox::currentIndexChanged, this, [this] { ComboBoxPeriodeBaliseChange(); });
    TimerBalise.onTimer = [this] { TimerBaliseTimer(); };
    TimerInactivityStop.onTimer = [this] { TimerInactivityStopTimer(); };
}
