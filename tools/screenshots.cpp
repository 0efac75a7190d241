// Grabs the main window, a few of its panels, the about box and the warning window to PNG files,
// in each interface language, at the window's own 620 x 500 size.
#include <QApplication>
#include <QComboBox>
#include <QTableWidget>
#include <QDir>
#include <QMenu>
#include <QPixmap>
#include <QTimer>

#include "ui/ControlAccess.h"
#include "ui/FormInfo.h"
#include "ui/SequenceWindows.h"
#include "ui/TForm1.h"

namespace {

void save(QWidget* w, const QString& dir, const QString& name)
{
    QApplication::processEvents();
    w->grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screenshots");
    QDir().mkpath(dir);
    TForm1 form;
    form.resize(620, 500);
    form.show();
    const struct {
        const char* tag;
        void (TForm1::*click)();
    } languages[] = {{"en", &TForm1::MenuEnglishClick}, {"fr", &TForm1::MenuFrancaisClick}};
    for (const auto& lang : languages) {
        (form.*lang.click)();
        const QString t = QString::fromLatin1(lang.tag);
        form.ShowConfigPanel(nullptr);
        save(&form, dir, QStringLiteral("main_") + t);
        const std::pair<QWidget*, const char*> panels[] = {
            {form.PanelBalise, "beacon"},  {form.PanelBalise2, "beacon2"}, {form.PanelOuverture, "hello"},
            {form.PanelFermeture, "goodbye"}, {form.PanelTransmettre, "k"},  {form.PanelStandby, "timerout"}, {form.PanelMessageX, "messages"},
            {form.PanelIdent, "ident"},    {form.PanelMute, "mute"},       {form.PanelDTMF, "dtmf"},
            {form.PanelCarteSon, "sound"}, {form.PanelTone, "tone"},     {form.PanelCom, "com"},
            {form.PanelPorts, "ptt"},      {form.PanelLPT, "lpt"},         {form.PanelSaveRecord, "save"},
        };
        for (const auto& [panel, name] : panels) {
            // The messages panel as its menu item opens it, on the ping with its role box.
            if (panel == form.PanelMessageX)
                form.OpenMessagePanel(5);
            else
                form.ShowConfigPanel(panel);
            save(&form, dir, QStringLiteral("panel_") + QString::fromLatin1(name) + QStringLiteral("_") + t);
        }
        // The beacon on with its secondary cycle, then held by the inactivity stop (red caption).
        form.CheckBoxBalise->setChecked(true);
        form.CheckBoxBalise2->setChecked(true);
        form.SpinEditRecurrenceBalise2->setValue(3);
        form.MenuBaliseClick();
        save(&form, dir, QStringLiteral("panel_beacon_on_") + t);
        form.TimerInactivityStopTimer();
        form.MenuBalise2Click();
        save(&form, dir, QStringLiteral("panel_beacon2_held_") + t);
        form.CheckBoxBalise2->setChecked(false);
        form.CheckBoxBalise->setChecked(false);
        // The code list with rows and the program panel the editor opens beneath it.
        form.MenuDTMFClick();
        if (form.ListBoxCodesDTMF->count() == 1)
            for (const char* row : {"12 : action 05= Duplex Repeater mode (Manual)", "7# : action 60= Run an external task [/usr/local/bin/app]"})
                form.ListBoxCodesDTMF->addItem(QString::fromLatin1(row));
        form.EditCodeDTMF->setText(QStringLiteral("9"));
        form.ComboBoxActionsDTMF->setCurrentIndex(60);
        form.BitBtnOKCodeDTMF->click();
        QApplication::processEvents();
        save(&form, dir, QStringLiteral("panel_dtmf_program_") + t);
        // The operator's test: the simulation button shown, a code being entered.
        form.ShowConfigPanel(form.PanelDTMF);
        form.MenuSimuDTMF->trigger();
        form.EditCodeDTMF->setText(QStringLiteral("12"));
        form.ButtonSimuDTMF->click();
        QApplication::processEvents();
        save(&form, dir, QStringLiteral("panel_dtmf_simu_") + t);
        form.MenuQuitDTMF->trigger();
        form.DtmfEntry = {};
        form.PanelDTMFCourant->clear();
        form.ShowConfigPanel(nullptr);
        for (QAction* top : {form.MenuFichier, form.Menumode, form.MenuConfiguration, form.MenuCom}) {
            QMenu* m = top->menu();
            m->popup(form.mapToGlobal(QPoint(0, 0)));
            save(m, dir, QStringLiteral("menu_") + top->objectName() + QStringLiteral("_") + t);
            m->hide();
        }
        // The sequence windows as their menu items open them, with a row filled in.
        controls::setCell(form.FormPlan[1]->Grid, 1, 1, QStringLiteral("12#"));
        controls::setCell(form.FormPlan[1]->Grid, 2, 1, QStringLiteral("10"));
        form.FormPlan[1]->ComboBoxJour->setCurrentIndex(2);
        for (QWidget* w : {static_cast<QWidget*>(form.FormReInit), static_cast<QWidget*>(form.FormPlan[1])}) {
            w == form.FormReInit ? form.MenuREINITClick() : form.MenuPlan1Click();
            save(w, dir, (w == form.FormReInit ? QStringLiteral("reinit_") : QStringLiteral("plan1_")) + t);
            w->hide();
        }
        form.AboutClick();
        save(form.FormInfo, dir, QStringLiteral("about_") + t);
        form.FormInfo->hide();
        form.FormWarning->show();
        save(form.FormWarning, dir, QStringLiteral("warning_") + t);
        form.FormWarning->hide();
    }
    return 0;
}
