// The hour channel's names belong to the whole machine: whatever another program put there
// first, the station starts without the channel and says why, without waiting for anyone.
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/NamedObjects.h"
#include "tests/ui/StartupFixture.h"

namespace {

bool exists(const std::string& name)
{
    struct stat st {};
    return ::lstat(("/dev/shm/" + name).c_str(), &st) == 0;
}

// An object of this user's that it may not open for writing, or one of another user's.
bool makeObject(const std::string& name, mode_t mode, uid_t owner)
{
    const int fd = ::shm_open(("/" + name).c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
    if (fd < 0)
        return false;
    const bool ok = ::fchown(fd, owner, owner) == 0 && ::fchmod(fd, mode) == 0;
    ::close(fd);
    return ok;
}

} // namespace

TEST_F(StartupTest, ANameTakenByAnotherProgramLeavesTheStationStartingWithoutTheChannel)
{
    const std::string tag = ".taken." + std::to_string(::getpid());
    const platform::ChannelNames names{"UFMAP" + tag, "UFMUTEX" + tag, "UFEVENT" + tag};
    const bool root = ::geteuid() == 0;
    struct Case {
        const char* name;
        const std::string& at;
        std::function<bool(const std::string&)> make;
        bool runs;
        const char* why;
    };
    const auto fifo = [](const std::string& n) { return ::mkfifo(("/dev/shm/" + n).c_str(), 0600) == 0; };
    const auto folder = [](const std::string& n) { return ::mkdir(("/dev/shm/" + n).c_str(), 0700) == 0; };
    const auto readOnly = [](const std::string& n) { return makeObject(n, 0400, ::geteuid()); };
    const auto someoneElses = [](const std::string& n) { return makeObject(n, 0666, 65534); };
    const char* const notAnObject = "not a shared-memory object";
    const Case cases[] = {
        {"a FIFO at the mapping", names.mapping, fifo, true, notAnObject},
        {"a FIFO at the mutex", names.mutex, fifo, true, notAnObject},
        {"a folder at the event", names.event, folder, true, notAnObject},
        {"an object this user may only read", names.mapping, readOnly, !root, "Permission denied"},
        {"an object of another user", names.event, someoneElses, root, "owned by another user"},
    };
    struct Names {
        platform::ChannelNames kept = platform::channelNames();
        explicit Names(const platform::ChannelNames& n) { platform::setChannelNames(n); }
        ~Names() { platform::setChannelNames(kept); }
    } scoped(names);
    for (const auto& c : cases) {
        if (!c.runs)
            continue;
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.make(c.at)) << std::strerror(errno);
        dialogs->boxes.clear();
        auto& f = start();
        const QString name = QString::fromStdString(c.at);
        EXPECT_TRUE(dialogs->boxes.empty()) << "nothing waits for an answer";
        EXPECT_FALSE(f.IpcChannel);
        EXPECT_EQ(f.PanelLastError->text(), name + QStringLiteral(": ") + QString::fromLatin1(c.why));
        EXPECT_EQ(f.AudioMode, AudioCapturing);
        const QStringList log = f.MemoLog->toPlainText().split(QLatin1Char('\n'));
        ASSERT_GE(log.size(), 2);
        EXPECT_TRUE(log[log.size() - 2].endsWith(QStringLiteral(" Start")));
        EXPECT_TRUE(log.last().endsWith(QLatin1Char(' ') + f.PanelLastError->text())) << log.last().toStdString();
        EXPECT_TRUE(read(settings::kLogFile).contains(f.PanelLastError->text().toUtf8()));
        quit();
        EXPECT_TRUE(exists(c.at)) << "the other program's is left alone";
        for (const auto* n : {&names.mapping, &names.mutex, &names.event})
            if (*n != c.at) {
                EXPECT_FALSE(exists(*n)) << *n << " made for nothing";
            }
        const std::string at = "/dev/shm/" + c.at;
        if (::unlink(at.c_str()) != 0)
            ::rmdir(at.c_str());
    }
}
