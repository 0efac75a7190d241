// A station makes its program folder the current folder; a test's program folder goes with the
// test. The test after it still finds the folder the run started in.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <filesystem>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/VirtualWaveAudio.h"
#include "ui/ProgramFiles.h"
#include "ui/TForm1.h"

namespace {

std::filesystem::path runFolder;
QString runProgramFolder;

} // namespace

TEST(ProcessFolders, AStationStartsInAProgramFolderThatGoesWithTheTest)
{
    runFolder = std::filesystem::current_path();
    runProgramFolder = ProgramFolder();
    platform::ScopedVirtualClock clock;
    platform::ScopedVirtualWaveAudio card;
    platform::ScopedStubDialogs dialogs;
    auto dir = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(dir->isValid());
    SetProgramFolder(dir->path());
    auto form = std::make_unique<TForm1>();
    form->FormActivate();
    clock->runDue();
    EXPECT_EQ(QDir::current().canonicalPath(), QDir(dir->path()).canonicalPath());
    form.reset();
    dir.reset();
}

TEST(ProcessFolders, TheNextTestFindsTheFoldersTheRunStartedIn)
{
    std::error_code ec;
    const std::filesystem::path now = std::filesystem::current_path(ec);
    EXPECT_FALSE(ec) << "the current folder is gone: " << ec.message();
    if (runFolder.empty())
        return;  // run alone
    EXPECT_EQ(now, runFolder);
    EXPECT_EQ(ProgramFolder(), runProgramFolder);
}
