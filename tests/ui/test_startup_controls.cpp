// Every control the settings keys name is found by its name in its window, and is of the
// kind the key reads and writes.
#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSlider>
#include <QSpinBox>
#include <QTableWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include "automation/TFormTCPIP.h"
#include "automation/TcpLineServer.h"
#include "tests/ui/StartupFixture.h"
#include "ui/ControlAccess.h"
#include "ui/TrackBar.h"
#include "ui/Widgets.h"

namespace {

bool checkable(QObject* o)
{
    if (auto* b = qobject_cast<QAbstractButton*>(o))
        return b->isCheckable();
    if (auto* a = qobject_cast<QAction*>(o))
        return a->isCheckable();
    return false;
}

quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

bool waitFor(const std::function<bool()>& pred) { return QTest::qWaitFor(pred, 5000); }

bool simpleKind(settings::Kind k)
{
    using K = settings::Kind;
    return k == K::OnOff || k == K::OnOnly || k == K::OneOnly || k == K::OneZero || k == K::Number || k == K::EditNumber
           || k == K::Path || k == K::Text;
}

} // namespace

TEST_F(StartupTest, EveryKeyFindsItsControl)
{
    TForm1& f = start();
    QStringList missing;
    auto need = [&](const char* window, const char* name, const char* key) {
        if (name && !f.FindControl(window, name))
            missing << QStringLiteral("%1 %2.%3").arg(QLatin1String(key), QLatin1String(window ? window : "Form1"), QLatin1String(name));
    };
    for (const auto& d : settings::writerOrder()) {
        need(d.window, d.control, d.key);
        need(d.window, d.control2, d.key);
    }
    for (const char* name : {"MenuDetectionAudio", "MenuDetectionRadio", "MenuDetectionLPT", "MenuDetectionTCPIP", "RadioButtonDTRRTS",
                             "RadioButtonDTR", "RadioButtonRTS", "MenuTXSAFEON", "MenuTXSafeOFF", "MenuDuplexTransponder",
                             "MenuDuplexRepeater", "MenuPrioriteGauche", "MenuprioriteDroit", "MenuTXDelay100", "MenuTXDelay200",
                             "MenuTXDelay300", "MenuTXDelay400", "MenuRXDelay100", "MenuRXDelay200", "MenuRXDelay300",
                             "MenuRXDelay400", "MenuRXDelay500", "MenuInfoVersion", "LabelEtatPing", "RadioButtonCarteWin",
                             "RadioButtonCarteMoi", "CheckBoxInitLPT", "Image1", "PanelSubAudible", "LabelEtatBalise",
                             "ListBoxCodesDTMF", "MenuEnglish", "MenuMaxRecord120s", "MenuMaxRecord180s", "MenuMaxRecord240s",
                             "MenuMaxRecord300s", "MenumaxRecord900s", "LabelDureeMaxRecord", "EditLPTx", "ButtonAutreLPT"})
        need(nullptr, name, "(glue)");
    for (int i = 0; i <= 10; ++i)
        EXPECT_NE(f.TruncationItems[static_cast<std::size_t>(i)], nullptr) << i;
    for (const char* name : {"Label1", "StatusServer", "btnStartServer", "btnStopServer"})
        need("FormTCPIP", name, "(glue)");
    need("FormInfo", "Label1", "(glue)");
    EXPECT_TRUE(missing.isEmpty()) << missing.join('\n').toStdString();

    // The kind each key reads and writes through.
    for (const auto& d : settings::writerOrder()) {
        QObject* c = d.control ? f.FindControl(d.window, d.control) : nullptr;
        if (!c)
            continue;
        const std::string what = std::string(d.key) + " " + d.control;
        switch (d.kind) {
        case settings::Kind::OnOff:
        case settings::Kind::OnOnly:
        case settings::Kind::OneOnly:
        case settings::Kind::OneZero:
            EXPECT_TRUE(checkable(c)) << what;
            break;
        case settings::Kind::Number:
            EXPECT_TRUE(qobject_cast<UpDown*>(c) || qobject_cast<QSpinBox*>(c) || qobject_cast<QComboBox*>(c)
                        || qobject_cast<QSlider*>(c))
                << what << " is " << c->metaObject()->className();
            break;
        case settings::Kind::EditNumber:
            EXPECT_TRUE(qobject_cast<QLineEdit*>(c)) << what;
            EXPECT_TRUE(qobject_cast<UpDown*>(f.FindControl(d.window, d.control2))) << what;
            break;
        case settings::Kind::Path:
        case settings::Kind::Text:
            EXPECT_TRUE(qobject_cast<QLineEdit*>(c)) << what;
            break;
        case settings::Kind::StateLabel:
            EXPECT_TRUE(qobject_cast<QLabel*>(c)) << what << " is " << c->metaObject()->className();
            break;
        case settings::Kind::Special:
            break;
        }
    }
}

TEST_F(StartupTest, EveryControlChangedByTheOperatorComesBackAtTheNextStart)
{
    write("some.wav", "RIFF");
    const QString file = path("some.wav");
    TForm1& f = start();
    // Each key's control away from its design value, through the control itself.
    std::map<std::string, QString> expected;
    // Reads a key's control on the window given: the first run's window is gone by the second.
    auto state = [](TForm1& w, const settings::KeyDef& d) {
        QObject* c = w.FindControl(d.window, d.control);
        switch (d.kind) {
        case settings::Kind::Number:
            return QString::number(controls::number(c));
        case settings::Kind::EditNumber:
            return QString::number(controls::number(w.FindControl(d.window, d.control2))) + "/" + controls::text(c);
        case settings::Kind::Path:
        case settings::Kind::Text:
            return controls::text(c);
        default:
            return QString::number(controls::isChecked(c));
        }
    };
    for (const auto& d : settings::writerOrder()) {
        if (!simpleKind(d.kind) || !d.control)
            continue;
        QObject* c = f.FindControl(d.window, d.control);
        ASSERT_NE(c, nullptr) << d.key;
        switch (d.kind) {
        case settings::Kind::Number: {
            const int def = settings::parseNumber(d.def).value_or(0);
            controls::setNumber(c, def + 1 <= d.max ? def + 1 : def - 1);
            break;
        }
        case settings::Kind::EditNumber: {
            const int def = settings::parseNumber(d.def).value_or(0);
            controls::setNumber(f.FindControl(d.window, d.control2), def - 3 >= d.min ? def - 3 : def + 3);
            break;
        }
        case settings::Kind::Path:
        case settings::Kind::Text:
            controls::setText(c, file);
            break;
        default:
            controls::setChecked(c, true);
        }
        expected[d.key] = state(f, d);
        EXPECT_NE(expected[d.key], QString()) << d.key;
    }
    f.MarkerLeft = 40;
    f.MarkerRight = 90;
    quit();
    const QByteArray first = read(settings::kSettingsFile);
    ASSERT_NE(first, defaultsBytes());

    TForm1& g = start();
    for (const auto& d : settings::writerOrder())
        if (simpleKind(d.kind) && d.control) {
            EXPECT_EQ(state(g, d), expected[d.key]) << d.key;
        }
    // The play-now buttons carry the paths the player tags its plays with.
    for (const auto& d : settings::writerOrder())
        if ((d.kind == settings::Kind::Path || d.kind == settings::Kind::Text) && d.control2)
            if (auto* button = qobject_cast<QWidget*>(g.FindControl(d.window, d.control2))) {
                EXPECT_EQ(button->toolTip(), file) << d.key;
            }
    EXPECT_EQ(g.MarkerLeft, 40);
    EXPECT_EQ(g.MarkerRight, 90);
    quit();
    EXPECT_EQ(read(settings::kSettingsFile).toStdString(), first.toStdString());
}

TEST_F(StartupTest, AServedAddressInTheFileStartsTheServerAtStartUp)
{
    const quint16 port = freePort();
    writeSettings({QStringLiteral("TCPIP_PORT=%1").arg(port), "IP_CHECKED=127.0.0.1"});
    TForm1& f = start();
    TFormTCPIP& tcp = *f.FormTCPIP;
    ASSERT_TRUE(tcp.ServerRunning) << tcp.ServerErrorList.join(' ').toStdString();
    EXPECT_EQ(tcp.ServedAddress(), "127.0.0.1");
    EXPECT_TRUE(tcp.AddressServed[0]);
    EXPECT_EQ(tcp.ServerPortText, QString::number(port));
    EXPECT_EQ(tcp.StatusServer->text(), "Server 127.0.0.1 running not connected");

    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, port);
    ASSERT_TRUE(waitFor([&] { return client.state() == QAbstractSocket::ConnectedState; }));
    ASSERT_TRUE(waitFor([&] { return client.canReadLine(); }));
    EXPECT_EQ(client.readLine(), "Connected to UNIFREQ V2.5.4\r\n");
    ASSERT_TRUE(waitFor([&] { return f.TcpClientConnected; }));

    // The OK button with the address and port already served changes nothing.
    tcp.BitBtnServerOKClick();
    EXPECT_TRUE(tcp.ServerRunning);
    EXPECT_EQ(client.state(), QAbstractSocket::ConnectedState);

    // A change of sound card lists the addresses anew and serves the saved one again; the
    // client still connected is asked about and let go.
    dialogs->answers.push_back(platform::Dialogs::Yes);
    f.RestartAudio();
    ASSERT_TRUE(tcp.ServerRunning) << tcp.ServerErrorList.join(' ').toStdString();
    EXPECT_TRUE(tcp.Ticked(0));
    EXPECT_EQ(tcp.ServerAddressIndex, 0);
    EXPECT_TRUE(waitFor([&] { return client.state() == QAbstractSocket::UnconnectedState; }));
    QTcpSocket again;
    again.connectToHost(QHostAddress::LocalHost, port);
    ASSERT_TRUE(waitFor([&] { return f.TcpClientConnected; }));

    // Quit stops the server (its question answered Yes) and writes the address back.
    dialogs->answers.push_back(platform::Dialogs::Yes);
    const QString question = tcp.TextStopQuestion;
    f.MenuQuitterClick();
    ASSERT_FALSE(dialogs->boxes.empty());
    EXPECT_EQ(dialogs->boxes.back().text, question);
    EXPECT_FALSE(f.IdTCPServer->listening());
    form.reset();
    EXPECT_TRUE(waitFor([&] { return again.state() == QAbstractSocket::UnconnectedState; }));
    QTcpSocket late;
    late.connectToHost(QHostAddress::LocalHost, port);
    EXPECT_FALSE(late.waitForConnected(500));
    EXPECT_TRUE(settingsLines().contains("IP_CHECKED=127.0.0.1"));
    EXPECT_TRUE(settingsLines().contains(QStringLiteral("TCPIP_PORT=%1").arg(port)));
}

TEST_F(StartupTest, MenuItemsRadioButtonsListsAndGridsComeBackAtTheNextStart)
{
    TForm1& f = start();
    auto click = [&f](const char* window, const char* name) {
        QObject* c = f.FindControl(window, name);
        ASSERT_NE(c, nullptr) << name;
        controls::click(c);
    };
    for (const char* name : {"MenuDuplexRepeater", "MenuDetectionRadio", "RadioButtonDTR", "MenuTXDelay200", "MenuRXDelay300",
                             "MenuPriorite", "MenuInhibDroit", "MenuFullRecord", "MenuTXSafeOFF", "RadioButtonLPThaut",
                             "RadioButtonHORAK", "CheckBoxPTTSright", "CheckBoxPTTLPTleft", "MenuSquelchCTSActiveLow",
                             "MenuTroncature3", "MenuFrancais"})
        click(nullptr, name);
    controls::setChecked(f.FindControl("FormWarning", "CheckBoxWarning"), true);
    f.ApplyMaxRecord(300, true);
    controls::setNumber(f.FindControl(nullptr, "SpinEditMuteMessage"), 10);
    controls::setNumber(f.FindControl(nullptr, "UpDownMinTone"), 30);
    controls::addItem(f.FindControl(nullptr, "ListBoxCodesDTMF"), QStringLiteral("123 : action 05= Open"));
    controls::setCell(f.FindControl("FormReInit", "StringGridReinit"), 2, 5, QStringLiteral("text, with commas"));
    controls::setCell(f.FindControl("FormPlan3", "StringGridPlan"), 1, 18, QStringLiteral("x"));
    controls::setNumber(f.FindControl(nullptr, "SpinEditPin16"), 700);
    controls::setNumber(f.FindControl(nullptr, "ComboBoxPin16"), 1);
    quit();

    const QStringList lines = settingsLines();
    for (const char* l : {"MODE=DUP/RPT", "DETECT=RADIO", "PTT=DTR", "TXDELAY=200", "RXDELAY=300", "PRIORITY=OFF",
                          "RIGHT_CHANNEL=OFF", "FULLRECORD=ON", "TX SAFE=OFF", "SQUELCHLPT=1", "BEACON2_TYPE=HORAK", "PTTS=RIGHT",
                          "PTTLPT=LEFT", "SQUELCHCTSACTIVE=0", "TRUNCATE_LENGTH=300", "LANGUAGE=F", "WARNING=Y", "MAX_RECORD=300",
                          "REPEATMUTE=10", "F_TONE_MIN=30", "DTMF_CODE=123 : action 05= Open", "CREINIT=2,5,text, with commas",
                          "CDPLAN3=1,18,x", "LPT16=-700"})
        EXPECT_TRUE(lines.contains(QLatin1String(l))) << l;
    const QByteArray first = read(settings::kSettingsFile);

    TForm1& g = start();
    EXPECT_TRUE(g.MenuDuplexRepeater->isChecked());
    EXPECT_TRUE(controls::isChecked(g.FindControl(nullptr, "MenuFrancais")));
    EXPECT_EQ(g.TxDelayMs, 200);
    EXPECT_EQ(g.TruncateMs, 300);
    EXPECT_EQ(controls::cell(g.FindControl("FormReInit", "StringGridReinit"), 2, 5), "text, with commas");
    quit();
    EXPECT_EQ(read(settings::kSettingsFile).toStdString(), first.toStdString());
}

TEST_F(StartupTest, ANewUsersLogIsReadBackByTheSecondStart)
{
    start();
    quit();
    QStringList log = ReadTextLines(path(settings::kLogFile)).value_or(QStringList{});
    ASSERT_EQ(log.size(), 3);
    EXPECT_EQ(log[0], "Log");
    EXPECT_TRUE(log[1].endsWith(" Start"));
    EXPECT_TRUE(log[2].endsWith(" Quit"));

    TForm1& g = start();
    const QStringList memo = g.MemoLog->toPlainText().split('\n');
    ASSERT_EQ(memo.size(), 4);
    EXPECT_EQ(memo.mid(0, 3), log);
    EXPECT_TRUE(memo[3].endsWith(" Start"));
    quit();
    log = ReadTextLines(path(settings::kLogFile)).value_or(QStringList{});
    EXPECT_EQ(log.size(), 5);
    EXPECT_TRUE(log.last().endsWith(" Quit"));
}
