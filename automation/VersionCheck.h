#pragma once
// Fetches the versions file over HTTP in the background and hands over the version it lists
// for this program. The window never waits on the network.
#include <QFile>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <functional>

#include "platform/Timer.h"

class QNetworkAccessManager;
class QNetworkReply;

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
    // Drops the check under way: its done is never called.
    void cancel();
    bool running() const { return !reply_.isNull(); }

    // An answer longer than this is no versions file.
    qint64 maxBytes = 16 * 1024;
    int timeLimitMs = 20000;

private:
    void received();
    void finished();
    void fail();
    void end(const QString& version);

    QNetworkAccessManager* manager_ = nullptr;
    QPointer<QNetworkReply> reply_;
    QFile file_;
    qint64 written_ = 0;
    platform::Timer deadline_;
    std::function<void(const QString&)> done_;
};
