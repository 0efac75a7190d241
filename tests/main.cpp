#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

#include "platform/NamedObjects.h"
#include "ui/ProgramFiles.h"

int main(int argc, char** argv)
{
    // Tests never need a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The station's settings and log go to a folder of the run's own, never beside the binary.
    QTemporaryDir programFolder;
    SetProgramFolder(programFolder.path());
    // The hour channel's objects are the run's own: a station or another test run on this
    // machine never hears them.
    const std::string run = ".test." + std::to_string(::getpid());
    platform::setChannelNames({"UNIFREQSHAREDMEMORY" + run, "UNIFREQMUTEX" + run, "UNIFREQEVENT" + run});
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
