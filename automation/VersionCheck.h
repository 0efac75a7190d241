#pragma once
// Fetches the versions file over HTTP in the background and hands over the version it lists
// for this program. The window never waits on the network, and nothing the server sends is
// held beyond small bounds.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>

#include "platform/Timer.h"

class QTcpSocket;

namespace http {
class ReplyReader;
}

class VersionFetch : public QObject {
    Q_OBJECT
public:
    explicit VersionFetch(QObject* parent = nullptr);
    ~VersionFetch() override;

    // The address of the versions file on host ("name" or "name:port"); invalid for a host
    // that is not one (a path, a user, a scheme in it).
    static QUrl Address(const QString& host);

    // Fetches into localFile and calls done once with the version listed for this program,
    // empty on any failure; the local file is gone by then. Without a usable host done runs at
    // once and nothing is asked. A check under way is dropped first.
    void start(const QString& host, const QString& localFile, std::function<void(const QString&)> done);
    // Drops the check under way, closing its connection: its done is never called, and the
    // local file is gone.
    void cancel();
    bool running() const { return !socket_.isNull(); }

    // A body longer than this is no versions file.
    qint64 maxBytes = 16 * 1024;
    // The status line and the header lines of one answer, together.
    static constexpr qint64 kMaxHeadBytes = 16 * 1024;
    // Redirections followed, each to an address of the same scheme.
    static constexpr int kMaxRedirects = 3;
    // For the whole check, redirections included.
    int timeLimitMs = 20000;

private:
    void request(const QUrl& url);
    void received();
    void closed();
    void answered();
    void dropConnection();
    void end(const QString& version);

    QPointer<QTcpSocket> socket_;
    std::unique_ptr<http::ReplyReader> reply_;
    QUrl address_;  // the versions file's, also the user agent
    QUrl current_;
    int redirectsLeft_ = 0;
    QString localFile_;
    platform::Timer deadline_;
    std::function<void(const QString&)> done_;
};
