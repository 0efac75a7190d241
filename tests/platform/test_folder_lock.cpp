// The lock that keeps one copy of the program per folder.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <csignal>

#include "platform/FolderLock.h"
#include "platform/Shell.h"

using platform::FolderLock;

TEST(FolderLock, OneHolderPerFolderAndNoneInheritedByTheProgramsItStarts)
{
    QTemporaryDir a, b;
    ASSERT_TRUE(a.isValid() && b.isValid());
    auto held = std::make_unique<FolderLock>(a.path());
    ASSERT_EQ(held->state(), FolderLock::State::Held);
    EXPECT_EQ(FolderLock(a.path()).state(), FolderLock::State::TakenElsewhere);
    EXPECT_EQ(FolderLock(b.path()).state(), FolderLock::State::Held);
    EXPECT_TRUE(QDir(a.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty()) << "nothing is written";

    // A program started meanwhile outlives the holder without keeping the folder.
    platform::DesktopShell shell;
    const platform::StartResult child = shell.start(QStringLiteral("sleep"), {QStringLiteral("30")});
    ASSERT_TRUE(child.ok);
    held.reset();
    EXPECT_TRUE(shell.running(child.pid));
    EXPECT_EQ(FolderLock(a.path()).state(), FolderLock::State::Held);
    ::kill(static_cast<pid_t>(child.pid), SIGKILL);

    EXPECT_EQ(FolderLock(a.path() + QStringLiteral("/gone")).state(), FolderLock::State::Unavailable);
}
