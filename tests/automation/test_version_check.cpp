// The check for a newer release, against a small web server on loopback.
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

#include "automation/HttpReply.h"
#include "automation/VersionCheck.h"
#include "automation/Versions.h"
#include "tests/ui/StartupFixture.h"
#include "ui/FormInfo.h"

namespace {

// Answers every request as told; keeps the heads it was sent.
class HttpStub : public QObject {
public:
    // Raw: the body is the whole answer, and the connection stays open.
    enum Mode { Answer, Endless, Silent, Hold, HeaderFlood, HeaderDrip, Redirect, Raw };
    Mode mode = Answer;
    QByteArray status = "200 OK";
    QByteArray body;
    QList<QByteArray> heads;
    // Redirect: where to, and for how many requests before the answer.
    QByteArray location;
    int redirects = 1000;
    // Connections the client closed while this side still had them.
    int hungUp = 0;
    qint64 flooded = 0;

    HttpStub()
    {
        server.listen(QHostAddress::LocalHost, 0);
        connect(&server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = server.nextPendingConnection()) {
                connect(s, &QTcpSocket::readyRead, this, [this, s] { received(s); });
                connect(s, &QTcpSocket::disconnected, this, [this, s] {
                    if (!s->property("answered").toBool())
                        ++hungUp;
                    s->deleteLater();
                });
            }
        });
    }
    QString host() const { return QStringLiteral("127.0.0.1:%1").arg(server.serverPort()); }
    // Answers the request held.
    void release()
    {
        if (held)
            answer(held);
        held = nullptr;
    }

private:
    void received(QTcpSocket* s)
    {
        pending[s] += s->readAll();
        const qsizetype end = pending[s].indexOf("\r\n\r\n");
        if (end < 0)
            return;
        heads << pending[s].left(end);
        pending.remove(s);
        if (mode == Answer)
            answer(s);
        else if (mode == Hold)
            held = s;
        else if (mode == Endless)
            endless(s);
        else if (mode == HeaderFlood)
            headerFlood(s);
        else if (mode == HeaderDrip)
            headerDrip(s);
        else if (mode == Raw)
            s->write(body);
        else if (mode == Redirect && redirects-- > 0) {
            s->setProperty("answered", true);
            s->write("HTTP/1.1 302 Found\r\nLocation: " + location + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
            s->disconnectFromHost();
        } else if (mode == Redirect)
            answer(s);
    }
    // A status line and then header lines without end, as fast as the client takes them
    // (64 MB at the most).
    void headerFlood(QTcpSocket* s)
    {
        s->write("HTTP/1.1 200 OK\r\n");
        auto more = [this, s] {
            if (s->state() != QAbstractSocket::ConnectedState || flooded > 64 * 1024 * 1024 || s->bytesToWrite() > 64 * 1024)
                return;
            flooded += s->write(QByteArray("X-Flood: aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\r\n").repeated(256));
        };
        connect(s, &QTcpSocket::bytesWritten, this, more);
        more();
    }
    // One short header line every 50 ms: never too much, never ending.
    void headerDrip(QTcpSocket* s)
    {
        s->write("HTTP/1.1 200 OK\r\n");
        auto* t = new QTimer(s);
        connect(t, &QTimer::timeout, s, [s] {
            if (s->state() == QAbstractSocket::ConnectedState)
                s->write("X-Drip: 1\r\n");
        });
        t->start(50);
    }
    void answer(QTcpSocket* s)
    {
        s->setProperty("answered", true);
        s->write("HTTP/1.1 " + status + "\r\nContent-Type: text/plain\r\nContent-Length: " + QByteArray::number(body.size())
                 + "\r\nConnection: close\r\n\r\n" + body);
        s->disconnectFromHost();
    }
    // Lines of a versions file without end, until the client hangs up (4 MB at the most).
    void endless(QTcpSocket* s)
    {
        s->write("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nConnection: close\r\n\r\n");
        auto sent = std::make_shared<qint64>(0);
        auto more = [s, sent] {
            if (s->state() != QAbstractSocket::ConnectedState || *sent > 4 * 1024 * 1024)
                return;
            const QByteArray chunk = QByteArray("sinefont=1.0.0\r\n").repeated(512);
            *sent += s->write(chunk);
        };
        connect(s, &QTcpSocket::bytesWritten, this, more);
        more();
    }

    QTcpServer server;
    QHash<QTcpSocket*, QByteArray> pending;
    QTcpSocket* held = nullptr;
};

class VersionCheckTest : public StartupTest {
protected:
    HttpStub web;

    TForm1& startWithHost(const QString& host)
    {
        auto& f = start();
        f.VersionHost = host;
        return f;
    }
    bool waitFor(const std::function<bool()>& pred, int ms = 5000) { return QTest::qWaitFor(pred, ms); }
    void clickNewRelease()
    {
        form->FormInfo->show();
        form->FormInfo->BitBtnNewRelease->click();
    }
    // Until the check under way has its answer.
    bool checkEnds()
    {
        return waitFor([&] { return !form->VersionCheck->running(); });
    }
    bool leftBehind() const { return QFile::exists(path(versions::kLocalFile)); }
};

} // namespace

namespace {

using State = http::ReplyReader::State;

struct Verdict {
    State state;
    int status;
    std::string failure, body;
    bool operator==(const Verdict&) const = default;
};

std::ostream& operator<<(std::ostream& o, const Verdict& v)
{
    return o << "state " << static_cast<int>(v.state) << ", status " << v.status << ", failure \"" << v.failure
             << "\", body \"" << v.body << "\"";
}

// Reads an answer in pieces of `piece` bytes (0: whole), as reads from the network give it; a
// final Done or Failed is never left.
Verdict readInPieces(std::string_view bytes, std::size_t piece, bool close, std::size_t maxHead = 1024,
                     std::size_t maxBody = 100)
{
    http::ReplyReader r(maxHead, maxBody);
    for (std::size_t at = 0; at < bytes.size(); at += piece ? piece : bytes.size()) {
        const State before = r.state();
        r.feed(bytes.substr(at, piece ? piece : bytes.size()));
        EXPECT_TRUE((before != State::Done && before != State::Failed) || r.state() == before) << "left a final state";
        EXPECT_LE(r.body().size(), maxBody);
    }
    if (close)
        r.closed();
    return {r.state(), r.status(), r.failure(), r.state() == State::Done ? r.body() : std::string()};
}

const std::string kChunkedHead = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";

} // namespace

// Each answer gets one verdict, whether it comes whole, byte by byte or in pieces on either side
// of the reader's line bounds.
TEST(HttpReply, AnAnswerIsReadWithinItsBoundsWhateverItsFramingAndHoweverItIsSplit)
{
    struct Case {
        const char* name;
        std::string bytes;
        bool close;  // the server closes after the bytes
        Verdict verdict;
    };
    const std::string flood = "HTTP/1.1 200 OK\r\n" + std::string(20000, 'x');
    // Trailer lines count with the head (47 bytes here); the empty last one too.
    const auto trailer = [](std::size_t pad) { return kChunkedHead + "0\r\nX: " + std::string(pad, 't') + "\r\n\r\n"; };
    const Case cases[] = {
        {"length", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello and more", false, {State::Done, 200, "", "hello"}},
        {"bare line ends", "HTTP/1.0 200 OK\nContent-Length: 2\n\nhi", false, {State::Done, 200, "", "hi"}},
        {"chunked", kChunkedHead + "5;x=1\r\nhello\r\n1\r\n!\r\n0\r\nT: 1\r\n\r\n", false, {State::Done, 200, "", "hello!"}},
        {"to the close", "HTTP/1.1 200 OK\r\n\r\nuntil the end", true, {State::Done, 200, "", "until the end"}},
        {"an interim answer first", "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n", false,
         {State::Done, 404, "", ""}},
        {"no header end yet", "HTTP/1.1 200 OK\r\nA: b\r\n", false, {State::Head, 0, "", ""}},
        {"closed in the head", "HTTP/1.1 200 OK\r\nA: b\r\n", true, {State::Failed, 0, "connection closed early", ""}},
        {"closed in the body", "HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\nabc", true,
         {State::Failed, 200, "connection closed early", ""}},
        {"a head too long", flood, false, {State::Failed, 0, "header too long", ""}},
        {"a body said too long", "HTTP/1.1 200 OK\r\nContent-Length: 101\r\n\r\n", false, {State::Failed, 200, "body too long", ""}},
        {"a body too long to the close", "HTTP/1.1 200 OK\r\n\r\n" + std::string(101, 'b'), false,
         {State::Failed, 200, "body too long", ""}},
        {"a chunk too long", kChunkedHead + "FFFFFFFF\r\n", false, {State::Failed, 200, "body too long", ""}},
        {"not HTTP", "SSH-2.0-x\r\n\r\n", false, {State::Failed, 0, "malformed header", ""}},
        {"a line without colon", "HTTP/1.1 200 OK\r\nnonsense\r\n\r\n", false, {State::Failed, 200, "malformed header", ""}},
        {"an unknown coding", "HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip\r\n\r\n", false, {State::Failed, 200, "malformed header", ""}},
        // A chunk-size line holds 1024 bytes before its LF, the CR counted.
        {"a chunk-size line at its bound", kChunkedHead + std::string(1022, '0') + "5\r\nhello\r\n0\r\n\r\n", false,
         {State::Done, 200, "", "hello"}},
        {"a chunk-size line past its bound", kChunkedHead + std::string(1100, '0') + "5\r\nhello\r\n0\r\n\r\n", false,
         {State::Failed, 200, "malformed chunk", ""}},
        {"a chunk's line end past its bound", kChunkedHead + "5\r\nhello" + std::string(1100, ' ') + "\r\n0\r\n\r\n", false,
         {State::Failed, 200, "malformed chunk", ""}},
        {"a chunk's line end that is not empty", kChunkedHead + "5\r\nhello!\r\n0\r\n\r\n", false,
         {State::Failed, 200, "malformed chunk", ""}},
        {"a trailer ending at the head's bound", trailer(970), false, {State::Done, 200, "", ""}},
        {"a trailer's last line end past the head's bound", trailer(972), false, {State::Failed, 200, "header too long", ""}},
        {"a trailer one byte past the head's bound", trailer(971), false, {State::Failed, 200, "header too long", ""}},
    };
    for (const auto& c : cases) {
        for (const std::size_t piece : {0, 1, 2, 3, 7, 512, 1100}) {
            SCOPED_TRACE(std::string(c.name) + ", in pieces of " + std::to_string(piece));
            EXPECT_EQ(readInPieces(c.bytes, piece, c.close), c.verdict);
        }
    }
    http::ReplyReader r(1024, 100);
    r.feed("HTTP/1.1 302 Found\r\nlocation:  /next \r\nContent-Length: 0\r\n\r\n");
    EXPECT_EQ(r.state(), State::Done);
    EXPECT_EQ(r.header("Location"), "/next");
}

// A size that does not fit 64 bits is malformed, never a size of 0, the last chunk: what came
// before it is no whole body, whatever follows.
TEST(HttpReply, AChunkSizePast64BitsIsMalformed)
{
    const std::string sizes[] = {
        "10000000000000000", std::string(24, 'F'), std::string(17, 'f'), "10000000000000000;ext=1", "00010000000000000000 ",
    };
    for (const auto& size : sizes) {
        const std::string answer = kChunkedHead + "f\r\nunifreq=9.9.9\r\n\r\n" + size + "\r\n\r\nunifreq=9.9.9\r\n";
        for (const std::size_t piece : {0, 1, 5}) {
            SCOPED_TRACE(size + ", in pieces of " + std::to_string(piece));
            EXPECT_EQ(readInPieces(answer, piece, false), (Verdict{State::Failed, 200, "malformed chunk", ""}));
        }
    }
    // The largest size that fits is only too long.
    EXPECT_EQ(readInPieces(kChunkedHead + std::string(16, 'F') + "\r\n", 0, false),
              (Verdict{State::Failed, 200, "body too long", ""}));
}

TEST(Versions, VersionsCountByTheFirstCharacterOfEachPart)
{
    const std::pair<const char*, int> cases[] = {
        {"", 0}, {"2.5.4", 254}, {"2.5.5", 255}, {"2.10.0", 210}, {"3", 300}, {"3.1", 310},
        {".5.4", 54}, {"2..4", 204}, {"2.x.4", 200}, {"v2.5.4", 0}, {"2.5.4 beta", 254}, {"2.5.4.9", 254},
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(versions::VersionToInt(text), value) << text;
    EXPECT_TRUE(versions::IsNewer("2.5.5", "2.5.4"));
    EXPECT_TRUE(versions::IsNewer("3", "2.5.4"));
    EXPECT_FALSE(versions::IsNewer("2.5.4", "2.5.4"));
    EXPECT_FALSE(versions::IsNewer("2.10.0", "2.5.4"));
    EXPECT_FALSE(versions::IsNewer("", "2.5.4"));
}

TEST(Versions, TheEntryOfTheKeyIsTheFirstLineWhoseTextBeforeItsFirstEqualsIsTheKey)
{
    const std::pair<const char*, const char*> cases[] = {
        {"sinefont=1.2.0\r\nunifreq=2.5.5\r\n", "2.5.5"},
        {"sinefont=1.2.0\nunifreq=2.5.5", "2.5.5"},
        {"sinefont=1.2.0\runifreq=2.5.5\r", "2.5.5"},
        {"unifreq=2.5.5\r\nunifreq=9.9.9\r\n", "2.5.5"},
        {"unifreq=2.5.5=beta\r\n", "2.5.5=beta"},
        {"=unifreq=2.5.5\r\nunifreq2=3\r\n", ""},
        {"Unifreq=2.5.5\r\n", ""},
        {"unifreq =2.5.5\r\n", ""},
        {" unifreq=2.5.5\r\n", ""},
        {"<html><body>unifreq=2.5.5</body></html>", ""},
        {"\r\n<html>\nunifreq=2.5.5\n", ""},
        {"abc<\nunifreq=2.5.5\n", "2.5.5"},
        {"ab", ""},
        {"", ""},
    };
    for (const auto& [file, version] : cases)
        EXPECT_EQ(versions::LatestVersion(file, versions::kProgramKey), version) << file;
}

TEST(Versions, TheHostSettingNamesAServerAndNothingElse)
{
    const std::pair<const char*, const char*> cases[] = {
        {"example.org", "http://example.org/index_fichiers/versions.txt"},
        {" example.org:8080 ", "http://example.org:8080/index_fichiers/versions.txt"},
        {"127.0.0.1:81", "http://127.0.0.1:81/index_fichiers/versions.txt"},
        {"[::1]:81", "http://[::1]:81/index_fichiers/versions.txt"},
        {"", ""},
        {"http://example.org", ""},
        {"example.org/other", ""},
        {"user@example.org", ""},
        {"example.org?x", ""},
        {"example.org:port", ""},
    };
    for (const auto& [host, address] : cases)
        EXPECT_EQ(VersionFetch::Address(QString::fromLatin1(host)).toString(), QString::fromLatin1(address)) << host;
}

TEST_F(VersionCheckTest, TheAboutBoxReportsNewerUpToDateAndFailure)
{
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    const QString closedHost = QStringLiteral("127.0.0.1:%1").arg(closed.serverPort());
    closed.close();

    struct Case {
        const char* name;
        HttpStub::Mode mode;
        QByteArray status, body;
        const char* text;  // the box's text id
        int beeps;
        bool closedPort = false;
    };
    const Case cases[] = {
        {"2.5.5 listed", HttpStub::Answer, "200 OK", "sinefont=1.4.0\r\nunifreq=2.5.5\r\n", "NewerVersion", 1},
        {"2.5.4 listed", HttpStub::Answer, "200 OK", "unifreq=2.5.4\r\n", "UpToDate", 0},
        {"2.10.0 listed", HttpStub::Answer, "200 OK", "unifreq=2.10.0\r\n", "UpToDate", 0},
        {"a capitalised key", HttpStub::Answer, "200 OK", "Unifreq=2.5.5\r\n", "InternetFailure", 0},
        {"a blank before the equals sign", HttpStub::Answer, "200 OK", "unifreq =2.5.5\r\n", "InternetFailure", 0},
        {"an HTML page holding the key", HttpStub::Answer, "200 OK", "<html>\nunifreq=2.5.5\n</html>", "InternetFailure", 0},
        {"a 404 page holding the key", HttpStub::Answer, "404 Not Found", "unifreq=2.5.5\r\n", "InternetFailure", 0},
        {"an empty body", HttpStub::Answer, "200 OK", "", "InternetFailure", 0},
        {"an endless body", HttpStub::Endless, "", "", "InternetFailure", 0},
        // Read at once as malformed, not at the time limit.
        {"a chunked body cut off by a size past 64 bits", HttpStub::Raw, "",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nf\r\nunifreq=9.9.9\r\n\r\n10000000000000000\r\n\r\nunifreq=9.9.9\r\n",
         "InternetFailure", 0},
        {"a server that never answers", HttpStub::Silent, "", "", "InternetFailure", 0},
        {"a closed port", HttpStub::Answer, "", "", "InternetFailure", 0, true},
    };
    startWithHost(web.host());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        web.mode = c.mode;
        web.status = c.status;
        web.body = c.body;
        form->VersionHost = c.closedPort ? closedHost : web.host();
        dialogs->boxes.clear();
        dialogs->beeps = 0;
        clickNewRelease();
        if (c.mode == HttpStub::Silent) {
            const qsizetype asked = web.heads.size();
            ASSERT_TRUE(waitFor([&] { return web.heads.size() > asked; }));
            QTest::qWait(50);
            EXPECT_TRUE(dialogs->boxes.empty()) << "the window never waits for the answer";
            clock->advance(form->VersionCheck->timeLimitMs);
        }
        ASSERT_TRUE(waitFor([&] { return !dialogs->boxes.empty(); }));
        EXPECT_EQ(dialogs->boxes.size(), 1u);
        EXPECT_EQ(dialogs->boxes[0].text, form->Text(c.text));
        EXPECT_EQ(dialogs->boxes[0].icon, std::string_view(c.text) == "InternetFailure" ? platform::Dialogs::Warning
                                                                                        : platform::Dialogs::Information);
        EXPECT_EQ(dialogs->beeps, c.beeps);
        EXPECT_FALSE(leftBehind());
    }

    // What was asked: the file's path, no cache, the address as user agent.
    ASSERT_FALSE(web.heads.isEmpty());
    const QByteArray head = web.heads.front();
    EXPECT_TRUE(head.startsWith("GET /index_fichiers/versions.txt HTTP/1.1\r\n")) << head.toStdString();
    const QByteArray agent = "User-Agent: http://" + web.host().toLatin1() + "/index_fichiers/versions.txt\r\n";
    EXPECT_TRUE(head.contains(agent)) << head.toStdString();
    EXPECT_TRUE(head.contains("Cache-Control: no-cache")) << head.toStdString();
}

TEST_F(VersionCheckTest, WithoutAHostTheCheckFailsAtOnceWithoutAsking)
{
    startWithHost(QString());
    form->MenuFrancaisClick();
    QFile stale(path(versions::kLocalFile));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write("unifreq=9.9.9\r\n");
    stale.close();
    clickNewRelease();
    ASSERT_EQ(dialogs->boxes.size(), 1u);
    EXPECT_EQ(dialogs->boxes[0].text, QString::fromUtf8("Echec Internet"));
    EXPECT_FALSE(leftBehind()) << "an old local file never counts";

    // Nor at start-up, where a failure says nothing.
    dialogs->boxes.clear();
    form->VersionCheckAtStart = true;
    form->ApplicationEvents1Idle();
    EXPECT_FALSE(form->VersionCheck->running());
    EXPECT_TRUE(dialogs->boxes.empty());
    EXPECT_TRUE(web.heads.isEmpty());
}

TEST_F(VersionCheckTest, TheStartUpCheckRunsOnceAndSpeaksOnlyOfANewerRelease)
{
    struct Case {
        QByteArray body;
        bool atStart;
        int boxes;
    };
    const Case cases[] = {
        {"unifreq=2.5.5\r\n", true, 1},
        {"unifreq=2.5.4\r\n", true, 0},
        {"nothing here\r\n", true, 0},
        {"unifreq=2.5.5\r\n", false, 0},
    };
    for (const auto& c : cases) {
        web.body = c.body;
        writeSettings({c.atStart ? "VERSTART=1" : "VERSTART=0", "VERSION_HOST=" + web.host()});
        startWithHost(web.host());
        dialogs->boxes.clear();
        dialogs->beeps = 0;
        const qsizetype asked = web.heads.size();
        form->ApplicationEvents1Idle();
        EXPECT_EQ(form->VersionCheck->running(), c.atStart);
        ASSERT_TRUE(checkEnds());
        EXPECT_EQ(web.heads.size() - asked, c.atStart ? 1 : 0);
        EXPECT_EQ(static_cast<int>(dialogs->boxes.size()), c.boxes);
        EXPECT_EQ(dialogs->beeps, c.boxes);
        if (c.boxes) {
            EXPECT_EQ(dialogs->boxes[0].text, "A more recent release is available ! Please see menu Info");
        }
        // Unhooked after its first call.
        form->ApplicationEvents1Idle();
        EXPECT_FALSE(form->VersionCheck->running());
        EXPECT_FALSE(leftBehind());
        quit();
    }
}

TEST_F(VersionCheckTest, AnAnswerNobodyWaitsForAnyMoreIsDropped)
{
    startWithHost(web.host());
    web.mode = HttpStub::Hold;
    web.body = "unifreq=2.5.5\r\n";

    // The about box closed meanwhile.
    clickNewRelease();
    ASSERT_TRUE(waitFor([&] { return web.heads.size() == 1; }));
    form->FormInfo->BitBtn1->click();
    web.release();
    ASSERT_TRUE(checkEnds());
    QTest::qWait(20);
    EXPECT_TRUE(dialogs->boxes.empty());
    EXPECT_FALSE(leftBehind());

    // The program quit meanwhile.
    clickNewRelease();
    ASSERT_TRUE(waitFor([&] { return web.heads.size() == 2; }));
    form->MenuQuitterClick();
    dialogs->boxes.clear();
    web.release();
    waitFor([&] { return !form->VersionCheck->running(); }, 1000);
    QTest::qWait(20);
    EXPECT_TRUE(dialogs->boxes.empty());
}

TEST_F(VersionCheckTest, TheMenuItemAndTheAboutBoxOptionAgreeAndTheHostIsKeptInTheSettings)
{
    writeSettings({"VERSTART=1", "VERSION_HOST=versions.example.org:8080"});
    auto& f = start();
    EXPECT_EQ(f.VersionHost, "versions.example.org:8080");
    EXPECT_TRUE(f.MenuInfoVersion->isChecked());
    f.MenuInfoVersion->trigger();
    EXPECT_FALSE(f.VersionCheckAtStart);
    EXPECT_FALSE(f.FormInfo->CheckBoxVersion->isChecked());
    f.MenuInfoVersion->trigger();
    EXPECT_TRUE(f.VersionCheckAtStart);
    EXPECT_TRUE(f.FormInfo->CheckBoxVersion->isChecked());
    quit();
    const QStringList lines = settingsLines();
    const qsizetype at = lines.indexOf("VERSTART=1");
    ASSERT_GE(at, 0);
    EXPECT_EQ(lines.value(at + 1), "VERSION_HOST=versions.example.org:8080");

    // An empty host writes no line.
    writeSettings({"VERSION_HOST="});
    start();
    EXPECT_TRUE(form->VersionHost.isEmpty());
    quit();
    EXPECT_TRUE(settingsLines().filter("VERSION_HOST").isEmpty());
}

// A hostile server: what it sends is cut at a bound or at the time limit, and each cut closes
// the connection.
TEST_F(VersionCheckTest, AHostileServerIsCutOffAndTheConnectionClosed)
{
    startWithHost(web.host());
    struct Case {
        const char* name;
        HttpStub::Mode mode;
        QByteArray location;
        int redirects;
        qsizetype requests;
        bool timeLimit;
        const char* text;
    };
    const QByteArray self = "http://" + web.host().toLatin1() + "/index_fichiers/versions.txt";
    const Case cases[] = {
        {"a header flood", HttpStub::HeaderFlood, "", 0, 1, false, "InternetFailure"},
        {"headers that drip without end", HttpStub::HeaderDrip, "", 0, 1, true, "InternetFailure"},
        {"a redirection loop", HttpStub::Redirect, self, 1000, 1 + VersionFetch::kMaxRedirects, false, "InternetFailure"},
        {"three redirections, then the file", HttpStub::Redirect, "/elsewhere/versions.txt", VersionFetch::kMaxRedirects,
         1 + VersionFetch::kMaxRedirects, false, "NewerVersion"},
        {"a redirection to another scheme", HttpStub::Redirect, "https://" + web.host().toLatin1() + "/v.txt", 1000, 1, false,
         "InternetFailure"},
    };
    web.body = "unifreq=2.5.5\r\n";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        web.mode = c.mode;
        web.location = c.location;
        web.redirects = c.redirects;
        web.hungUp = 0;
        web.flooded = 0;
        dialogs->boxes.clear();
        const qsizetype asked = web.heads.size();
        clickNewRelease();
        if (c.timeLimit) {
            QTest::qWait(300);
            EXPECT_TRUE(dialogs->boxes.empty());
            clock->advance(form->VersionCheck->timeLimitMs);
        }
        ASSERT_TRUE(waitFor([&] { return !dialogs->boxes.empty(); }));
        EXPECT_EQ(dialogs->boxes[0].text, form->Text(c.text));
        EXPECT_FALSE(form->VersionCheck->running());
        EXPECT_EQ(web.heads.size() - asked, c.requests);
        if (c.mode == HttpStub::HeaderFlood || c.mode == HttpStub::HeaderDrip) {
            EXPECT_TRUE(waitFor([&] { return web.hungUp == 1; })) << "the connection stays open";
        }
        if (c.mode == HttpStub::HeaderFlood) {
            EXPECT_LT(web.flooded, 4 * 1024 * 1024) << "read on long after the bound";
        }
        EXPECT_FALSE(leftBehind());
    }
}

// The session's end may leave from a nested wait without unwinding anything: the check under
// way is dropped by then, its connection closed and no file left.
TEST_F(VersionCheckTest, TheSessionsEndDropsTheCheckUnderWay)
{
    startWithHost(web.host());
    web.mode = HttpStub::HeaderDrip;
    clickNewRelease();
    ASSERT_TRUE(waitFor([&] { return web.heads.size() == 1; }));
    QTest::qWait(120);  // a few header lines in
    dialogs->boxes.clear();
    form->SessionEnd();
    EXPECT_FALSE(form->VersionCheck->running());
    EXPECT_FALSE(leftBehind());
    EXPECT_TRUE(waitFor([&] { return web.hungUp == 1; })) << "the connection stays open";
    EXPECT_TRUE(dialogs->boxes.empty());
}
