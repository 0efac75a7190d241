#include "platform/ParallelPort.h"

#include <QFile>
#include <cerrno>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <sys/io.h>
#define UNIFREQ_PORT_IO 1
#endif

namespace platform {

namespace {
ParallelPort* g_port = nullptr;
}

ParallelPort& parallelPort()
{
    if (g_port)
        return *g_port;
    static SystemParallelPort real;
    return real;
}

void installParallelPort(ParallelPort* p) { g_port = p; }

// ---------------------------------------------------------------- system ports

SystemParallelPort::SystemParallelPort(QString parportDir) : dir_(std::move(parportDir)) {}

bool SystemParallelPort::driverInstalled()
{
#ifdef UNIFREQ_PORT_IO
    // A grant on the POST diagnostic port asks the kernel whether we may have any port at all;
    // it is given back at once and nothing is read or written.
    if (ioperm(0x80, 1, 1) != 0)
        return false;
    ioperm(0x80, 1, 0);
    return true;
#else
    return false;
#endif
}

std::uint16_t SystemParallelPort::portAddress(int n)
{
    if (n < 1 || n > 3)
        return 0;
    QFile f(dir_ + QStringLiteral("/parport%1/base-addr").arg(n - 1));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    // "base\tbase-hi" in decimal.
    const QByteArray first = f.read(64).simplified().split(' ').value(0);
    bool ok = false;
    const unsigned long v = first.toULong(&ok);
    return ok && v <= 0xFFFF ? static_cast<std::uint16_t>(v) : 0;
}

bool SystemParallelPort::enablePorts(std::uint16_t first, std::uint16_t last)
{
    if (last < first) {
        fail(EINVAL, QStringLiteral("Empty port range"));
        return false;
    }
#ifdef UNIFREQ_PORT_IO
    if (ioperm(first, static_cast<unsigned long>(last - first) + 1, 1) != 0) {
        const int e = errno;
        fail(e, QStringLiteral("No access to ports %1h-%2h: %3")
                    .arg(first, 4, 16, QLatin1Char('0')).arg(last, 4, 16, QLatin1Char('0'))
                    .arg(QString::fromLocal8Bit(std::strerror(e))));
        return false;
    }
    granted_.emplace_back(first, last);
    succeed();
    return true;
#else
    fail(ENOSYS, QStringLiteral("This processor has no port I/O"));
    return false;
#endif
}

void SystemParallelPort::disablePorts(std::uint16_t first, std::uint16_t last)
{
    std::erase(granted_, std::pair{first, last});
#ifdef UNIFREQ_PORT_IO
    if (last >= first)
        ioperm(first, static_cast<unsigned long>(last - first) + 1, 0);
#endif
    succeed();
}

bool SystemParallelPort::granted(std::uint16_t address) const
{
    for (const auto& [a, b] : granted_)
        if (address >= a && address <= b)
            return true;
    return false;
}

std::uint16_t SystemParallelPort::inport(std::uint16_t address)
{
    if (!granted(address)) {
        fail(EACCES, QStringLiteral("Port %1h not granted").arg(address, 4, 16, QLatin1Char('0')));
        return 0xFFFF;
    }
#ifdef UNIFREQ_PORT_IO
    const std::uint16_t v = inb(address);
    succeed();
    return v;
#else
    fail(ENOSYS, QStringLiteral("This processor has no port I/O"));
    return 0xFFFF;
#endif
}

void SystemParallelPort::outport(std::uint16_t address, std::uint16_t value)
{
    if (!granted(address)) {
        fail(EACCES, QStringLiteral("Port %1h not granted").arg(address, 4, 16, QLatin1Char('0')));
        return;
    }
#ifdef UNIFREQ_PORT_IO
    outb(static_cast<unsigned char>(value & 0xFF), address);
    succeed();
#else
    (void)value;
    fail(ENOSYS, QStringLiteral("This processor has no port I/O"));
#endif
}

int SystemParallelPort::lastState(QString* text)
{
    if (text)
        *text = text_;
    return state_;
}

void SystemParallelPort::fail(int code, const QString& text)
{
    state_ = code ? code : -1;
    text_ = text;
}

void SystemParallelPort::succeed()
{
    state_ = 0;
    text_.clear();
}

// ---------------------------------------------------------------- fake registers

std::uint16_t FakeParallelPort::portAddress(int n)
{
    return n >= 1 && n <= 3 ? addresses[static_cast<std::size_t>(n - 1)] : 0;
}

bool FakeParallelPort::enablePorts(std::uint16_t first, std::uint16_t last)
{
    enableCalls.push_back({first, last});
    if (refuseGrant || !installed) {
        state_ = errorCode;
        return false;
    }
    granted.push_back({first, last});
    state_ = 0;
    return true;
}

void FakeParallelPort::disablePorts(std::uint16_t first, std::uint16_t last)
{
    disableCalls.push_back({first, last});
    std::erase(granted, Range{first, last});
    state_ = 0;
}

bool FakeParallelPort::reachable(std::uint16_t address) const
{
    if (failAccess)
        return false;
    for (const auto& r : granted)
        if (address >= r.first && address <= r.last)
            return true;
    return false;
}

std::uint16_t FakeParallelPort::inport(std::uint16_t address)
{
    if (!reachable(address)) {
        state_ = errorCode;
        return 0xFFFF;
    }
    state_ = 0;
    const auto it = registers.find(address);
    return it == registers.end() ? 0 : it->second;
}

void FakeParallelPort::outport(std::uint16_t address, std::uint16_t value)
{
    if (!reachable(address)) {
        state_ = errorCode;
        return;
    }
    state_ = 0;
    registers[address] = static_cast<std::uint8_t>(value & 0xFF);
    writes.push_back({address, value});
}

int FakeParallelPort::lastState(QString* text)
{
    if (text)
        *text = state_ ? QStringLiteral("fake port error %1").arg(state_) : QString();
    return state_;
}

std::vector<std::uint16_t> FakeParallelPort::writesAt(std::uint16_t address) const
{
    std::vector<std::uint16_t> out;
    for (const auto& w : writes)
        if (w.address == address)
            out.push_back(w.value);
    return out;
}

} // namespace platform
