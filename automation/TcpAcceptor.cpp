#include "automation/TcpAcceptor.h"

#include <QPointer>
#include <QSocketNotifier>
#include <QTcpServer>
#include <QTimer>

#include <cerrno>
#include <sys/socket.h>

TcpAcceptor::TcpAcceptor(QTcpServer* server, std::function<void(int fd)> taken, int pauseMs)
    : QObject(server), fd_(static_cast<int>(server->socketDescriptor())), pauseMs_(pauseMs), taken_(std::move(taken))
{
    // The server keeps its socket, its address and its port; it just never accepts itself.
    server->pauseAccepting();
    notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] { acceptWaiting(); });
}

void TcpAcceptor::acceptWaiting()
{
    const QPointer<TcpAcceptor> alive(this);
    for (int i = 0; i < kPerPass && alive; ++i) {
        ++attempts_;
        const int fd = ::accept4(fd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd >= 0) {
            taken_(fd);
            continue;
        }
        switch (errno) {
        case EINTR:
        case ECONNABORTED:
        case EPROTO:
            continue;  // that one is gone; the next may be there
        case EAGAIN:
#if EWOULDBLOCK != EAGAIN
        case EWOULDBLOCK:
#endif
            return;
        default:
            // No descriptor or memory left, or a socket in trouble: trying again at once
            // would only spin.
            notifier_->setEnabled(false);
            QTimer::singleShot(pauseMs_, this, [this] { notifier_->setEnabled(true); });
            return;
        }
    }
}
