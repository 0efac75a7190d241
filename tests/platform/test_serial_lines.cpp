#include <gtest/gtest.h>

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
