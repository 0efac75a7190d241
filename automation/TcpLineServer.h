#pragma once
// The line server's socket side: listens on its bindings, frames each client's bytes into lines,
// and hands the connection, its lines, a failed read and its end to the owner, in the order
// they happened for that client, on the window thread.
#include <QHostAddress>
#include <QObject>
#include <QStringList>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "automation/LineProtocol.h"

class QTcpServer;
class QTcpSocket;

class TcpLineServer : public QObject {
    Q_OBJECT
public:
    using ClientId = std::uint64_t;  // never 0

    explicit TcpLineServer(QObject* parent = nullptr);
    ~TcpLineServer() override;

    std::function<void(ClientId)> onConnect;
    std::function<void(ClientId, const std::string&)> onLine;
    std::function<void(ClientId)> onReadFailed;
    std::function<void(ClientId)> onDisconnect;

    void clearBindings() { bindings_.clear(); }
    void addBinding(const QString& address, std::uint16_t port) { bindings_.push_back({address, port}); }

    // Listens on every binding, or on none: the error texts go to errors.
    bool activate(QStringList& errors);
    // Stops listening and ends every client; their ends are reported before this returns. Lines
    // written before reach the clients first (see flushClients).
    void deactivate();
    // Hands every client's unsent lines to the network and waits until the peers have them,
    // kFlushMs at most in all; a client that does not take them loses them. Each client's
    // sending side is shut, so nothing may be written after.
    void flushClients();
    bool listening() const;
    // Accept calls made on every binding so far, the failed ones included.
    long acceptAttempts() const;
    // Port of a listening binding (the one the system chose when asked for 0).
    std::uint16_t serverPort(int binding = 0) const;

    // Writes bytes + CR LF. A client that has ended, or that has stopped reading, gets nothing:
    // the latter is cut off so its unsent lines cannot pile up.
    bool writeLine(ClientId id, const QByteArray& bytes);
    int clientCount() const { return static_cast<int>(clients_.size()); }

    // The ten clients of the table and at most ten more that hold no slot; a newcomer beyond
    // is closed at once, so that flooders cannot take the process's descriptors.
    static constexpr int kMaxClients = 20;
    // A failed accept (no descriptor left) stops accepting for this long, instead of trying
    // again at once or never.
    static constexpr int kAcceptPauseMs = 250;
    // Bytes a client may leave unread before it is cut off.
    static constexpr qint64 kMaxUnsent = 64 * 1024;
    // Socket read buffer per client, so a fast sender is held back by TCP and not by our memory.
    static constexpr qint64 kReadBuffer = 16 * 1024;
    // Lines handed over in one pass before other events get their turn.
    static constexpr int kLinesPerPass = 64;
    // The longest that a stop, or the end of the server, waits for the clients to take the
    // lines sent last (the release of a transmitter among them).
    static constexpr int kFlushMs = 500;

private:
    struct Binding {
        QString address;
        std::uint16_t port;
    };
    enum class Kind { Connect, Line, ReadFailed, Disconnect };
    struct Event {
        Kind kind;
        std::string line;
    };
    struct Client {
        QTcpSocket* socket = nullptr;
        lineproto::LineFramer framer;
        std::deque<Event> events;
        bool dispatching = false;
        bool ended = false;
        bool resumeQueued = false;
    };

    void accept(int fd);
    void readFrom(ClientId id);
    void end(ClientId id);
    // Hands queued events to the owner. Re-entered for the same client (a handler that waits
    // while messages run), it leaves them to the pass already under way.
    void dispatch(ClientId id, bool force = false);
    void scheduleResume(ClientId id);

    std::vector<Binding> bindings_;
    std::vector<QTcpServer*> servers_;
    std::map<ClientId, std::unique_ptr<Client>> clients_;
    ClientId nextId_ = 1;
};
