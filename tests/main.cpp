#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

#include "platform/NamedObjects.h"
#include "ui/ProgramFiles.h"

namespace {

// Each test leaves the process as it found it: a station makes its program folder the current
// folder, and tests point the program folder at folders of their own that go with them.
class ProcessFolders : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override
    {
        current_ = QDir::currentPath();
        program_ = ProgramFolder();
    }
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        QDir::setCurrent(current_);
        SetProgramFolder(program_);
    }
    QString current_, program_;
};

} // namespace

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
    ::testing::UnitTest::GetInstance()->listeners().Append(new ProcessFolders);
    return RUN_ALL_TESTS();
}
