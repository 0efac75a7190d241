#include "automation/VersionCheck.h"

#include <QFile>
#include <QHostAddress>
#include <QNetworkProxy>
#include <QNetworkProxyFactory>
#include <QTcpSocket>

#include "automation/HttpReply.h"
#include "automation/Versions.h"

namespace {

// The system's proxy for the address, but never one for a server on this machine.
QNetworkProxy proxyFor(const QUrl& url)
{
    const QString host = url.host();
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 || QHostAddress(host).isLoopback())
        return QNetworkProxy(QNetworkProxy::NoProxy);
    const QList<QNetworkProxy> proxies = QNetworkProxyFactory::systemProxyForQuery(QNetworkProxyQuery(url));
    return proxies.isEmpty() ? QNetworkProxy(QNetworkProxy::NoProxy) : proxies.front();
}

bool isRedirect(int status) { return status == 301 || status == 302 || status == 303 || status == 307 || status == 308; }

} // namespace

VersionFetch::VersionFetch(QObject* parent) : QObject(parent)
{
    deadline_.onTimer = [this] {
        deadline_.stop();
        end({});
    };
}

VersionFetch::~VersionFetch() { cancel(); }

QUrl VersionFetch::Address(const QString& host)
{
    const QString h = host.trimmed();
    if (h.isEmpty() || h.contains(QLatin1Char('/')) || h.contains(QLatin1Char('@')) || h.contains(QLatin1Char('?'))
        || h.contains(QLatin1Char('#')) || h.contains(QLatin1Char('\\')))
        return {};
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setAuthority(h, QUrl::StrictMode);
    url.setPath(QString::fromLatin1(versions::kServerPath));
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty())
        return {};
    return url;
}

void VersionFetch::start(const QString& host, const QString& localFile, std::function<void(const QString&)> done)
{
    cancel();
    done_ = std::move(done);
    localFile_ = localFile;
    QFile::remove(localFile);
    address_ = Address(host);
    if (!address_.isValid()) {
        end({});
        return;
    }
    redirectsLeft_ = kMaxRedirects;
    deadline_.stop();
    deadline_.setInterval(timeLimitMs);
    deadline_.start();
    request(address_);
}

void VersionFetch::request(const QUrl& url)
{
    dropConnection();
    current_ = url;
    reply_ = std::make_unique<http::ReplyReader>(kMaxHeadBytes, static_cast<std::size_t>(maxBytes));
    auto* s = new QTcpSocket(this);
    socket_ = s;
    // What the server sends waits in the system's buffers, not in ours.
    s->setReadBufferSize(16 * 1024);
    const QNetworkProxy proxy = proxyFor(url);
    const bool viaHttpProxy = proxy.type() == QNetworkProxy::HttpProxy || proxy.type() == QNetworkProxy::HttpCachingProxy;
    s->setProxy(proxy.type() == QNetworkProxy::Socks5Proxy ? proxy : QNetworkProxy(QNetworkProxy::NoProxy));
    const QByteArray target = viaHttpProxy ? url.toEncoded(QUrl::RemoveUserInfo | QUrl::RemoveFragment)
                                           : url.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority | QUrl::RemoveFragment);
    const QByteArray authority = url.toEncoded(QUrl::RemoveScheme | QUrl::RemoveUserInfo | QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment).mid(2);
    QByteArray head = "GET " + target + " HTTP/1.1\r\nHost: " + authority
                      + "\r\nUser-Agent: " + address_.toEncoded()
                      // Caches on the way must not answer.
                      + "\r\nCache-Control: no-cache\r\nPragma: no-cache\r\nAccept-Encoding: identity\r\nConnection: close\r\n";
    if (viaHttpProxy && !proxy.user().isEmpty())
        head += "Proxy-Authorization: Basic " + (proxy.user() + QLatin1Char(':') + proxy.password()).toUtf8().toBase64() + "\r\n";
    head += "\r\n";
    connect(s, &QTcpSocket::connected, this, [s, head] { s->write(head); });
    connect(s, &QTcpSocket::readyRead, this, [this] { received(); });
    connect(s, &QTcpSocket::disconnected, this, [this] { closed(); });
    connect(s, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError e) {
        if (e == QAbstractSocket::RemoteHostClosedError)
            closed();
        else
            end({});
    });
    if (viaHttpProxy)
        s->connectToHost(proxy.hostName(), proxy.port());
    else
        s->connectToHost(url.host(), static_cast<quint16>(url.port(80)));
}

void VersionFetch::received()
{
    if (!socket_ || !reply_)
        return;
    char buf[4096];
    while (socket_ && reply_->state() != http::ReplyReader::State::Failed && reply_->state() != http::ReplyReader::State::Done) {
        const qint64 n = socket_->read(buf, sizeof buf);
        if (n <= 0)
            break;
        reply_->feed(std::string_view(buf, static_cast<std::size_t>(n)));
    }
    if (reply_->state() == http::ReplyReader::State::Failed)
        end({});
    else if (reply_->state() == http::ReplyReader::State::Done)
        answered();
}

void VersionFetch::closed()
{
    if (!socket_ || !reply_)
        return;
    received();
    if (!reply_ || !socket_)
        return;
    if (reply_->closed() == http::ReplyReader::State::Done)
        answered();
    else
        end({});
}

void VersionFetch::answered()
{
    const int status = reply_->status();
    if (isRedirect(status)) {
        const QUrl next = current_.resolved(QUrl(QString::fromStdString(reply_->header("Location")), QUrl::StrictMode));
        if (redirectsLeft_-- <= 0 || !next.isValid() || next.scheme() != current_.scheme() || next.host().isEmpty()) {
            end({});
            return;
        }
        request(next.path().isEmpty() ? next.resolved(QUrl(QStringLiteral("/"))) : next);
        return;
    }
    if (status < 200 || status > 299) {
        end({});
        return;
    }
    const std::string body = reply_->body();
    dropConnection();
    // The answer goes through the local file, which lives only as long as this reading.
    QFile file(localFile_);
    QByteArray content;
    if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly) && file.write(body.data(), static_cast<qint64>(body.size())) == static_cast<qint64>(body.size())) {
        file.close();
        if (file.open(QIODevice::ReadOnly))
            content = file.read(maxBytes + 1);
    }
    file.close();
    end(QString::fromLatin1(versions::LatestVersion(std::string_view(content.constData(), static_cast<std::size_t>(content.size())),
                                                    versions::kProgramKey)));
}

void VersionFetch::dropConnection()
{
    if (QTcpSocket* s = socket_.data()) {
        socket_.clear();
        s->disconnect(this);
        s->abort();
        s->deleteLater();
    }
    reply_.reset();
}

void VersionFetch::cancel()
{
    deadline_.stop();
    done_ = nullptr;
    dropConnection();
    if (!localFile_.isEmpty())
        QFile::remove(localFile_);
}

void VersionFetch::end(const QString& version)
{
    // Whoever is told may start the next check at once.
    auto done = std::move(done_);
    cancel();
    if (done)
        done(version);
}
