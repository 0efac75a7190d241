#pragma once
// The serial port's modem lines: the station keys its transmitters on DTR and RTS and reads
// squelch and mute inputs on CTS, DSR and carrier detect. No data is ever sent or received.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>

namespace platform {

// Modem-status masks, as the station logic tests them.
constexpr std::uint8_t kModemCts = 16;
constexpr std::uint8_t kModemDsr = 32;
constexpr std::uint8_t kModemRing = 64;
constexpr std::uint8_t kModemDcd = 128;

// One open port; closed when destroyed.
class SerialPort {
public:
    virtual ~SerialPort() = default;
    // Results tell whether the driver took the change; callers may ignore them.
    virtual bool setDtr(bool high) = 0;
    virtual bool setRts(bool high) = 0;
    // The modem-status masks of the lines that are on; nothing when the read failed.
    virtual std::optional<std::uint8_t> modemStatus() = 0;
};

class SerialLines {
public:
    virtual ~SerialLines() = default;
    // Device paths of the serial ports present (/dev/ttyS*, /dev/ttyUSB*, /dev/ttyACM*).
    virtual QStringList portNames() = 0;
    // Opens the port exclusively, without flow control, lines left as the driver set them.
    // Nothing and an error text when it cannot be opened.
    virtual std::unique_ptr<SerialPort> open(const QString& name, QString* error = nullptr) = 0;
};

// The installed layer; the QSerialPort backend unless a test installed its own.
SerialLines& serialLines();
void installSerialLines(SerialLines* s);

// Keeps the names that are serial devices a user would pick, sorted as text.
QStringList filterSerialDevicePaths(const QStringList& paths);

class QtSerialLines final : public SerialLines {
public:
    QStringList portNames() override;
    std::unique_ptr<SerialPort> open(const QString& name, QString* error) override;
};

// Ports whose lines the test sets (CTS, DSR, DCD) and reads (DTR, RTS).
class FakeSerialLines final : public SerialLines {
public:
    struct Lines {
        bool present = true;     // false: the port cannot be opened
        bool open = false;
        int opens = 0;
        bool dtr = true, rts = true;   // as a tty comes up: both raised on open
        bool cts = false, dsr = false, dcd = false, ring = false;
        bool statusFails = false;      // the modem-status read fails (the adapter was pulled)
        int dtrWrites = 0, rtsWrites = 0;
    };
    std::map<QString, Lines> ports;

    Lines& add(const QString& name) { return ports[name]; }
    Lines& at(const QString& name) { return ports.at(name); }

    QStringList portNames() override;
    std::unique_ptr<SerialPort> open(const QString& name, QString* error) override;
};

class ScopedFakeSerialLines {
public:
    ScopedFakeSerialLines() { installSerialLines(&fake_); }
    ~ScopedFakeSerialLines() { installSerialLines(nullptr); }
    FakeSerialLines* operator->() { return &fake_; }
    FakeSerialLines& operator*() { return fake_; }
private:
    FakeSerialLines fake_;
};

} // namespace platform
