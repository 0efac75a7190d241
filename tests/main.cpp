#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "ui/ProgramFiles.h"

int main(int argc, char** argv)
{
    // Tests never need a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The station's settings and log go to a folder of the run's own, never beside the binary.
    QTemporaryDir programFolder;
    SetProgramFolder(programFolder.path());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
