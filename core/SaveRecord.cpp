// Saving the last recording as a wave file: the preview panel and the write.
#include "ui/TForm1.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QMenuBar>
#include <QVBoxLayout>

#include "core/WaveWriter.h"
#include "platform/Dialogs.h"

void TForm1::buildSaveControls()
{
    // ---- creation

    PanelSaveRecord = named(new QFrame, "PanelSaveRecord");
    PanelSaveRecord->setFrameShape(QFrame::StyledPanel);
    auto* grid = new QGridLayout(PanelSaveRecord);
    LabelValeurTailleFichier = named(new QLabel, "LabelValeurTailleFichier");
    ComboBoxFrequence = named(new QComboBox, "ComboBoxFrequence");
    ComboBoxFrequence->setEditable(true);
    ComboBoxFrequence->addItems({QStringLiteral("11025"), QStringLiteral("22050"), QStringLiteral("44100")});
    ComboBoxFrequence->setCurrentIndex(2);
    GroupBoxTextRecord = named(new QGroupBox(QStringLiteral("Format")), "GroupBoxTextRecord");
    auto* formats = new QGridLayout(GroupBoxTextRecord);
    formats->setContentsMargins(6, 2, 6, 2);
    RadioButtonMono8L = named(new QRadioButton(QStringLiteral("Mono 8 bits L")), "RadioButtonMono8L");
    RadioButtonMono8R = named(new QRadioButton(QStringLiteral("Mono 8 bits R")), "RadioButtonMono8R");
    RadioButtonStereo8 = named(new QRadioButton(QStringLiteral("Stereo 8 bits")), "RadioButtonStereo8");
    RadioButtonStereo8->setChecked(true);
    formats->addWidget(RadioButtonMono8L, 0, 0);
    formats->addWidget(RadioButtonMono8R, 0, 1);
    formats->addWidget(RadioButtonStereo8, 1, 0);
    BitBtnYesRecord = named(new QPushButton(QStringLiteral("&YES")), "BitBtnYesRecord");
    BitBtnNoRecord = named(new QPushButton(QStringLiteral("&NO")), "BitBtnNoRecord");
    LabelTextRecord = named(new QLabel(QStringLiteral("SAVE RECORD AS WAVE FILE")), "LabelTextRecord");
    LabelTextRecord->setAlignment(Qt::AlignCenter);
    LabelTailleFichier = named(new QLabel(QStringLiteral("File size :")), "LabelTailleFichier");
    LabelSamplingFrequency = named(new QLabel(QStringLiteral("Sampling frequency :")), "LabelSamplingFrequency");
    LabelTextRecordContinue = named(new QLabel(QStringLiteral("Do you want to continue ?")), "LabelTextRecordContinue");
    grid->addWidget(LabelTextRecord, 0, 0, 1, 2);
    grid->addWidget(LabelTailleFichier, 1, 0);
    grid->addWidget(LabelValeurTailleFichier, 1, 1);
    grid->addWidget(LabelSamplingFrequency, 2, 0);
    grid->addWidget(ComboBoxFrequence, 2, 1);
    grid->addWidget(GroupBoxTextRecord, 3, 0, 1, 2);
    grid->addWidget(LabelTextRecordContinue, 4, 0, 1, 2);
    grid->addWidget(BitBtnYesRecord, 5, 0);
    grid->addWidget(BitBtnNoRecord, 5, 1);
    AddConfigPanel(PanelSaveRecord);

    // ---- connections
    connect(MenuSaveRecord, &QAction::triggered, this, [this] { MenuSaveRecordClick(); });
    connect(ComboBoxFrequence, &QComboBox::currentTextChanged, this, [this] { ComboBoxFrequenceChange(); });
    connect(RadioButtonMono8L, &QRadioButton::toggled, this, [this](bool on) { if (on) RadioButtonMono8LClick(); });
    connect(RadioButtonMono8R, &QRadioButton::toggled, this, [this](bool on) { if (on) RadioButtonMono8RClick(); });
    connect(RadioButtonStereo8, &QRadioButton::toggled, this, [this](bool on) { if (on) RadioButtonStereo8Click(); });
    connect(GroupBoxTextRecord, &QGroupBox::clicked, this, [this] { GroupBoxTextRecordClick(); });
    connect(BitBtnYesRecord, &QPushButton::clicked, this, [this] { BitBtnYesRecordClick(); });
    connect(BitBtnNoRecord, &QPushButton::clicked, this, [this] { BitBtnNoRecordClick(); });
}

QString TForm1::SaveRefusal(bool writing) const
{
    if (ReplayLength == 0)
        return Text("NothingToSave");
    if (AutoModeShown())
        return Text("QuitAutoBeforeSaving");
    const bool busy = writing ? (AudioMode == AudioCapturing && !MonitorOnly)
                              : !(AudioMode == AudioIdle || (AudioMode == AudioCapturing && MonitorOnly));
    if (busy)
        return Text("StopToSave");
    return {};
}

namespace {

wave::SaveLayout layoutOf(const QRadioButton* left, const QRadioButton* right)
{
    if (left->isChecked())
        return wave::SaveLayout::MonoLeft;
    if (right->isChecked())
        return wave::SaveLayout::MonoRight;
    return wave::SaveLayout::Stereo;
}

} // namespace

void TForm1::MenuSaveRecordClick()
{
    const QString refusal = SaveRefusal(false);
    if (!refusal.isEmpty()) {
        ShowRefusal(refusal);
        return;
    }
    SaveDataBytes = wave::SaveDataBytes(ReplayLength, SaveRateDivider, SaveChannels == 1 ? wave::SaveLayout::MonoLeft
                                                                                         : wave::SaveLayout::Stereo);
    LabelValeurTailleFichier->setText(QString::fromStdString(wave::GroupDigits(SaveDataBytes)) + QStringLiteral("  bytes"));
    PanelSaveRecord->show();
    for (const char* name : {"PanelTone", "PanelDTMF", "GroupBoxAppli", "GroupBoxAppliClose", "PanelCarteSon",
                             "PanelTransmettre", "PanelIdent", "PanelMute", "PanelFermeture", "PanelOuverture",
                             "PanelBalise", "PanelBalise2", "PanelMessageX"})
        if (auto* w = findChild<QWidget*>(QString::fromLatin1(name)))
            w->hide();
}

void TForm1::ComboBoxFrequenceChange()
{
    const QString text = ComboBoxFrequence->currentText();
    if (text == QLatin1String("11025"))
        SaveRateDivider = 4;
    else if (text == QLatin1String("22050"))
        SaveRateDivider = 2;
    else if (text == QLatin1String("44100"))
        SaveRateDivider = 1;
    else {
        ComboBoxFrequence->setCurrentText(QString::number(44100 / SaveRateDivider));
        return;  // setting the text back runs this handler again, with the preview
    }
    MenuSaveRecordClick();
}

void TForm1::RadioButtonMono8LClick()
{
    SaveChannels = 1;
    MenuSaveRecordClick();
}

void TForm1::RadioButtonMono8RClick()
{
    SaveChannels = 1;
    MenuSaveRecordClick();
}

void TForm1::RadioButtonStereo8Click()
{
    SaveChannels = 2;
    MenuSaveRecordClick();
}

void TForm1::GroupBoxTextRecordClick() { MenuSaveRecordClick(); }

void TForm1::BitBtnNoRecordClick() { PanelSaveRecord->hide(); }

void TForm1::BitBtnYesRecordClick()
{
    const QString refusal = SaveRefusal(true);
    if (!refusal.isEmpty()) {
        ShowRefusal(refusal);
        return;
    }
    std::vector<std::uint8_t> file;
    try {
        file = wave::RecordWaveFile(RecordBuffer.data(), RecordBuffer.size(), ReplayLength, SaveRateDivider,
                                    layoutOf(RadioButtonMono8L, RadioButtonMono8R));
    } catch (const std::bad_alloc&) {
        PanelLastError->setText(Text("NotEnoughMemory"));
        platform::dialogs().beep();
        return;
    }
    SaveDataBytes = static_cast<int>(file.size()) - 44;

    const QString path = platform::dialogs().saveFileName(QStringLiteral("Save Record"), QStringLiteral("Record1.wav"),
                                                          QStringLiteral("Wave File (*.wav)"), true, QStringLiteral("wav"));
    if (!path.isEmpty()) {
        const std::string native = QFile::encodeName(path).toStdString();
        if (const int code = wave::ProbeFile(native)) {
            PanelLastError->setText(QStringLiteral("Err %1 : ").arg(code) + Text("FileError"));
        } else {
            ShowActivityState(8);
            // Written beside the target and renamed over it: a failed save leaves the old file whole.
            if (const int error = wave::ReplaceFile(native, file))
                PanelLastError->setText(QStringLiteral("Err %1 : ").arg(error) + Text("WritingError"));
        }
    }
    PanelSaveRecord->hide();
}
