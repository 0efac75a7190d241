// Which radio receives: the signal sources and squelch sliders; and the mute input on carrier
// detect, with its mute and unmute messages.
#include "ui/TForm1.h"

#include "core/SignalLogic.h"

namespace {

constexpr std::uint8_t kLeft = 2;
constexpr std::uint8_t kRight = 1;

} // namespace

// ---------------------------------------------------------------- reading the source

void TForm1::ReadSignalSource(bool duringOver, std::uint8_t& radioSourceChannels)
{
    const bool listening = !duringOver;
    // During an over in the mixed mode, the transponder side's line is ignored while both
    // transmitters are keyed.
    auto mask = [&](std::uint8_t bits) {
        if (!duringOver)
            return bits;
        return squelch::maskMixedMode(bits, MenuDuplexRepeTrans->isChecked(), MenuPrioriteGauche->isChecked(),
                                     MenuprioriteDroit->isChecked(), !ImageTXOn->isHidden());
    };

    if (MenuDetectionRadio->isChecked()) {
        std::optional<std::uint8_t> status;
        if (ListBoxPort->currentRow() >= 1 && ComPortOpen() && ComHandle)
            status = ComHandle->modemStatus();
        // A port that cannot be read gives no signal, so an over cannot hang on a lost line.
        if (!status) {
            ChannelSelector = 0;
            if (listening)
                radioSourceChannels = 0;
            return;
        }
        std::uint8_t bits = mask(squelch::serialChannels(*status, MenuSquelchCTSActiveLow->isChecked(),
                                                        MenusquelchDSRactiveLow->isChecked()));
        if (!PanelTransmettre->isHidden() && !PanelSimuSignal->isHidden())
            bits = static_cast<std::uint8_t>((CheckBoxSimuGauche->isChecked() ? kLeft : 0) |
                                             (CheckBoxSimuDroit->isChecked() ? kRight : 0));
        ChannelSelector = bits;
        if (listening)
            radioSourceChannels = bits;
        return;
    }
    if (MenuDetectionLPT->isChecked()) {
        std::uint8_t bits = 0;
        if (LptBaseAddress != 0)
            bits = mask(squelch::lptChannels(ReadLptStatus(LptBaseAddress), LptSquelchRight, LptSquelchLeft));
        ChannelSelector = bits;
        radioSourceChannels = bits;
        return;
    }
    if (MenuDetectionTCPIP->isChecked()) {
        const std::uint8_t bits = TcpClientConnected ? mask(TcpSquelchFlags & 3) : 0;
        ChannelSelector = bits;
        if (listening)
            radioSourceChannels = bits;
        return;
    }
    if (MenuDetectionAudio->isChecked())
        ChannelSelector = static_cast<std::uint8_t>((LevelReachesSlider(false) ? kRight : 0) |
                                                    (LevelReachesSlider(true) ? kLeft : 0));
}

void TForm1::MenuDetectionAudioClick()
{
    MenuDetectionAudio->setChecked(true);
    LabelEtatDetection->setText(QStringLiteral("DETECT=AUDIO"));
}

void TForm1::MenuDetectionRadioClick()
{
    MenuDetectionRadio->setChecked(true);
    LabelEtatDetection->setText(QStringLiteral("DETECT=RADIO COM"));
}

void TForm1::MenuDetectionLPTClick()
{
    MenuDetectionLPT->setChecked(true);
    LabelEtatDetection->setText(QStringLiteral("DETECT=RADIO LPT"));
}

void TForm1::MenuDetectionTCPIPClick()
{
    MenuDetectionTCPIP->setChecked(true);
    LabelEtatDetection->setText(QStringLiteral("DETECT=TCPIP"));
}

void TForm1::MenuSquelchCTSActiveLowClick() { MenuSquelchCTSActiveLow->setChecked(!MenuSquelchCTSActiveLow->isChecked()); }

void TForm1::MenusquelchDSRactiveLowClick() { MenusquelchDSRactiveLow->setChecked(!MenusquelchDSRactiveLow->isChecked()); }

void TForm1::RadioButtonLPTbasClick()
{
    LptSquelchRight = 0;
    LptSquelchLeft = 0;
}

void TForm1::RadioButtonLPThautClick()
{
    LptSquelchRight = 64;
    LptSquelchLeft = 32;
}

void TForm1::MenuSimuCOMCDClick() { SimulatedDcd = !SimulatedDcd; }

// ---------------------------------------------------------------- sliders and markers

void TForm1::TrackBarLeftChange() { SliderLeft = TrackBarLeft->value(); }

void TForm1::TrackBarRightChange() { SliderRight = TrackBarRight->value(); }

void TForm1::TrackBarRightButtonDown(const QString& controlName)
{
    if (controlName == TrackBarLeft->objectName()) {
        MarkerLeft = TrackBarLeft->value();
        PlaceMarkerLeft();
    } else if (controlName == TrackBarRight->objectName()) {
        MarkerRight = TrackBarRight->value();
        PlaceMarkerRight();
    }
}

void TForm1::PlaceMarkerLeft()
{
    ImageMarkerLeft->move(squelch::markerLeftEdge(PanelMarkerLeft->width(), MarkerLeft, ImageMarkerLeft->width()), 0);
}

void TForm1::PlaceMarkerRight()
{
    ImageMarkerRight->move(squelch::markerLeftEdge(PanelMarkerRight->width(), MarkerRight, ImageMarkerRight->width()), 0);
}

void TForm1::ImageMarkerLeftClick() { TrackBarLeft->setValue(MarkerLeft); }

void TForm1::ImageMarkerRightClick() { TrackBarRight->setValue(MarkerRight); }

// ---------------------------------------------------------------- the mute input

void TForm1::PlayMuteMessage(const QString& file)
{
    MuteMessageStarting = true;
    ButtonStopRecordClick();
    KeepTxAfterPlay = false;
    FileToPlay = file;
    PlayOrRelease();
    MuteMessageStarting = false;
}

void TForm1::MuteInputStep()
{
    const bool wasMuted = Muted;
    if (ListBoxPort->currentRow() < 1 || !CheckBoxMute->isChecked()) {
        Muted = false;
        MuteRepeatDue = false;
        TimerDelaiUnmute.stop();
        TimerRepeatMute.stop();
    } else {
        std::optional<std::uint8_t> status;
        if (ComPortOpen() && ComHandle)
            status = ComHandle->modemStatus();
        // A line that cannot be read is not a carrier.
        const bool active = (status && (*status & platform::kModemDcd)) || SimulatedDcd;
        if (active) {
            if (!Muted || MuteRepeatDue) {
                MuteRepeatDue = false;
                if (CheckBoxMuteMessage->isChecked() && !EditMuteFichier->text().isEmpty() && !UnmuteDelayElapsed) {
                    // The message goes out before the mute takes hold; a repeat lifts it only for the play.
                    Muted = false;
                    PlayMuteMessage(EditMuteFichier->text());
                }
                if (CheckBoxMuteMessage->isChecked() && SpinEditMuteMessage->value() != 0 && !TimerRepeatMute.running()) {
                    TimerRepeatMute.setInterval(SpinEditMuteMessage->value() * 60000);
                    TimerRepeatMute.start();
                }
                TimerDelaiUnmute.stop();
                UnmuteDelayElapsed = false;
            }
            Muted = true;
        } else {
            MuteRepeatDue = false;
            if (Muted || UnmuteDelayElapsed) {
                if (!TimerDelaiUnmute.running() && SpinEditDelaiUnmute->value() != 0 && !UnmuteDelayElapsed) {
                    TimerDelaiUnmute.setInterval(SpinEditDelaiUnmute->value() * 1000);
                    UnmuteDelayElapsed = false;
                    TimerDelaiUnmute.start();
                }
                if (!TimerDelaiUnmute.running()) {
                    Muted = false;
                    UnmuteDelayElapsed = false;
                    TimerDelaiUnmute.stop();
                    if (CheckBoxUnmuteMessage->isChecked() && !EditUnmuteFichier->text().isEmpty())
                        PlayMuteMessage(EditUnmuteFichier->text());
                }
            }
            if (!TimerDelaiUnmute.running())
                Muted = false;
        }
    }
    ImageMute->setVisible(Muted && MenuEnglish->isChecked());
    Imagemuet->setVisible(Muted && MenuFrancais->isChecked());
    if (wasMuted && !Muted)
        BeaconAfterMute();
}

void TForm1::CheckBoxMuteClick()
{
    if (!CheckBoxMute->isChecked())
        TimerRepeatMute.stop();
}

void TForm1::TimerRepeatMuteTimer()
{
    TimerRepeatMute.stop();
    // The mute holds; the next block that still finds the input active plays the message again.
    MuteRepeatDue = true;
}

void TForm1::TimerDelaiUnmuteTimer()
{
    TimerDelaiUnmute.stop();
    UnmuteDelayElapsed = true;
    const bool wasMuted = Muted;
    Muted = false;
    if (wasMuted)
        BeaconAfterMute();
}

// ---------------------------------------------------------------- controls

void TForm1::buildSignalSourceControls()
{
    // The frame builds the menu items and the message panels; the sources connect them.

    // Sliders and markers; the frame places them.
    auto slider = [](const char* name) {
        auto* t = named(new TTrackBar, name);
        t->setRange(0, 128);
        t->setValue(64);
        t->setTickPosition(QSlider::TicksBelow);
        t->setTickInterval(16);
        return t;
    };
    auto strip = [](const char* name) {
        auto* f = named(new QFrame, name);
        f->setFixedHeight(10);
        return f;
    };
    auto marker = [](const char* name, QFrame* on) {
        auto* l = named(new QLabel(QStringLiteral("\u25bc"), on), name);
        l->setFixedSize(10, 10);
        l->setAlignment(Qt::AlignCenter);
        return l;
    };
    TrackBarLeft = slider("TrackBarLeft");
    TrackBarRight = slider("TrackBarRight");
    PanelMarkerLeft = strip("PanelMarkerLeft");
    PanelMarkerRight = strip("PanelMarkerRight");
    ImageMarkerLeft = marker("ImageMarkerLeft", PanelMarkerLeft);
    ImageMarkerRight = marker("ImageMarkerRight", PanelMarkerRight);
    LabelEtatDetection = named(new QLabel(QStringLiteral("DETECT=AUDIO")), "LabelEtatDetection");
    ImageMute = named(new QLabel(QStringLiteral("MUTE")), "ImageMute");
    Imagemuet = named(new QLabel(QStringLiteral("MUET")), "Imagemuet");
    ImageMute->hide();
    Imagemuet->hide();

    // Handlers
    connect(MenuDetectionAudio, &QAction::triggered, this, [this] { MenuDetectionAudioClick(); });
    connect(MenuDetectionRadio, &QAction::triggered, this, [this] { MenuDetectionRadioClick(); });
    connect(MenuDetectionLPT, &QAction::triggered, this, [this] { MenuDetectionLPTClick(); });
    connect(MenuDetectionTCPIP, &QAction::triggered, this, [this] { MenuDetectionTCPIPClick(); });
    connect(MenuSquelchCTSActiveLow, &QAction::triggered, this, [this] {
        // Qt already flipped the tick on the click; the handler flips it, so undo Qt's first.
        MenuSquelchCTSActiveLow->setChecked(!MenuSquelchCTSActiveLow->isChecked());
        MenuSquelchCTSActiveLowClick();
    });
    connect(MenusquelchDSRactiveLow, &QAction::triggered, this, [this] {
        MenusquelchDSRactiveLow->setChecked(!MenusquelchDSRactiveLow->isChecked());
        MenusquelchDSRactiveLowClick();
    });
    connect(MenuSimuCOMCD, &QAction::triggered, this, [this] { MenuSimuCOMCDClick(); });
    connect(TrackBarLeft, &QSlider::valueChanged, this, [this] { TrackBarLeftChange(); });
    connect(TrackBarRight, &QSlider::valueChanged, this, [this] { TrackBarRightChange(); });
    connect(TrackBarLeft, &TTrackBar::rightButtonDown, this, [this] { TrackBarRightButtonDown(TrackBarLeft->objectName()); });
    connect(TrackBarRight, &TTrackBar::rightButtonDown, this, [this] { TrackBarRightButtonDown(TrackBarRight->objectName()); });
    // A strip laid out anew keeps its marker at the marker's place.
    new ResizeHook(PanelMarkerLeft, [this] { PlaceMarkerLeft(); });
    new ResizeHook(PanelMarkerRight, [this] { PlaceMarkerRight(); });
    new ClickHook(ImageMarkerLeft, [this] { ImageMarkerLeftClick(); });
    new ClickHook(PanelMarkerLeft, [this] { ImageMarkerLeftClick(); });
    new ClickHook(ImageMarkerRight, [this] { ImageMarkerRightClick(); });
    new ClickHook(PanelMarkerRight, [this] { ImageMarkerRightClick(); });
    connect(CheckBoxMute, &QCheckBox::toggled, this, [this] { CheckBoxMuteClick(); });
    TimerRepeatMute.onTimer = [this] { TimerRepeatMuteTimer(); };
    TimerDelaiUnmute.onTimer = [this] { TimerDelaiUnmuteTimer(); };
}

void TForm1::ReadSignalSource(bool duringOver) { ReadSignalSource(duringOver, RadioSourceChannels); }

bool TForm1::LevelReachesSlider(bool left) const
{
    return left ? LevelReachesSlider(PeakLeft, TrackBarLeft->value()) : LevelReachesSlider(PeakRight, TrackBarRight->value());
}
