// The DTMF panel's code list: the editor, the program panels' OK, printing and export.
#include <QApplication>
#include <QFile>
#include <QLayout>
#include <QPrinter>
#include <QScrollArea>
#include <QTextEdit>

#include <cerrno>
#include <cstring>

#include "automation/CodeList.h"
#include "platform/AtomicFile.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "ui/TForm1.h"

namespace {

void warn(const QString& text)
{
    platform::dialogs().messageBox(text, QApplication::applicationName(), platform::Dialogs::Ok,
                                   platform::Dialogs::Warning);
}

} // namespace

void TForm1::buildCodeListControls()
{
    RichEditPrint = named(new QTextEdit, "RichEditPrint");
    Unplaced->layout()->addWidget(RichEditPrint);
    connect(MenuDTMF, &QAction::triggered, this, [this] { MenuDTMFClick(); });
    connect(MenuEnregistrerDTMF, &QAction::triggered, this, [this] { MenuEnregistrerDTMFClick(); });
    connect(BitBtnCloseDTMF, &QPushButton::clicked, this, [this] { BitBtnCloseDTMFClick(); });
    connect(BitBtnOKCodeDTMF, &QPushButton::clicked, this, [this] { BitBtnOKCodeDTMFClick(); });
    connect(SpeedButtonPrintDTMF, &QToolButton::clicked, this, [this] { SpeedButtonPrintDTMFClick(); });
    connect(ButtonOKAppli, &QPushButton::clicked, this, [this] { ButtonOKAppliClick(); });
    connect(ButtonOKAppliClose, &QPushButton::clicked, this, [this] { ButtonOKAppliCloseClick(); });
}

QStringList TForm1::DtmfCodeRows() const
{
    QStringList rows;
    for (int i = 0; i < ListBoxCodesDTMF->count(); ++i)
        rows << ListBoxCodesDTMF->item(i)->text();
    return rows;
}

void TForm1::KeepDtmfCodesSorted()
{
    if (!DtmfCodesSorted)
        return;
    QStringList rows = DtmfCodeRows();
    codelist::SortRows(rows);
    for (int i = 0; i < rows.size(); ++i)
        ListBoxCodesDTMF->item(i)->setText(rows[i]);
}

void TForm1::AddDtmfCodeRow(const QString& row)
{
    ListBoxCodesDTMF->addItem(row);
    DtmfCodesSorted = true;
    KeepDtmfCodesSorted();
}

void TForm1::MenuDTMFClick()
{
    ShowAnnouncementPanel(PanelDTMF, {GroupBoxAppli, GroupBoxAppliClose, PanelCarteSon});
    ComboBoxActionsDTMF->setCurrentIndex(-1);
}

void TForm1::BitBtnCloseDTMFClick()
{
    PanelDTMF->hide();
    CloseProgramPanels();
}

void TForm1::CloseProgramPanels()
{
    GroupBoxAppli->hide();
    GroupBoxAppliClose->hide();
    EditedDtmfCode.clear();
    EditedDtmfAction.clear();
    DtmfCodeToReplace.clear();
}

void TForm1::BitBtnOKCodeDTMFClick()
{
    // A panel left open would add what an earlier run checked, beside what this one refuses.
    CloseProgramPanels();
    const QString typed = EditCodeDTMF->text();
    if (typed.isEmpty())
        return;
    const QString action = ComboBoxActionsDTMF->currentText();
    if (action.isEmpty() || ComboBoxActionsDTMF->findText(action, Qt::MatchExactly) < 0)
        return;
    const QString code = typed.toUpper();
    if (codelist::FirstBadCharacter(code) >= 0) {
        platform::dialogs().beep();
        EditCodeDTMF->setFocus();
        return;
    }
    const bool nil = action == QLatin1String(codelist::kNilAction);
    const int program = codelist::ProgramAction(action);
    // The panel's OK adds what passed the checks here, whatever the edit and the combo show by then.
    auto showProgramPanel = [&](const QString& replaced) {
        EditedDtmfCode = code;
        EditedDtmfAction = action;
        DtmfCodeToReplace = replaced;
        QWidget* panel = program == 60 ? GroupBoxAppli : GroupBoxAppliClose;
        panel->show();
        // It opens beneath the code list: brought into view once the area has laid it out.
        if (auto* area = findChild<QScrollArea*>(QStringLiteral("ScrollConfig")))
            QMetaObject::invokeMethod(area, [area, panel] { area->ensureWidgetVisible(panel); }, Qt::QueuedConnection);
    };

    const auto clash = codelist::FindClash(DtmfCodeRows(), code);
    switch (clash.kind) {
    case codelist::Clash::SameCode:
        if (nil) {
            delete ListBoxCodesDTMF->takeItem(clash.row);
            return;
        }
        if (platform::dialogs().messageBox(Text("DtmfCodeExists"), QApplication::applicationName(),
                                           platform::Dialogs::Yes | platform::Dialogs::No,
                                           platform::Dialogs::Question) != platform::Dialogs::Yes)
            return;
        if (program) {
            showProgramPanel(code);
            return;
        }
        delete ListBoxCodesDTMF->takeItem(clash.row);
        AddDtmfCodeRow(codelist::MakeRow(code, action));
        return;
    case codelist::Clash::ExistingStartsWithNew:
        warn(Text("DtmfCodeIsPrefix"));
        return;
    case codelist::Clash::NewStartsWithExisting:
        warn(Text("DtmfCodeHasPrefix"));
        return;
    case codelist::Clash::None:
        break;
    }
    if (nil)
        return;
    if (program) {
        showProgramPanel(QString());
        return;
    }
    AddDtmfCodeRow(codelist::MakeRow(code, action));
}

namespace {

// The program panels' OK: the row being replaced goes, the row with the path comes. Only the
// panel the editor opened last adds, and only once.
void addProgramRow(TForm1& f, int program, const QString& path)
{
    const QString code = f.EditedDtmfCode;
    const QString action = f.EditedDtmfAction;
    const QString replaced = f.DtmfCodeToReplace;
    const bool opened = !code.isEmpty() && codelist::ProgramAction(action) == program;
    (program == 60 ? f.GroupBoxAppli : f.GroupBoxAppliClose)->hide();
    if (!opened)
        return;
    f.CloseProgramPanels();
    if (path.isEmpty())
        return;
    if (!replaced.isEmpty()) {
        const QStringList rows = f.DtmfCodeRows();
        for (int i = 1; i < rows.size(); ++i)
            if (codelist::RowCode(rows[i]) == replaced) {
                delete f.ListBoxCodesDTMF->takeItem(i);
                break;
            }
    }
    f.AddDtmfCodeRow(codelist::MakeProgramRow(code, action, path));
}

} // namespace

void TForm1::ButtonOKAppliClick() { addProgramRow(*this, 60, EditAppli->text()); }

void TForm1::ButtonOKAppliCloseClick() { addProgramRow(*this, 90, EditAppliClose->text()); }

void TForm1::SpeedButtonPrintDTMFClick()
{
    const auto printer = platform::dialogs().printDialog();
    if (!printer || ListBoxCodesDTMF->count() < 2)
        return;
    RichEditPrint->clear();
    RichEditPrint->setPlainText(DtmfCodeRows().join(QLatin1Char('\n')));
    printer->setDocName(QStringLiteral("Liste"));
    RichEditPrint->print(printer.get());
}

void TForm1::MenuEnregistrerDTMFClick()
{
    const QString path =
        platform::dialogs().saveFileName(QString(), QLatin1String(codelist::kExportFileName), QString(), false);
    if (path.isEmpty())
        return;
    const QStringList lines = codelist::ExportLines(DtmfCodeRows(), platform::clock().localNow(), QLocale::system());
    const QString temp = path + QStringLiteral(".tmp");
    const auto written = platform::replaceFileThrough(temp, path, codelist::ExportBytes(lines));
    if (written != platform::ReplaceResult::Ok) {
        const QString why = QString::fromLocal8Bit(std::strerror(errno));
        if (written == platform::ReplaceResult::RenameFailed)
            QFile::remove(temp);
        platform::dialogs().messageBox(Text("CannotCreateFile").arg(path, why), QApplication::applicationName(),
                                       platform::Dialogs::Ok, platform::Dialogs::Error);
    }
}
