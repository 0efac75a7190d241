#include "platform/Dialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>

namespace platform {

namespace {
Dialogs* g_dialogs = nullptr;
}

Dialogs& dialogs()
{
    if (g_dialogs)
        return *g_dialogs;
    static QtDialogs real;
    return real;
}

void installDialogs(Dialogs* d) { g_dialogs = d; }

int QtDialogs::messageBox(const QString& text, const QString& caption, int buttons, Icon icon)
{
    QMessageBox box(QApplication::activeWindow());
    // Boxes quote file names, settings values and peers' texts: never read as markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    box.setWindowTitle(caption);
    box.setIcon(icon == Information ? QMessageBox::Information
                : icon == Warning   ? QMessageBox::Warning
                : icon == Error     ? QMessageBox::Critical
                                    : QMessageBox::Question);
    QMessageBox::StandardButtons sb;
    if (buttons & Ok) sb |= QMessageBox::Ok;
    if (buttons & Cancel) sb |= QMessageBox::Cancel;
    if (buttons & Yes) sb |= QMessageBox::Yes;
    if (buttons & No) sb |= QMessageBox::No;
    if (!sb)
        sb = QMessageBox::Ok;
    box.setStandardButtons(sb);
    switch (box.exec()) {
    case QMessageBox::Yes: return Yes;
    case QMessageBox::No: return No;
    case QMessageBox::Cancel: return Cancel;
    default: return Ok;
    }
}

QString QtDialogs::openFileName(const QString& title, const QString& dir, const QString& filter)
{
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), title, dir, filter);
}

QString QtDialogs::openExecutableName(const QString& title, const QString& dir)
{
    QFileDialog d(QApplication::activeWindow(), title, dir, QStringLiteral("Programs (*)"));
    d.setFileMode(QFileDialog::ExistingFile);
    // The desktop's own dialog knows no filter on the right to run.
    d.setOption(QFileDialog::DontUseNativeDialog);
    d.setFilter(QDir::AllDirs | QDir::Files | QDir::Executable | QDir::NoDotAndDotDot);
    return d.exec() == QDialog::Accepted && !d.selectedFiles().isEmpty() ? d.selectedFiles().front() : QString();
}

QString QtDialogs::saveFileName(const QString& title, const QString& suggested, const QString& filter,
                                bool askBeforeOverwrite, const QString& defaultSuffix)
{
    const QFileDialog::Options options = askBeforeOverwrite ? QFileDialog::Options() : QFileDialog::DontConfirmOverwrite;
    if (defaultSuffix.isEmpty())
        return QFileDialog::getSaveFileName(QApplication::activeWindow(), title, suggested, filter, nullptr, options);
    // Qt's own dialog puts the suffix on before it asks about overwriting; a native one may not.
    QFileDialog dlg(QApplication::activeWindow(), title, QString(), filter);
    dlg.setOptions(options | QFileDialog::DontUseNativeDialog);
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setDefaultSuffix(defaultSuffix);
    dlg.selectFile(suggested);
    if (dlg.exec() != QDialog::Accepted)
        return {};
    return dlg.selectedFiles().value(0);
}

std::unique_ptr<QPrinter> QtDialogs::printDialog()
{
    // Without a printer the dialog still offers printing to a PDF file.
    auto printer = std::make_unique<QPrinter>();
    QPrintDialog dlg(printer.get(), QApplication::activeWindow());
    if (dlg.exec() != QDialog::Accepted)
        return nullptr;
    return printer;
}

void QtDialogs::beep() { QApplication::beep(); }

int StubDialogs::messageBox(const QString& text, const QString& caption, int buttons, Icon icon)
{
    boxes.push_back({text, caption, buttons, icon});
    if (!answers.empty()) {
        const int a = answers.front();
        answers.pop_front();
        return a;
    }
    for (int b : {Ok, Yes, No, Cancel})
        if (buttons & b)
            return b;
    return Ok;
}

QString StubDialogs::openFileName(const QString&, const QString&, const QString&)
{
    if (fileNames.empty())
        return {};
    auto f = fileNames.front();
    fileNames.pop_front();
    return f;
}

std::unique_ptr<QPrinter> StubDialogs::printDialog()
{
    ++printDialogs;
    if (printFile.isEmpty())
        return nullptr;
    auto printer = std::make_unique<QPrinter>();
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(printFile);
    return printer;
}

QString StubDialogs::saveFileName(const QString& a, const QString& b, const QString& c, bool askBeforeOverwrite,
                                  const QString& defaultSuffix)
{
    lastSaveAsked = askBeforeOverwrite;
    QString name = openFileName(a, b, c);
    if (name.isEmpty())
        return name;
    if (!defaultSuffix.isEmpty() && QFileInfo(name).suffix().isEmpty())
        name += QLatin1Char('.') + defaultSuffix;
    if (askBeforeOverwrite && QFileInfo::exists(name)
        && messageBox(name + QStringLiteral(" already exists. Replace it?"), a, Yes | No, Warning) != Yes)
        return {};
    return name;
}

} // namespace platform
