#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "platform/SerialLines.h"

TEST(SerialLines, RealBackendListsOnlySerialDevicesAndFailsCleanlyOnAMissingOne)
{
    platform::QtSerialLines real;
    for (const auto& name : real.portNames())
        EXPECT_TRUE(name.startsWith("/dev/ttyS") || name.startsWith("/dev/ttyUSB") || name.startsWith("/dev/ttyACM"))
            << name.toStdString();
    QString error;
    EXPECT_EQ(real.open("/dev/ttyUSB97", &error), nullptr);
    EXPECT_FALSE(error.isEmpty());
}

TEST(SerialLines, FakePortIsExclusiveAndDropsItsLinesOnClose)
{
    platform::FakeSerialLines fake;
    auto& l = fake.add("/dev/ttyS3");
    fake.add("/dev/ttyUSB1").present = false;
    EXPECT_EQ(fake.portNames(), QStringList{"/dev/ttyS3"});
    auto port = fake.open("/dev/ttyS3", nullptr);
    ASSERT_NE(port, nullptr);
    EXPECT_TRUE(l.dtr && l.rts);   // a tty raises both on open
    EXPECT_EQ(fake.open("/dev/ttyS3", nullptr), nullptr);
    l.cts = l.dcd = true;
    EXPECT_EQ(port->modemStatus(), std::optional<std::uint8_t>(platform::kModemCts | platform::kModemDcd));
    l.statusFails = true;
    EXPECT_FALSE(port->modemStatus().has_value());
    port.reset();
    EXPECT_FALSE(l.open || l.dtr || l.rts);
}

// On a machine with a serial port, the real backend drives its lines; the kernel's own view of
// them is read through a second descriptor.
TEST(SerialLines, RealPortDrivesDtrAndRts)
{
    const QString dev = QStringLiteral("/dev/ttyS0");
    const int probe = ::open(dev.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    int bits = 0;
    if (probe < 0 || ::ioctl(probe, TIOCMGET, &bits) != 0) {
        if (probe >= 0)
            ::close(probe);
        GTEST_SKIP() << "no serial port with modem lines here";
    }
    platform::QtSerialLines lines;
    QString error;
    auto port = lines.open(dev, &error);
    if (!port) {
        ::close(probe);
        GTEST_SKIP() << error.toStdString();
    }
    auto kernel = [&] {
        int b = 0;
        ::ioctl(probe, TIOCMGET, &b);
        return b;
    };
    EXPECT_TRUE(port->setDtr(true));
    EXPECT_TRUE(port->setRts(false));
    EXPECT_TRUE(kernel() & TIOCM_DTR);
    EXPECT_FALSE(kernel() & TIOCM_RTS);
    EXPECT_TRUE(port->setDtr(false));
    EXPECT_TRUE(port->setRts(true));
    EXPECT_FALSE(kernel() & TIOCM_DTR);
    EXPECT_TRUE(kernel() & TIOCM_RTS);
    EXPECT_TRUE(port->modemStatus().has_value());
    port->setRts(false);
    port.reset();
    ::close(probe);
}
