#pragma once
// Register access to a PC parallel port. The station reads and writes the data, status and
// control registers of one port; tests install fake registers in place of the hardware.
#include <QString>
#include <array>
#include <cstdint>
#include <map>
#include <vector>

namespace platform {

class ParallelPort {
public:
    virtual ~ParallelPort() = default;
    // True when the kernel lets this process reach I/O ports at all.
    virtual bool driverInstalled() = 0;
    // Base address of LPTn (n = 1..3), 0 when that port does not exist.
    virtual std::uint16_t portAddress(int n) = 0;
    // Access to the ports first..last from then on; false (and the reason in lastState) when refused.
    virtual bool enablePorts(std::uint16_t first, std::uint16_t last) = 0;
    virtual void disablePorts(std::uint16_t first, std::uint16_t last) = 0;
    // The register's byte in the low 8 bits; 0xFFFF when the access failed.
    virtual std::uint16_t inport(std::uint16_t address) = 0;
    // Writes the low byte of value.
    virtual void outport(std::uint16_t address, std::uint16_t value) = 0;
    // 0 when the last call succeeded, else an error code; text (optional) tells why.
    virtual int lastState(QString* text = nullptr) = 0;
};

ParallelPort& parallelPort();
// nullptr restores the system's ports. The installed port must outlive its use.
void installParallelPort(ParallelPort* p);

// Ports through ioperm/inb/outb on x86, addresses from the kernel's parport entries. Access is
// per thread: every call must come from the window thread. Anything the kernel refuses (no
// permission, no port I/O on this processor) fails with its error; nothing outside a granted
// range is ever touched, since that would fault.
class SystemParallelPort final : public ParallelPort {
public:
    explicit SystemParallelPort(QString parportDir = QStringLiteral("/proc/sys/dev/parport"));
    bool driverInstalled() override;
    std::uint16_t portAddress(int n) override;
    bool enablePorts(std::uint16_t first, std::uint16_t last) override;
    void disablePorts(std::uint16_t first, std::uint16_t last) override;
    std::uint16_t inport(std::uint16_t address) override;
    void outport(std::uint16_t address, std::uint16_t value) override;
    int lastState(QString* text = nullptr) override;

private:
    bool granted(std::uint16_t address) const;
    void fail(int code, const QString& text);
    void succeed();
    QString dir_;
    std::vector<std::pair<std::uint16_t, std::uint16_t>> granted_;
    int state_ = 0;
    QString text_;
};

// Registers in memory. Access is refused outside the granted ranges, like the real thing, so a
// grant that is too small shows up in tests.
class FakeParallelPort final : public ParallelPort {
public:
    struct Write {
        std::uint16_t address;
        std::uint16_t value;
        bool operator==(const Write&) const = default;
    };
    struct Range {
        std::uint16_t first, last;
        bool operator==(const Range&) const = default;
    };

    bool installed = true;
    std::array<std::uint16_t, 3> addresses{};  // LPT1..LPT3
    std::map<std::uint16_t, std::uint8_t> registers;
    std::vector<Write> writes;                 // successful writes, in order
    std::vector<Range> granted;
    std::vector<Range> enableCalls, disableCalls;
    bool refuseGrant = false;
    bool failAccess = false;                   // every register access fails
    int errorCode = 5;

    bool driverInstalled() override { return installed; }
    std::uint16_t portAddress(int n) override;
    bool enablePorts(std::uint16_t first, std::uint16_t last) override;
    void disablePorts(std::uint16_t first, std::uint16_t last) override;
    std::uint16_t inport(std::uint16_t address) override;
    void outport(std::uint16_t address, std::uint16_t value) override;
    int lastState(QString* text = nullptr) override;

    // Writes to one address, in order.
    std::vector<std::uint16_t> writesAt(std::uint16_t address) const;

private:
    bool reachable(std::uint16_t address) const;
    int state_ = 0;
};

class ScopedFakeParallelPort {
public:
    ScopedFakeParallelPort() { installParallelPort(&fake_); }
    ~ScopedFakeParallelPort() { installParallelPort(nullptr); }
    FakeParallelPort* operator->() { return &fake_; }
    FakeParallelPort& operator*() { return fake_; }
private:
    FakeParallelPort fake_;
};

} // namespace platform
