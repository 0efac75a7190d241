// Text that comes from outside, however much markup it holds, is shown as the characters it is.
#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolTip>

#include <functional>

#include "automation/TFormTCPIP.h"
#include "tests/automation/LineClient.h"
#include "tests/ui/RealBoxes.h"
#include "tests/ui/StartupFixture.h"

namespace {

// Nested tables: a few hundred bytes of them took the window thread for a minute.
QString markupBomb(int bytes)
{
    const QString cell = QStringLiteral("<table><tr><td>");
    return cell.repeated(bytes / static_cast<int>(cell.size())) + QStringLiteral("&amp;<b>x</b>");
}

Shown shownBy(const QLabel* l) { return {l->textFormat(), l->text()}; }

// The tip that hovering over w shows.
QString hoverTip(QWidget* w)
{
    QHelpEvent hover(QEvent::ToolTip, QPoint(2, 2), w->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(w, &hover);
    return QToolTip::text();
}

// Lets the layouts and the window take the sizes they ask for: each pass delivers what the one
// before posted.
void settle()
{
    for (int pass = 0; pass < 10; ++pass)
        QApplication::processEvents();
}

std::string wxh(QSize s) { return std::to_string(s.width()) + "x" + std::to_string(s.height()); }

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

// However long a peer's line or the hour channel's text, the window keeps its design size and its
// controls: the panel shows the text's beginning, cut.
TEST_F(OutsideText, LongTextsLeaveTheWindowAtItsDesignSize)
{
    TForm1& f = start();
    f.show();
    // The DTMF panel's buttons are among the controls at the window's right edge.
    f.MenuDTMFClick();
    LineClient line;
    ASSERT_NO_FATAL_FAILURE(line.connect(f));
    settle();
    const std::string design = "620x500";
    ASSERT_EQ(wxh(f.grab().size()), design);
    const QWidget* rightEdge[] = {f.SpeedButtonHP, f.PanelSEQ, f.findChild<QScrollArea*>(QStringLiteral("ScrollConfig"))->verticalScrollBar(),
                                  f.BitBtnOKCodeDTMF, f.BitBtnCloseDTMF, f.PanelActionEnCours, f.PanelLastError};

    enum Road { Line, CutLine, Hour };
    struct Case {
        const char* name;
        Road road;
        QString text;
    };
    const Case cases[] = {
        {"100-byte line", Line, QString(100, QLatin1Char('x'))},
        {"4000-byte line", Line, QString(4000, QLatin1Char('x'))},
        {"4000-byte nested tables", Line, markupBomb(4000)},
        {"64 KiB hour-channel text", Hour, QString(64 * 1024 - 1, QLatin1Char('y'))},
        // Past the line limit: the server drops it and cuts the client off.
        {"64 KiB line", CutLine, QString(64 * 1024, QLatin1Char('z'))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QLabel* panel = c.road == Hour ? f.PanelLastError : f.PanelActionEnCours;
        if (c.road == Hour) {
            f.IpcTextReceived(c.text);
        } else {
            line.socket.write(c.text.toLatin1() + "\n");
            ASSERT_TRUE(QTest::qWaitFor(
                [&] { return c.road == Line ? panel->text() == c.text : line.socket.state() == QAbstractSocket::UnconnectedState; },
                5000));
        }
        settle();
        const QImage picture = f.grab().toImage();
        EXPECT_EQ(wxh(picture.size()), design);
        EXPECT_EQ(wxh(f.geometry().size()), design);
        for (const QWidget* w : rightEdge) {
            const QRect at(w->mapTo(&f, QPoint(0, 0)), w->size());
            EXPECT_TRUE(w->isVisible()) << w->objectName().toStdString();
            EXPECT_GE(at.left(), 0) << w->objectName().toStdString();
            EXPECT_LE(at.right(), 619) << w->objectName().toStdString();
        }
        if (c.road == CutLine)
            continue;
        // The program keeps the whole text; the panel shows its beginning and the cut, drawn:
        // dark pixels near the panel's left end.
        EXPECT_EQ(panel->text(), c.text);
        const QRect inside(panel->mapTo(&f, QPoint(4, 2)), QSize(40, panel->height() - 4));
        int dark = 0;
        for (int y = inside.top(); y <= inside.bottom(); ++y)
            for (int x = inside.left(); x <= inside.right(); ++x)
                dark += qGray(picture.pixel(x, y)) < 100;
        EXPECT_GT(dark, 20);
        // Hovering shows the text cut at most where a tip must end.
        EXPECT_TRUE(hoverTip(panel).contains(c.text.left(900).toHtmlEscaped()));
        QToolTip::hideText();
        const auto* elided = qobject_cast<const ElidedLabel*>(panel);
        if (!elided) {
            ADD_FAILURE() << "the panel cannot cut its text";
            continue;
        }
        const QString shown = elided->shownText();
        EXPECT_GT(shown.size(), 10);
        EXPECT_TRUE(c.text.startsWith(shown.chopped(1))) << shown.toStdString();
        EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
    }
    // A short line afterwards is shown whole.
    QTcpSocket again;
    again.connectToHost(QHostAddress::LocalHost, f.IdTCPServer->serverPort());
    ASSERT_TRUE(again.waitForConnected(5000));
    again.write("HELLO\n");
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.PanelActionEnCours->text() == QLatin1String("HELLO"); }, 5000));
    settle();
    EXPECT_EQ(qobject_cast<const ElidedLabel*>(f.PanelActionEnCours)->shownText(), QLatin1String("HELLO"));
    EXPECT_EQ(wxh(f.grab().size()), design);
}
