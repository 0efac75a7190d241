#include "automation/VersionCheck.h"

#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>

#include "automation/Versions.h"

namespace {

// The system's proxies, but never for a server on this machine.
class SystemProxies final : public QNetworkProxyFactory {
public:
    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery& query) override
    {
        const QString host = query.peerHostName();
        if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 || QHostAddress(host).isLoopback())
            return {QNetworkProxy(QNetworkProxy::NoProxy)};
        return systemProxyForQuery(query);
    }
};

} // namespace

VersionFetch::VersionFetch(QObject* parent) : QObject(parent), manager_(new QNetworkAccessManager(this))
{
    manager_->setProxyFactory(new SystemProxies);
    deadline_.onTimer = [this] {
        deadline_.stop();
        fail();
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
    file_.setFileName(localFile);
    QFile::remove(localFile);
    const QUrl url = Address(host);
    written_ = 0;
    if (!url.isValid() || !file_.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        end({});
        return;
    }
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, url.toString());
    // Caches on the way must not answer, and nothing is kept in one.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setRawHeader("Cache-Control", "no-cache");
    request.setRawHeader("Pragma", "no-cache");
    reply_ = manager_->get(request);
    connect(reply_, &QNetworkReply::readyRead, this, [this] { received(); });
    connect(reply_, &QNetworkReply::finished, this, [this] { finished(); });
    deadline_.stop();
    deadline_.setInterval(timeLimitMs);
    deadline_.start();
}

void VersionFetch::cancel()
{
    deadline_.stop();
    done_ = nullptr;
    if (QNetworkReply* r = reply_.data()) {
        reply_.clear();
        r->disconnect(this);
        r->abort();
        r->deleteLater();
    }
    if (file_.isOpen())
        file_.close();
    if (!file_.fileName().isEmpty())
        QFile::remove(file_.fileName());
}

void VersionFetch::received()
{
    if (!reply_)
        return;
    const QByteArray bytes = reply_->readAll();
    written_ += bytes.size();
    if (written_ > maxBytes || file_.write(bytes) != bytes.size())
        fail();
}

void VersionFetch::finished()
{
    if (!reply_)
        return;
    const int status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply_->error() != QNetworkReply::NoError || status < 200 || status > 299) {
        fail();
        return;
    }
    received();
    if (!reply_)
        return;  // too long
    file_.close();
    QByteArray content;
    if (file_.open(QIODevice::ReadOnly)) {
        content = file_.read(maxBytes + 1);
        file_.close();
    }
    end(QString::fromLatin1(versions::LatestVersion(std::string_view(content.constData(), static_cast<std::size_t>(content.size())),
                                                    versions::kProgramKey)));
}

void VersionFetch::fail() { end({}); }

void VersionFetch::end(const QString& version)
{
    // Whoever is told may start the next check at once.
    auto done = std::move(done_);
    cancel();
    if (done)
        done(version);
}
