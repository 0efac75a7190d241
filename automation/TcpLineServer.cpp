#include "automation/TcpLineServer.h"

#include <QDeadlineTimer>
#include <QSignalBlocker>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

#include <linux/sockios.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include "automation/TcpAcceptor.h"

TcpLineServer::TcpLineServer(QObject* parent) : QObject(parent) {}

TcpLineServer::~TcpLineServer()
{
    // The owner is going away: nothing is reported any more.
    onConnect = nullptr;
    onLine = nullptr;
    onReadFailed = nullptr;
    onDisconnect = nullptr;
    flushClients();
    for (auto& [id, c] : clients_) {
        QObject::disconnect(c->socket, nullptr, this, nullptr);
        c->socket->abort();
    }
}

bool TcpLineServer::activate(QStringList& errors)
{
    if (!servers_.empty())
        return listening();
    if (bindings_.empty()) {
        errors << QStringLiteral("No address to bind");
        return false;
    }
    std::vector<QTcpServer*> made;
    for (const auto& b : bindings_) {
        QHostAddress address;
        if (!address.setAddress(b.address)) {
            errors << QStringLiteral("Invalid address ") + b.address;
        } else {
            auto* s = new QTcpServer(this);
            made.push_back(s);
            if (s->listen(address, b.port)) {
                new TcpAcceptor(s, [this](int fd) { accept(fd); }, kAcceptPauseMs);
                continue;
            }
            errors << QStringLiteral("%1:%2 %3").arg(b.address).arg(b.port).arg(s->errorString());
        }
        for (auto* m : made)
            delete m;
        return false;
    }
    servers_ = std::move(made);
    return true;
}

void TcpLineServer::deactivate()
{
    for (auto* s : servers_)
        delete s;
    servers_.clear();
    flushClients();
    std::vector<ClientId> ids;
    for (const auto& [id, c] : clients_)
        ids.push_back(id);
    for (ClientId id : ids) {
        auto it = clients_.find(id);
        if (it == clients_.end())
            continue;
        Client& c = *it->second;
        if (!c.ended) {
            c.ended = true;
            QObject::disconnect(c.socket, nullptr, this, nullptr);
            c.socket->abort();
            // Lines not handled yet go with the server.
            std::erase_if(c.events, [](const Event& e) { return e.kind == Kind::Line; });
            c.events.push_back({Kind::ReadFailed, {}});
            c.events.push_back({Kind::Disconnect, {}});
        }
        // Ends are reported now, even to a client whose lines are being handled further up.
        dispatch(id, true);
    }
}

void TcpLineServer::flushClients()
{
    struct Pending {
        QTcpSocket* socket;
        bool shut = false;
    };
    std::vector<Pending> pending;
    for (const auto& [id, c] : clients_)
        if (!c->ended && c->socket->state() == QAbstractSocket::ConnectedState)
            pending.push_back({c->socket});
    const QDeadlineTimer deadline(kFlushMs);
    // Closing a connection with unread input resets it, and a reset drops what the peer has not
    // acknowledged: a client is done once its peer has acknowledged every byte, or is gone.
    auto done = [](Pending& p) {
        // A write that fails now must not end the client in the middle of this walk.
        const QSignalBlocker quiet(p.socket);
        if (p.socket->bytesToWrite() > 0) {
            p.socket->flush();
            if (p.socket->bytesToWrite() > 0)
                return p.socket->state() != QAbstractSocket::ConnectedState;
        }
        const int fd = static_cast<int>(p.socket->socketDescriptor());
        if (fd < 0)
            return true;
        if (!p.shut) {
            // The end of the stream follows the last line, so the peer need not wait for the close.
            p.shut = true;
            ::shutdown(fd, SHUT_WR);
        }
        pollfd pfd{fd, 0, 0};
        if (::poll(&pfd, 1, 0) > 0 && (pfd.revents & POLLERR))
            return true;
        int unacknowledged = 0;
        return ::ioctl(fd, SIOCOUTQ, &unacknowledged) != 0 || unacknowledged == 0;
    };
    while (!pending.empty()) {
        std::erase_if(pending, done);
        if (pending.empty() || deadline.hasExpired())
            break;
        QThread::msleep(1);
    }
}

bool TcpLineServer::listening() const
{
    if (servers_.empty())
        return false;
    for (auto* s : servers_)
        if (!s->isListening())
            return false;
    return true;
}

long TcpLineServer::acceptAttempts() const
{
    long n = 0;
    for (auto* s : servers_)
        if (auto* a = s->findChild<TcpAcceptor*>())
            n += a->attempts();
    return n;
}

std::uint16_t TcpLineServer::serverPort(int binding) const
{
    if (binding < 0 || binding >= static_cast<int>(servers_.size()))
        return 0;
    return servers_[static_cast<std::size_t>(binding)]->serverPort();
}

bool TcpLineServer::writeLine(ClientId id, const QByteArray& bytes)
{
    auto it = clients_.find(id);
    if (it == clients_.end() || it->second->ended)
        return false;
    QTcpSocket* s = it->second->socket;
    if (s->state() != QAbstractSocket::ConnectedState)
        return false;
    const bool ok = s->write(bytes + "\r\n") == bytes.size() + 2;
    if (ok && s->bytesToWrite() <= kMaxUnsent)
        return true;
    // Cut off later: the caller may be walking the client table right now.
    QTimer::singleShot(0, this, [this, id] {
        auto at = clients_.find(id);
        if (at != clients_.end())
            at->second->socket->abort();
        end(id);
    });
    return false;
}

void TcpLineServer::accept(int fd)
{
    if (clientCount() >= kMaxClients) {
        ::close(fd);
        return;
    }
    auto* s = new QTcpSocket(this);
    if (!s->setSocketDescriptor(fd)) {
        ::close(fd);
        delete s;
        return;
    }
    const ClientId id = nextId_++;
    auto c = std::make_unique<Client>();
    c->socket = s;
    s->setReadBufferSize(kReadBuffer);
    connect(s, &QTcpSocket::readyRead, this, [this, id] { readFrom(id); });
    connect(s, &QTcpSocket::disconnected, this, [this, id] { end(id); });
    connect(s, &QTcpSocket::errorOccurred, this, [this, id] { end(id); });
    c->events.push_back({Kind::Connect, {}});
    clients_.emplace(id, std::move(c));
    dispatch(id);
    // The client may have written before it was taken in.
    readFrom(id);
}

void TcpLineServer::readFrom(ClientId id)
{
    auto it = clients_.find(id);
    if (it == clients_.end())
        return;
    Client& c = *it->second;
    if (c.ended || c.dispatching)
        return;  // the pass under way picks the rest up
    std::vector<std::string> lines;
    char buf[1024];
    while (static_cast<int>(lines.size()) < kLinesPerPass && c.socket->bytesAvailable() > 0) {
        const qint64 n = c.socket->read(buf, sizeof buf);
        if (n <= 0)
            break;
        if (!c.framer.feed(buf, static_cast<std::size_t>(n), lines))
            break;
    }
    for (auto& l : lines)
        c.events.push_back({Kind::Line, std::move(l)});
    if (c.framer.overflowed()) {
        c.ended = true;
        QObject::disconnect(c.socket, nullptr, this, nullptr);
        c.socket->abort();
        c.events.push_back({Kind::ReadFailed, {}});
        c.events.push_back({Kind::Disconnect, {}});
    }
    dispatch(id);
}

void TcpLineServer::end(ClientId id)
{
    auto it = clients_.find(id);
    if (it == clients_.end())
        return;
    Client& c = *it->second;
    if (c.ended)
        return;
    c.ended = true;
    QObject::disconnect(c.socket, nullptr, this, nullptr);
    // Whole lines still buffered were sent before the client left; a last partial one is lost.
    std::vector<std::string> lines;
    char buf[1024];
    while (c.socket->bytesAvailable() > 0) {
        const qint64 n = c.socket->read(buf, sizeof buf);
        if (n <= 0 || !c.framer.feed(buf, static_cast<std::size_t>(n), lines))
            break;
    }
    for (auto& l : lines)
        c.events.push_back({Kind::Line, std::move(l)});
    c.socket->abort();
    c.events.push_back({Kind::ReadFailed, {}});
    c.events.push_back({Kind::Disconnect, {}});
    dispatch(id);
}

void TcpLineServer::dispatch(ClientId id, bool force)
{
    auto it = clients_.find(id);
    if (it == clients_.end())
        return;
    if (it->second->dispatching && !force)
        return;
    const bool outer = !it->second->dispatching;
    it->second->dispatching = true;
    for (;;) {
        it = clients_.find(id);
        if (it == clients_.end())
            return;  // a nested pass reported its end
        Client& c = *it->second;
        if (c.events.empty())
            break;
        Event e = std::move(c.events.front());
        c.events.pop_front();
        switch (e.kind) {
        case Kind::Connect:
            if (onConnect)
                onConnect(id);
            break;
        case Kind::Line:
            if (onLine)
                onLine(id, e.line);
            break;
        case Kind::ReadFailed:
            if (onReadFailed)
                onReadFailed(id);
            break;
        case Kind::Disconnect: {
            QTcpSocket* s = c.socket;
            clients_.erase(it);
            s->deleteLater();
            if (onDisconnect)
                onDisconnect(id);
            return;
        }
        }
    }
    if (!outer)
        return;
    Client& c = *it->second;
    c.dispatching = false;
    if (!c.ended && c.socket->bytesAvailable() > 0)
        scheduleResume(id);
}

void TcpLineServer::scheduleResume(ClientId id)
{
    auto it = clients_.find(id);
    if (it == clients_.end() || it->second->resumeQueued)
        return;
    it->second->resumeQueued = true;
    // A millisecond's pause lets the timers, the capture beat among them, go first.
    QTimer::singleShot(1, this, [this, id] {
        auto at = clients_.find(id);
        if (at == clients_.end())
            return;
        at->second->resumeQueued = false;
        readFrom(id);
    });
}
