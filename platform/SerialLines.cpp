#include "platform/SerialLines.h"

#include <QRegularExpression>
#include <QSerialPort>
#include <QSerialPortInfo>
#include <algorithm>

namespace platform {

namespace {
SerialLines* g_serial = nullptr;

class QtSerialPort final : public SerialPort {
public:
    explicit QtSerialPort(std::unique_ptr<QSerialPort> port) : port_(std::move(port)) {}
    ~QtSerialPort() override { port_->close(); }

    bool setDtr(bool high) override { return port_->setDataTerminalReady(high); }
    bool setRts(bool high) override { return port_->setRequestToSend(high); }

    std::optional<std::uint8_t> modemStatus() override
    {
        port_->clearError();
        const auto s = port_->pinoutSignals();
        if (port_->error() != QSerialPort::NoError || !port_->isOpen())
            return std::nullopt;
        std::uint8_t bits = 0;
        if (s & QSerialPort::ClearToSendSignal)
            bits |= kModemCts;
        if (s & QSerialPort::DataSetReadySignal)
            bits |= kModemDsr;
        if (s & QSerialPort::RingIndicatorSignal)
            bits |= kModemRing;
        if (s & QSerialPort::DataCarrierDetectSignal)
            bits |= kModemDcd;
        return bits;
    }

private:
    std::unique_ptr<QSerialPort> port_;
};

class FakeSerialPort final : public SerialPort {
public:
    explicit FakeSerialPort(FakeSerialLines::Lines& l) : l_(l) {}
    ~FakeSerialPort() override
    {
        // A tty that closes drops both lines.
        l_.open = false;
        l_.dtr = false;
        l_.rts = false;
    }
    bool setDtr(bool high) override
    {
        if (!l_.present)
            return false;
        l_.dtr = high;
        ++l_.dtrWrites;
        return true;
    }
    bool setRts(bool high) override
    {
        if (!l_.present)
            return false;
        l_.rts = high;
        ++l_.rtsWrites;
        return true;
    }
    std::optional<std::uint8_t> modemStatus() override
    {
        if (!l_.present || l_.statusFails)
            return std::nullopt;
        return static_cast<std::uint8_t>((l_.cts ? kModemCts : 0) | (l_.dsr ? kModemDsr : 0) |
                                         (l_.ring ? kModemRing : 0) | (l_.dcd ? kModemDcd : 0));
    }

private:
    FakeSerialLines::Lines& l_;
};

} // namespace

SerialLines& serialLines()
{
    if (g_serial)
        return *g_serial;
    static QtSerialLines real;
    return real;
}

void installSerialLines(SerialLines* s) { g_serial = s; }

QStringList filterSerialDevicePaths(const QStringList& paths)
{
    static const QRegularExpression kSerial(QStringLiteral("^/dev/tty(S|USB|ACM)[0-9]+$"));
    QStringList out;
    for (const auto& p : paths)
        if (kSerial.match(p).hasMatch() && !out.contains(p))
            out << p;
    std::sort(out.begin(), out.end());
    return out;
}

QStringList QtSerialLines::portNames()
{
    QStringList paths;
    for (const auto& info : QSerialPortInfo::availablePorts())
        paths << info.systemLocation();
    return filterSerialDevicePaths(paths);
}

std::unique_ptr<SerialPort> QtSerialLines::open(const QString& name, QString* error)
{
    auto port = std::make_unique<QSerialPort>();
    port->setPortName(name);
    // Only the modem lines are used; no flow control may take DTR or RTS away from the program.
    if (!port->open(QIODevice::ReadWrite)) {
        if (error)
            *error = port->errorString();
        return nullptr;
    }
    port->setFlowControl(QSerialPort::NoFlowControl);
    return std::make_unique<QtSerialPort>(std::move(port));
}

QStringList FakeSerialLines::portNames()
{
    QStringList names;
    for (const auto& [name, l] : ports)
        if (l.present)
            names << name;
    return filterSerialDevicePaths(names);
}

std::unique_ptr<SerialPort> FakeSerialLines::open(const QString& name, QString* error)
{
    auto it = ports.find(name);
    if (it == ports.end() || !it->second.present || it->second.open) {
        if (error)
            *error = QStringLiteral("cannot open ") + name;
        return nullptr;
    }
    auto& l = it->second;
    l.open = true;
    ++l.opens;
    l.dtr = true;
    l.rts = true;
    return std::make_unique<FakeSerialPort>(l);
}

} // namespace platform
