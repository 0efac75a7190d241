// Analysis of the capture blocks on the main window: the opening tone, DTMF keys, the rules that
// open on them, and the tone panel.
#include "ui/TForm1.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QMenu>
#include <QSpinBox>
#include <QVBoxLayout>
#include <string>

#include "core/Detectors.h"
#include "core/BlockTransform.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"

namespace {

// One analyser serves every block: all analysis runs on the window thread.
analysis::SpectrumAnalyser& analyser()
{
    static analysis::SpectrumAnalyser a;
    return a;
}

// Numbers typed in the frequency field are whole numbers.
bool parseNumber(const QString& text, int& value)
{
    bool ok = false;
    value = text.trimmed().toInt(&ok);
    return ok;
}

} // namespace

void TForm1::AnalyseBlock(const std::array<std::int8_t, 4410>& samples)
{
    DtmfKeyInBlock.clear();
    analysis::ToneSettings tone;
    tone.filterHz = SpinEditJitter->value();
    tone.snDb = UpDownSNRatio->position();
    tone.calibration = ToneCalibration;
    analysis::DtmfSettings dtmf;
    dtmf.filterHz = SpinEditJitterDTMF->value();
    dtmf.snDb = UpDownDTMFSNRatio->position();
    dtmf.calibration = DtmfCalibration;

    analysis::Magnitudes m;
    analyser().magnitudes(samples, m);

    int f = 0;
    if (!MonitorOnly && parseNumber(ToneFrequencyText, f)) {
        tone.frequencyHz = f;
        if (analysis::ToneInSpectrum(m, tone))
            ToneDetected = true;
    }
    if (RunningSequences == 0 && (CheckBoxDTMF->isChecked() || CheckBoxDTMFDroit->isChecked())) {
        if (const char key = analysis::DtmfKeyInSpectrum(m, dtmf))
            DtmfKeyInBlock = QString(QChar::fromLatin1(key));
    }
}

void TForm1::AnalyseChannelForTone(bool left)
{
    AnalyseBlock(left ? AnalysisLeft : AnalysisRight);
    if (!(left ? CheckBoxDTMF : CheckBoxDTMFDroit)->isChecked())
        DtmfKeyInBlock.clear();
}

void TForm1::OpeningToneRule(bool left, bool analysed)
{
    if (UpDownToneFrequency->position() < 300)
        SubAudibleRule(left, analysed);
    else
        BurstRule(left);
}

void TForm1::SubAudibleRule(bool left, bool analysed)
{
    const std::uint8_t bit = left ? 2 : 1;
    bool& prev = left ? CtcssPrevLeft : CtcssPrevRight;
    if (analysis::SubAudibleRule(analysed, ToneDetected, prev)) {
        ChannelSelector |= bit;
        PanelCTCSS->setText(ToneFrequencyText);
    } else {
        ChannelSelector &= static_cast<std::uint8_t>(~bit);
        PanelCTCSS->setText(QStringLiteral("---"));
    }
}

void TForm1::BurstRule(bool left)
{
    const std::uint8_t bit = left ? 2 : 1;
    analysis::BurstState s{left ? BurstOnLeft : BurstOnRight, left ? BurstStartLeft : BurstStartRight,
                           left ? BurstEndLeft : BurstEndRight};
    SelectorBeforeBurst = ChannelSelector;
    ChannelSelector &= static_cast<std::uint8_t>(~bit);
    // The monotonic clock times the burst: a burst across midnight or a clock step stays right.
    const auto event = analysis::BurstRule(s, ToneDetected, platform::clock().monotonicMs(),
                                           UpDownMinTone->position(), UpDownMaxTone->position());
    if (event == analysis::BurstEvent::Accepted) {
        ChannelSelector |= bit;
    } else if (event == analysis::BurstEvent::Refused) {
        ToneDetected = false;
        ChannelSelector = SelectorBeforeBurst;
    }
    (left ? BurstOnLeft : BurstOnRight) = s.on;
    (left ? BurstStartLeft : BurstStartRight) = s.startMs;
    (left ? BurstEndLeft : BurstEndRight) = s.endMs;
}

void TForm1::DropConflictingDtmfKeys(QString& left)
{
    if (!DtmfKeyInBlock.isEmpty() && !left.isEmpty() && DtmfKeyInBlock != left) {
        DtmfKeyInBlock.clear();
        left.clear();
    }
}

void TForm1::CollectBlockDtmfKey(const QString& left)
{
    if (!CheckBoxDTMF->isChecked() && !CheckBoxDTMFDroit->isChecked())
        return;
    DtmfKeyInBlock = QString::fromStdString(analysis::JoinKeys(DtmfKeyInBlock.toStdString(), left.toStdString()));
    CollectDtmfKey();
}

// ---------------------------------------------------------------- tone panel

void TForm1::MenuToneClick()
{
    PanelTone->show();
    static const char* const others[] = {"PanelDTMF",    "GroupBoxAppli", "GroupBoxAppliClose", "PanelCarteSon",
                                         "PanelTransmettre", "PanelIdent", "PanelMute",        "PanelFermeture",
                                         "PanelOuverture", "PanelBalise", "PanelBalise2",      "PanelStandby",
                                         "PanelSaveRecord", "PanelMessageX", "PanelPorts",      "PanelCom",
                                         "PanelLPT"};
    for (const char* name : others)
        if (auto* w = findChild<QWidget*>(QString::fromLatin1(name)))
            w->hide();
}

void TForm1::EditToneFrequencyChange()
{
    const QString text = EditToneFrequency->text();
    if (text.isEmpty())
        return;
    int value = 0;
    if (!parseNumber(text, value)) {
        EditToneFrequency->setText(ToneFrequencyText);
        return;
    }
    if (value < 50 || value > 2500)
        return;
    if (text == QLatin1String("301")) {
        UpDownToneFrequency->setPosition(305);
        UpDownToneFrequency->setIncrement(5);
    }
    const bool burstLimits = value > 300;
    if (!burstLimits) {
        PanelSubAudible->setText(QStringLiteral("Sub-audible"));
        UpDownToneFrequency->setIncrement(1);
        if (CheckBoxTone->isChecked())
            LabelEtatTone->setText(QStringLiteral("TONE=ON (CTCSS)"));
    } else {
        PanelSubAudible->setText(QStringLiteral("Audible"));
        UpDownToneFrequency->setIncrement(5);
        UpDownDelaiFermeture->setEnabled(true);
        if (CheckBoxTone->isChecked())
            LabelEtatTone->setText(QStringLiteral("TONE=ON (AUDIO)"));
    }
    for (QWidget* w : {static_cast<QWidget*>(UpDownMinTone), static_cast<QWidget*>(UpDownMaxTone),
                       static_cast<QWidget*>(EditMinTone), static_cast<QWidget*>(EditMaxTone)})
        w->setEnabled(burstLimits);
    // After "301" the field reads "305": that is the frequency kept.
    ToneFrequencyText = EditToneFrequency->text();
}

void TForm1::BitBtnOKToneClick()
{
    const QString text = EditToneFrequency->text();
    if (text.isEmpty()) {
        platform::dialogs().beep();
        return;
    }
    int value = 0;
    if (!parseNumber(text, value) || value < 50 || value > 2500) {
        platform::dialogs().beep();
        EditToneFrequency->setFocus();
        return;
    }
    PanelTone->hide();
}

void TForm1::UpDownMinToneClick()
{
    if (UpDownMinTone->position() > UpDownMaxTone->position() - 5)
        UpDownMinTone->setPosition(UpDownMaxTone->position() - 5);
    EditMinTone->setText(QString::number(UpDownMinTone->position() / 10.0));
}

void TForm1::UpDownMaxToneClick()
{
    if (UpDownMaxTone->position() < UpDownMinTone->position() + 5)
        UpDownMaxTone->setPosition(UpDownMinTone->position() + 5);
    EditMaxTone->setText(QString::number(UpDownMaxTone->position() / 10.0));
}

void TForm1::SpinEditCorrectionChange() { ToneCalibration = 1.0 + SpinEditCorrection->value() / 1000.0; }

void TForm1::SpinEditDTMFCorrectionChange() { DtmfCalibration = 1.0 + SpinEditDTMFCorrection->value() / 1000.0; }

void TForm1::CheckBoxToneClick()
{
    const bool autoOn = LabelEtatMode->text() == QLatin1String("AUTO=ON");
    if (CheckBoxTone->isChecked()) {
        LabelEtatTone->setEnabled(true);
        LabelEtatTone->setText(PanelSubAudible->text() == QLatin1String("Audible") ? QStringLiteral("TONE=ON (AUDIO)")
                                                                                   : QStringLiteral("TONE=ON (CTCSS)"));
        if (autoOn) {
            if (AudioMode == AudioCapturing || ToneChangeByDtmf) {
                StopByAutoTone = true;
                ButtonStopRecordClick();
                StopByAutoTone = false;
            }
            if (ToneChangeByDtmf) {
                ButtonTXOFFClick();
                ChannelSelector = 0;
            }
            RepeaterOpen = false;
            ImageRPTOff->show();
            ImageRPTOn->hide();
            ShowActivityState(6);
            if (SpeedButtonAuto->isChecked())
                ButtonStartRecordClick();
        } else {
            RepeaterOpen = true;
            ImageRPTOn->show();
            ImageRPTOff->hide();
        }
        if (LabelEtatPing->text() != QLatin1String("PING=NO"))
            LabelEtatPing->setEnabled(true);
    } else {
        LabelEtatTone->setEnabled(false);
        LabelEtatTone->setText(QStringLiteral("TONE=OFF"));
        RepeaterOpen = true;
        ImageRPTOn->show();
        ImageRPTOff->hide();
        if (autoOn && !TimerWaitOut.running())
            ShowActivityState(2);
    }
}

void TForm1::buildToneControls()
{
    auto spin = [&](const char* name, int min, int max, int step, int value) {
        auto* s = named(new QSpinBox, name);
        s->setRange(min, max);
        s->setSingleStep(step);
        s->setValue(value);
        return s;
    };
    auto upDown = [&](const char* name, int min, int max, int step, int position, QLineEdit* associate) {
        auto* u = named(new UpDown, name);
        u->setRange(min, max);
        u->setIncrement(step);
        u->setPosition(position);
        if (associate)
            u->setAssociate(associate);
        return u;
    };
    auto edit = [&](const char* name, const char* text) {
        auto* e = named(new QLineEdit(QString::fromLatin1(text)), name);
        e->setMaximumWidth(60);
        return e;
    };
    auto label = [&](const char* name, const char* text) { return named(new QLabel(QString::fromLatin1(text)), name); };

    PanelTone = named(new QFrame, "PanelTone");
    PanelTone->setFrameShape(QFrame::StyledPanel);
    auto* g = new QGridLayout(PanelTone);
    PanelToneTitre = label("PanelToneTitre", "TONE CONFIGURATION");
    PanelToneTitre->setAlignment(Qt::AlignCenter);
    PanelToneTitre->setWordWrap(true);
    g->setVerticalSpacing(3);
    // The help and close buttons on the title row stay in view above the settings.
    ButtonHelpTone = named(new QPushButton(QStringLiteral("?")), "ButtonHelpTone");
    ButtonHelpTone->setFixedWidth(26);
    BitBtnOKTone = named(new QPushButton(QStringLiteral("OK")), "BitBtnOKTone");
    BitBtnOKTone->setFixedWidth(48);
    auto* title = new QHBoxLayout;
    title->addWidget(PanelToneTitre, 1);
    title->addWidget(ButtonHelpTone);
    title->addWidget(BitBtnOKTone);
    g->addLayout(title, 0, 0, 1, 4);
    // The option that asks for the tone sits above the tone's settings.
    if (QLayout* waiting = CheckBoxTone->parentWidget() ? CheckBoxTone->parentWidget()->layout() : nullptr)
        waiting->removeWidget(CheckBoxTone);
    g->addWidget(CheckBoxTone, 1, 0, 1, 4);

    LabelToneFrequency = label("LabelToneFrequency", "Tone frequency (Hz)");
    EditToneFrequency = edit("EditToneFrequency", "1750");
    UpDownToneFrequency = upDown("UpDownToneFrequency", 50, 2500, 5, 1750, EditToneFrequency);
    PanelSubAudible = label("PanelSubAudible", "Audible");
    PanelSubAudible->setFrameShape(QFrame::Panel);
    PanelSubAudible->setFrameShadow(QFrame::Sunken);
    g->addWidget(LabelToneFrequency, 2, 0);
    g->addWidget(EditToneFrequency, 2, 1);
    g->addWidget(UpDownToneFrequency, 2, 2);
    g->addWidget(PanelSubAudible, 2, 3);

    LabelJitter = label("LabelJitter", "Filter BW (Hz)");
    SpinEditJitter = spin("SpinEditJitter", 5, 105, 10, 25);
    LabelSNRatio = label("LabelSNRatio", "S/N ratio (dB)");
    EditSNRatio = edit("EditSNRatio", "12");
    UpDownSNRatio = upDown("UpDownSNRatio", 1, 24, 1, 12, EditSNRatio);
    SpinEditCorrection = spin("SpinEditCorrection", -100, 100, 1, 0);
    // A detector's filter width, S/N ratio and calibration, one row each from `row` on.
    auto detectorRows = [g](int row, QLabel* jitterLabel, QSpinBox* jitter, QLabel* ratioLabel, QLineEdit* ratio,
                            UpDown* ratioUpDown, const char* calibration, QSpinBox* correction) {
        g->addWidget(jitterLabel, row, 0);
        g->addWidget(jitter, row, 1);
        g->addWidget(ratioLabel, row + 1, 0);
        g->addWidget(ratio, row + 1, 1);
        g->addWidget(ratioUpDown, row + 1, 2);
        g->addWidget(new QLabel(QString::fromLatin1(calibration)), row + 2, 0);
        g->addWidget(correction, row + 2, 1);
    };
    detectorRows(3, LabelJitter, SpinEditJitter, LabelSNRatio, EditSNRatio, UpDownSNRatio, "Calibration (1/1000)",
                 SpinEditCorrection);

    LabelMinTone = label("LabelMinTone", "Minimum length (s)");
    EditMinTone = edit("EditMinTone", "0");
    UpDownMinTone = upDown("UpDownMinTone", 0, 95, 1, 0, nullptr);
    LabelMaxTone = label("LabelMaxTone", "Maximum length (s)");
    EditMaxTone = edit("EditMaxTone", "10");
    UpDownMaxTone = upDown("UpDownMaxTone", 5, 100, 1, 100, nullptr);
    for (auto* e : {EditMinTone, EditMaxTone})
        e->setReadOnly(true);
    g->addWidget(LabelMinTone, 6, 0);
    g->addWidget(EditMinTone, 6, 1);
    g->addWidget(UpDownMinTone, 6, 2);
    g->addWidget(LabelMaxTone, 7, 0);
    g->addWidget(EditMaxTone, 7, 1);
    g->addWidget(UpDownMaxTone, 7, 2);

    LabelDTMFJitter = label("LabelDTMFJitter", "DTMF filter BW (Hz)");
    SpinEditJitterDTMF = spin("SpinEditJitterDTMF", 5, 105, 10, 25);
    LabelDTMFSNRatio = label("LabelDTMFSNRatio", "DTMF S/N ratio (dB)");
    EditDTMFSNRatio = edit("EditDTMFSNRatio", "12");
    UpDownDTMFSNRatio = upDown("UpDownDTMFSNRatio", 1, 24, 1, 12, EditDTMFSNRatio);
    SpinEditDTMFCorrection = spin("SpinEditDTMFCorrection", -100, 100, 1, 0);
    detectorRows(8, LabelDTMFJitter, SpinEditJitterDTMF, LabelDTMFSNRatio, EditDTMFSNRatio, UpDownDTMFSNRatio,
                 "DTMF calibration (1/1000)", SpinEditDTMFCorrection);

    AddConfigPanel(PanelTone);

    // State labels and the DTMF boxes sit on the main page until the frame places them.
    LabelEtatTone = label("LabelEtatTone", "TONE=OFF");
    LabelEtatTone->setEnabled(false);
    PanelCTCSS = label("PanelCTCSS", "---");
    PanelCTCSS->setFrameShape(QFrame::Panel);
    PanelCTCSS->setFrameShadow(QFrame::Sunken);
    auto* row = new QHBoxLayout;
    for (QWidget* w : {static_cast<QWidget*>(LabelEtatTone), static_cast<QWidget*>(PanelCTCSS)})
        row->addWidget(w);
    row->addStretch();
    if (auto* root = qobject_cast<QVBoxLayout*>(centralWidget()->layout()))
        root->insertLayout(1, row);

    connect(MenuTone, &QAction::triggered, this, [this] { MenuToneClick(); });
    connect(EditToneFrequency, &QLineEdit::textChanged, this, [this] { EditToneFrequencyChange(); });
    connect(BitBtnOKTone, &QPushButton::clicked, this, [this] { BitBtnOKToneClick(); });
    connect(ButtonHelpTone, &QPushButton::clicked, this, [this] { ButtonHelpToneClick(); });
    connect(UpDownMinTone, &UpDown::positionChanged, this, [this] { UpDownMinToneClick(); });
    connect(UpDownMaxTone, &UpDown::positionChanged, this, [this] { UpDownMaxToneClick(); });
    connect(SpinEditCorrection, &QSpinBox::valueChanged, this, [this] { SpinEditCorrectionChange(); });
    connect(SpinEditDTMFCorrection, &QSpinBox::valueChanged, this, [this] { SpinEditDTMFCorrectionChange(); });
    connect(CheckBoxTone, &QCheckBox::toggled, this, [this] { CheckBoxToneClick(); });
}
