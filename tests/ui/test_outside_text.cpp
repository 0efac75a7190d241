// Text that comes from outside, however much markup it holds, is shown as the characters it is.
#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTimer>
#include <QToolTip>

#include <functional>

#include "automation/TFormTCPIP.h"
#include "tests/ui/StartupFixture.h"

namespace {

// Nested tables: a few hundred bytes of them took the window thread for a minute.
QString markupBomb(int bytes)
{
    const QString cell = QStringLiteral("<table><tr><td>");
    return cell.repeated(bytes / static_cast<int>(cell.size())) + QStringLiteral("&amp;<b>x</b>");
}

struct Shown {
    Qt::TextFormat format = Qt::AutoText;
    QString text;
};

Shown shownBy(const QLabel* l) { return {l->textFormat(), l->text()}; }

// Message boxes as the program really shows them; the box is read and closed at once. File
// dialogs answer from the stub.
class RealBoxes final : public platform::Dialogs {
public:
    explicit RealBoxes(platform::StubDialogs& files) : files_(files) {}
    std::vector<Shown> shown;

    int messageBox(const QString& text, const QString& caption, int buttons, Icon icon) override
    {
        QTimer reader;
        QObject::connect(&reader, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                shown.push_back({box->textFormat(), box->text()});
                box->done(QMessageBox::Ok);
            }
        });
        reader.start(0);
        return real_.messageBox(text, caption, buttons, icon);
    }
    QString openFileName(const QString& t, const QString& d, const QString& f) override { return files_.openFileName(t, d, f); }
    QString saveFileName(const QString& t, const QString& s, const QString& f, bool ask, const QString& suffix) override
    {
        return files_.saveFileName(t, s, f, ask, suffix);
    }
    std::unique_ptr<QPrinter> printDialog() override { return nullptr; }
    void beep() override {}

private:
    platform::StubDialogs& files_;
    platform::QtDialogs real_;
};

// The tip that hovering over w shows.
QString hoverTip(QWidget* w)
{
    QHelpEvent hover(QEvent::ToolTip, QPoint(2, 2), w->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(w, &hover);
    return QToolTip::text();
}

class OutsideText : public StartupTest {};

} // namespace

TEST_F(OutsideText, MarkupFromEveryRoadIsShownAsPlainCharacters)
{
    struct Road {
        const char* name;
        // Settings lines that carry the text in, if the road starts there.
        std::function<QStringList(const QString&)> settings;
        // What the running program is given, and what it then shows.
        std::function<Shown(TForm1&, RealBoxes&, const QString&)> show;
    };
    const QString missingFolder = dir.filePath(QStringLiteral("no such folder/"));
    const Road roads[] = {
        {"hour channel text", nullptr,
         [](TForm1& f, RealBoxes&, const QString& bomb) {
             f.IpcTextReceived(bomb);
             return shownBy(f.PanelLastError);
         }},
        {"line server line", nullptr,
         [](TForm1& f, RealBoxes&, const QString& bomb) {
             f.IdTCPServerExecute(0, bomb);
             return shownBy(f.PanelActionEnCours);
         }},
        {"settings value in a message box", [](const QString& bomb) { return QStringList{QStringLiteral("TCPIP_PORT=") + bomb}; },
         [](TForm1& f, RealBoxes& boxes, const QString&) {
             f.FormTCPIP->SetTicked(0, true);
             f.FormTCPIP->lbIPsClick();
             f.FormTCPIP->btnStartServer->click();
             return boxes.shown.empty() ? Shown{} : boxes.shown.back();
         }},
        {"settings value in a hint", [](const QString& bomb) { return QStringList{QStringLiteral("BEACON2_HORAK=") + bomb}; },
         [](TForm1& f, RealBoxes&, const QString&) {
             const QString tip = hoverTip(f.ButtonBck);
             QToolTip::hideText();
             // The hint keeps the value for the program's own use; only the tip is escaped.
             return Shown{tip == Qt::convertFromPlainText(f.ButtonBck->toolTip()) ? Qt::PlainText : Qt::RichText,
                          f.ButtonBck->toolTip()};
         }},
        {"file name in a message box", nullptr,
         [](TForm1& f, RealBoxes& boxes, const QString&) {
             // The save dialog hands back a name in a folder that does not exist: the export fails.
             f.MenuEnregistrerDTMFClick();
             return boxes.shown.empty() ? Shown{} : boxes.shown.back();
         }},
        {"code-list row", [](const QString& bomb) { return QStringList{QStringLiteral("DTMF_CODE=") + bomb}; },
         [](TForm1& f, RealBoxes&, const QString&) {
             const auto* row = f.ListBoxCodesDTMF->item(f.ListBoxCodesDTMF->count() - 1);
             return Shown{Qt::PlainText, row ? row->text() : QString()};
         }},
        {"log line", nullptr,
         [](TForm1& f, RealBoxes&, const QString&) { return Shown{Qt::PlainText, f.MemoLog->toPlainText()}; }},
    };
    for (const int bytes : {300, 64 * 1024}) {
        const QString bomb = markupBomb(bytes);
        for (const Road& road : roads) {
            SCOPED_TRACE(std::string(road.name) + ", " + std::to_string(bytes) + " bytes");
            writeSettings(road.settings ? road.settings(bomb) : QStringList{});
            write(settings::kLogFile, "Log\r\n01/01/2026 12:00:00 " + bomb.toUtf8() + "\r\n");
            dialogs->fileNames.assign({missingFolder + bomb});
            RealBoxes boxes(*dialogs);
            platform::installDialogs(&boxes);
            TForm1& f = start();
            f.show();
            const Shown shown = road.show(f, boxes, bomb);
            // The window is drawn with the text in it.
            EXPECT_FALSE(f.grab().isNull());
            platform::installDialogs(&*dialogs);
            EXPECT_EQ(shown.format, Qt::PlainText);
            EXPECT_TRUE(shown.text.contains(bomb.left(200))) << shown.text.left(80).toStdString();
            form.reset();
        }
    }
}

// Whatever a label of the program's is given later, it shows as it stands.
TEST_F(OutsideText, EveryLabelTheProgramNamesShowsPlainText)
{
    TForm1& f = start();
    int labels = 0;
    for (const QLabel* l : f.findChildren<QLabel*>()) {
        if (l->objectName().isEmpty())
            continue;
        ++labels;
        EXPECT_EQ(l->textFormat(), Qt::PlainText) << l->objectName().toStdString();
    }
    EXPECT_GT(labels, 50);
}
