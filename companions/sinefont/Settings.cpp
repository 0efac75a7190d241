// Sinefont's settings file, read at the first activation and written at the close, and its help pages.
#include "companions/sinefont/MainForm.h"

#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QSlider>
#include <QSpinBox>

#include "companions/sinefont/SettingsFile.h"
#include "platform/Dialogs.h"

namespace sinefont {

void TForm1::showEvent(QShowEvent* e)
{
    QMainWindow::showEvent(e);
    FormActivate();
}

void TForm1::FormActivate()
{
    if (ActivatedOnce)
        return;
    ActivatedOnce = true;
    if (SettingsFileExisted) {
        placeRead_ = {x(), y(), width(), height()};
        QString key, value;
        for (const QString& line : readSettingsLines(QDir(ProgramFolder).filePath(kSettingsName)))
            if (splitSettingsLine(line, key, value))
                applySettingsLine(key, value);
        // Only a place on the screen is used, and so saved again.
        platform::placeOnScreen(*this, placeRead_, DesignSize);
    }
    GroupBoxDTMF->hide();
    GroupBoxCTCSS->show();
}

// Every value goes through its control, so the control's handler runs as for the operator.
void TForm1::applySettingsLine(const QString& key, const QString& value)
{
    const auto number = settingsNumber(value);
    if (key == QLatin1String("POSL=")) {
        if (number)
            placeRead_.x = *number;
    } else if (key == QLatin1String("POST=")) {
        if (number)
            placeRead_.y = *number;
    } else if (key == QLatin1String("POSH=")) {
        if (number)
            placeRead_.height = *number;
    } else if (key == QLatin1String("POSW=")) {
        if (number)
            placeRead_.width = *number;
    } else if (key == QLatin1String("FTONE=")) {
        edtF1->setText(value);
    } else if (key == QLatin1String("LTONE=")) {
        SpinEditDuree->setValue(number.value_or(500));
    } else if (key == QLatin1String("LSPACING=")) {
        SpinEditSpacing->setValue(number.value_or(0));
    } else if (key == QLatin1String("LEFT=")) {
        if (value == QLatin1String("0"))
            chkLeft->setChecked(false);
    } else if (key == QLatin1String("RIGHT=")) {
        if (value == QLatin1String("0"))
            chkRight->setChecked(false);
    } else if (key == QLatin1String("LLEVEL=")) {
        tkbLeftLevel->setValue(number.value_or(6));
    } else if (key == QLatin1String("RLEVEL=")) {
        tkbRightLevel->setValue(number.value_or(6));
    } else if (key == QLatin1String("CORFAC=")) {
        SpinEditCorrection->setValue(number.value_or(0));
    } else if (key == QLatin1String("CBDTMF=")) {
        if (number && *number >= 1 && *number <= 10)
            PresetBoxes[static_cast<std::size_t>(*number)]->setChecked(true);
        else
            SelectedPreset = 0;
    } else if (const auto n = presetNumberOfKey(key)) {
        if (*n >= 1 && *n <= 10)
            PresetEdits[static_cast<std::size_t>(*n)]->setText(value);
    }
}

void TForm1::FormClose() { SaveSettings(); }

void TForm1::SaveSettings()
{
    SettingsValues v;
    v.posL = x();
    v.posT = y();
    v.posH = height();
    v.posW = width();
    v.fTone = edtF1->text();
    v.lTone = SpinEditDuree->value();
    v.lSpacing = SpinEditSpacing->value();
    v.left = chkLeft->isChecked();
    v.right = chkRight->isChecked();
    v.lLevel = tkbLeftLevel->value();
    v.rLevel = tkbRightLevel->value();
    v.corFac = SpinEditCorrection->value();
    v.cbDtmf = SelectedPreset;
    for (int n = 1; n <= 10; ++n)
        v.presets[static_cast<std::size_t>(n - 1)] = PresetEdits[static_cast<std::size_t>(n)]->text();
    const QString error = writeSettingsFile(ProgramFolder, buildSettingsLines(v));
    if (!error.isEmpty())
        platform::dialogs().messageBox(error, QStringLiteral("Error"), platform::Dialogs::Ok, platform::Dialogs::Error);
}

void TForm1::menuhelpenClick() { openUrl(QUrl::fromLocalFile(QDir(ProgramFolder).filePath(QStringLiteral("Sinefont_help.htm")))); }

void TForm1::menuhelpfrClick() { openUrl(QUrl::fromLocalFile(QDir(ProgramFolder).filePath(QStringLiteral("Sinefont_aide.htm")))); }

} // namespace sinefont
