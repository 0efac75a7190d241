#pragma once
// Takes the connections waiting on a listening server's socket, one accept of ours at a time.
// Qt's own accepting retries at once, and for ever, when the process has no descriptor left;
// here such a failure stops accepting for a moment, and the connections wait in the backlog.
#include <QObject>
#include <functional>

class QSocketNotifier;
class QTcpServer;

class TcpAcceptor : public QObject {
    Q_OBJECT
public:
    // Takes over accepting from server, which must listen; lives as long as it does. Each
    // accepted descriptor goes to taken, which owns it from then on.
    TcpAcceptor(QTcpServer* server, std::function<void(int fd)> taken, int pauseMs);

    // Accept calls made so far, the failed ones included.
    long attempts() const { return attempts_; }

    // Connections taken in one pass before other events get their turn.
    static constexpr int kPerPass = 16;

private:
    void acceptWaiting();

    int fd_;
    int pauseMs_;
    long attempts_ = 0;
    QSocketNotifier* notifier_;
    std::function<void(int)> taken_;
};
