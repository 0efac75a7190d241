#include "platform/NamedObjects.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>
#include <vector>

#include <fcntl.h>
#include <linux/futex.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace platform {

namespace {

ChannelNames g_names;

// The mutex object: the state every program of the channel shares, initialised once under the
// object's file lock. The event object holds only the pulse count at offset 0.
constexpr std::uint32_t kMutexMagic = 0x31584D55;  // "UMX1"
constexpr std::size_t kSmallObjectBytes = 4096;
constexpr std::size_t kMutexOffset = 64;
// Where the C library keeps the objects.
const std::string kShmFolder = "/dev/shm/";

std::uint32_t atomicLoad(const std::uint32_t* p) { return std::atomic_ref<std::uint32_t>(*const_cast<std::uint32_t*>(p)).load(); }

long futex(std::uint32_t* word, int op, std::uint32_t value, const timespec* timeout)
{
    return ::syscall(SYS_futex, word, op, value, timeout, nullptr, 0);
}

std::string systemError(const std::string& name, int err) { return name + ": " + std::strerror(err); }

// Opens or creates one object readable and writable by this user only; -1 and the error text
// when it cannot be had, is not an object (any local user may put a FIFO or a folder at the name)
// or belongs to someone else. `id` is what it is, for the removal.
int openObject(const std::string& name, std::string& error, ObjectId* id = nullptr, bool create = true)
{
    const std::string path = "/" + name;
    const std::string notAnObject = name + ": not a shared-memory object";
    const int fd = ::shm_open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC | (create ? O_CREAT : 0), S_IRUSR | S_IWUSR);
    struct stat st {};
    if (fd < 0) {
        // A folder gives EINVAL, which would not say what is in the way.
        const int err = errno;
        error = ::lstat((kShmFolder + name).c_str(), &st) == 0 && !S_ISREG(st.st_mode) ? notAnObject : systemError(name, err);
        return -1;
    }
    if (::fstat(fd, &st) != 0) {
        error = systemError(name, errno);
        ::close(fd);
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        error = notAnObject;
        ::close(fd);
        return -1;
    }
    if (st.st_uid != ::geteuid()) {
        error = name + ": owned by another user";
        ::close(fd);
        return -1;
    }
    if ((st.st_mode & 077) != 0)
        ::fchmod(fd, S_IRUSR | S_IWUSR);
    if (id)
        *id = {st.st_dev, st.st_ino};
    return fd;
}

// Removes the name only while it still stands for the object this program opened: a clean-up
// may have removed it and a peer made a new one since.
void unlinkIfSame(const std::string& name, const ObjectId& id)
{
    struct stat st {};
    if (::lstat((kShmFolder + name).c_str(), &st) == 0 && st.st_dev == id.dev && st.st_ino == id.ino)
        ::shm_unlink(("/" + name).c_str());
}

// Maps `bytes` of the object, growing it first when it is smaller.
void* mapObject(int fd, std::size_t bytes, const std::string& name, std::string& error)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0 || (static_cast<std::size_t>(st.st_size) < bytes && ::ftruncate(fd, static_cast<off_t>(bytes)) != 0)) {
        error = systemError(name, errno);
        return nullptr;
    }
    void* p = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (p == MAP_FAILED) {
        error = systemError(name, errno);
        return nullptr;
    }
    return p;
}

// The lock that makes creation, first initialisation and removal one step at a time, whichever
// program comes first. A program that dies holding it lets go of it with its descriptors.
bool lockObjectFile(int fd, const std::string& name, std::string& error)
{
    // Tried often: a closer removes the object while an opener sleeps, and the opener starts over.
    for (int i = 0; i < 3000; ++i) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            return true;
        if (errno != EWOULDBLOCK && errno != EINTR) {
            error = systemError(name, errno);
            return false;
        }
        ::usleep(1000);
    }
    error = systemError(name, ETIMEDOUT);
    return false;
}

} // namespace

struct NamedChannel::Shared {
    std::uint32_t magic;
    std::uint32_t users;
};

const ChannelNames& channelNames() { return g_names; }
void setChannelNames(const ChannelNames& names) { g_names = names; }

namespace channelframe {

bool encode(std::string_view text, std::uint8_t* map, std::size_t mapSize)
{
    if (mapSize < 4 || text.size() > mapSize - 4 || text.size() > kChannelMaxText)
        return false;
    const auto n = static_cast<std::uint32_t>(text.size());
    for (int i = 0; i < 4; ++i)
        map[i] = static_cast<std::uint8_t>(n >> (8 * i));
    std::memcpy(map + 4, text.data(), text.size());
    return true;
}

bool decode(const std::uint8_t* map, std::size_t mapSize, std::string& text)
{
    text.clear();
    if (mapSize < 4)
        return false;
    std::uint32_t n = 0;
    for (int i = 0; i < 4; ++i)
        n |= static_cast<std::uint32_t>(map[i]) << (8 * i);
    if (n > mapSize - 4)
        return false;
    text.assign(reinterpret_cast<const char*>(map + 4), n);
    return true;
}

} // namespace channelframe

NamedChannel::~NamedChannel() { close(); }

bool NamedChannel::open(const ChannelNames& names, std::string& error)
{
    close();
    int lockFd = -1;
    ObjectId lockId{};
    void* shared = nullptr;
    // A program that removes the objects while this one opens them leaves a removed mutex
    // object behind: open again, the new objects are made. Programs that come and go quickly
    // may do so many times over.
    for (int attempt = 0; attempt < 1000; ++attempt) {
        lockFd = openObject(names.mutex, error, &lockId);
        if (lockFd < 0)
            return false;
        if (!lockObjectFile(lockFd, names.mutex, error)) {
            ::close(lockFd);
            return false;
        }
        struct stat st {};
        if (::fstat(lockFd, &st) == 0 && st.st_nlink > 0)
            break;
        ::close(lockFd);
        lockFd = -1;
    }
    if (lockFd < 0) {
        error = systemError(names.mutex, EAGAIN);
        return false;
    }
    std::vector<std::pair<const std::string*, ObjectId>> made{{&names.mutex, lockId}};
    int mapFd = -1;
    auto fail = [&](void* mapped, std::size_t bytes) {
        if (mapped)
            ::munmap(mapped, bytes);
        if (mapFd >= 0)
            ::close(mapFd);
        // Objects nobody uses yet go again; the refused one is not ours to remove.
        const bool unused = !shared || static_cast<Shared*>(shared)->users == 0;
        if (shared)
            ::munmap(shared, kSmallObjectBytes);
        // The mutex object goes last (see close()).
        if (unused)
            for (auto n = made.rbegin(); n != made.rend(); ++n)
                unlinkIfSame(*n->first, n->second);
        ::close(lockFd);
        return false;
    };

    shared = mapObject(lockFd, kSmallObjectBytes, names.mutex, error);
    if (!shared)
        return fail(nullptr, 0);
    auto* s = static_cast<Shared*>(shared);
    auto* m = reinterpret_cast<pthread_mutex_t*>(static_cast<std::uint8_t*>(shared) + kMutexOffset);
    if (atomicLoad(&s->magic) != kMutexMagic) {
        pthread_mutexattr_t attr;
        pthread_mutexattr_init(&attr);
        pthread_mutexattr_setpshared(&attr, PTHREAD_PROCESS_SHARED);
        pthread_mutexattr_setrobust(&attr, PTHREAD_MUTEX_ROBUST);
        const int r = pthread_mutex_init(m, &attr);
        pthread_mutexattr_destroy(&attr);
        if (r != 0) {
            error = systemError(names.mutex, r);
            return fail(nullptr, 0);
        }
        s->users = 0;
        std::atomic_ref<std::uint32_t>(s->magic).store(kMutexMagic);
    }

    ObjectId mapId{};
    mapFd = openObject(names.mapping, error, &mapId);
    if (mapFd < 0)
        return fail(nullptr, 0);
    made.emplace_back(&names.mapping, mapId);
    void* map = mapObject(mapFd, kChannelMapBytes, names.mapping, error);
    if (!map)
        return fail(nullptr, 0);

    ObjectId eventId{};
    const int eventFd = openObject(names.event, error, &eventId);
    if (eventFd < 0)
        return fail(map, kChannelMapBytes);
    made.emplace_back(&names.event, eventId);
    void* event = mapObject(eventFd, kSmallObjectBytes, names.event, error);
    ::close(eventFd);
    if (!event)
        return fail(map, kChannelMapBytes);

    ++s->users;
    ::flock(lockFd, LOCK_UN);
    // Both stay open: the mutex object's lock orders the close, and the mapping's size is
    // checked before each use.
    lockFd_ = lockFd;
    mapFd_ = mapFd;
    ids_ = {lockId, mapId, eventId};
    map_ = static_cast<std::uint8_t*>(map);
    mutex_ = s;
    event_ = event;
    pulses_ = static_cast<std::uint32_t*>(event);
    names_ = names;
    return true;
}

void NamedChannel::close()
{
    if (!map_)
        return;
    std::string ignored;
    if (lockObjectFile(lockFd_, names_.mutex, ignored)) {
        if (mutex_->users > 0)
            --mutex_->users;
        // The mutex object goes last: while its name stands, an opener waits on its lock and then
        // sees it removed; removed first, a new one could be made and paired with the old event.
        if (mutex_->users == 0) {
            unlinkIfSame(names_.mapping, ids_.mapping);
            unlinkIfSame(names_.event, ids_.event);
            unlinkIfSame(names_.mutex, ids_.mutex);
        }
    }
    ::close(lockFd_);
    ::close(mapFd_);
    lockFd_ = -1;
    mapFd_ = -1;
    ::munmap(map_, kChannelMapBytes);
    ::munmap(mutex_, kSmallObjectBytes);
    ::munmap(event_, kSmallObjectBytes);
    map_ = nullptr;
    mutex_ = nullptr;
    event_ = nullptr;
    pulses_ = nullptr;
}

bool NamedChannel::mappingWhole() const
{
    struct stat st {};
    return ::fstat(mapFd_, &st) == 0 && static_cast<std::size_t>(st.st_size) >= kChannelMapBytes;
}

NamedChannel::Lock NamedChannel::lockMutex(int waitMs) const
{
    auto* m = reinterpret_cast<pthread_mutex_t*>(reinterpret_cast<std::uint8_t*>(mutex_) + kMutexOffset);
    timespec until {};
    ::clock_gettime(CLOCK_MONOTONIC, &until);
    until.tv_sec += waitMs / 1000;
    until.tv_nsec += static_cast<long>(waitMs % 1000) * 1000000L;
    if (until.tv_nsec >= 1000000000L) {
        ++until.tv_sec;
        until.tv_nsec -= 1000000000L;
    }
    int r;
    do {
        r = pthread_mutex_clocklock(m, CLOCK_MONOTONIC, &until);
    } while (r == EINTR);
    if (r == EOWNERDEAD) {
        // Its owner died holding it: the message it left is whole or refused by its count.
        pthread_mutex_consistent(m);
        return Lock::Taken;
    }
    return r == 0 ? Lock::Taken : Lock::TimedOut;
}

void NamedChannel::unlockMutex() const
{
    pthread_mutex_unlock(reinterpret_cast<pthread_mutex_t*>(reinterpret_cast<std::uint8_t*>(mutex_) + kMutexOffset));
}

bool NamedChannel::write(std::string_view text, int mutexWaitMs, Lock* lockOut)
{
    if (!map_ || text.size() > kChannelMaxText)
        return false;
    const Lock lock = lockMutex(mutexWaitMs);
    if (lockOut)
        *lockOut = lock;
    if (!mappingWhole()) {
        if (lock == Lock::Taken)
            unlockMutex();
        return false;
    }
    channelframe::encode(text, map_, kChannelMapBytes);
    std::atomic_ref<std::uint32_t>(*pulses_).fetch_add(1);
    futex(pulses_, FUTEX_WAKE, INT_MAX, nullptr);
    if (lock == Lock::Taken)
        unlockMutex();
    return true;
}

void NamedChannel::writeRaw(std::string_view bytes)
{
    if (!map_)
        return;
    const Lock lock = lockMutex(kChannelMutexWaitMs);
    if (mappingWhole())
        std::memcpy(map_, bytes.data(), std::min(bytes.size(), kChannelMapBytes));
    std::atomic_ref<std::uint32_t>(*pulses_).fetch_add(1);
    futex(pulses_, FUTEX_WAKE, INT_MAX, nullptr);
    if (lock == Lock::Taken)
        unlockMutex();
}

std::uint32_t NamedChannel::pulseCount() const { return pulses_ ? atomicLoad(pulses_) : 0; }

bool NamedChannel::waitForPulse(std::uint32_t seen, int timeoutMs) const
{
    if (!pulses_)
        return false;
    if (atomicLoad(pulses_) != seen)
        return true;
    const timespec t{timeoutMs / 1000, static_cast<long>(timeoutMs % 1000) * 1000000L};
    futex(pulses_, FUTEX_WAIT, seen, &t);
    return atomicLoad(pulses_) != seen;
}

void NamedChannel::wakeWaiters() const
{
    if (pulses_)
        futex(pulses_, FUTEX_WAKE, INT_MAX, nullptr);
}

NamedChannel::Read NamedChannel::read(std::string& text, std::uint32_t& pulse, int mutexWaitMs) const
{
    text.clear();
    if (!map_)
        return Read::NotOpen;
    const Lock lock = lockMutex(mutexWaitMs);
    pulse = atomicLoad(pulses_);
    // Another program may have shrunk the object: its lost pages would fault.
    const Read r = !mappingWhole() ? Read::Shrunk : channelframe::decode(map_, kChannelMapBytes, text) ? Read::Ok : Read::TooLong;
    if (lock == Lock::Taken)
        unlockMutex();
    return r;
}

ChannelListener::ChannelListener(const NamedChannel& channel, Deliver deliver)
    : channel_(channel), deliver_(std::move(deliver)), seen_(channel.pulseCount())
{
    thread_ = std::thread([this] { run(); });
}

ChannelListener::~ChannelListener() { stop(); }

void ChannelListener::stop()
{
    {
        std::lock_guard<std::mutex> g(m_);
        stop_ = true;
    }
    channel_.wakeWaiters();
    if (thread_.joinable())
        thread_.join();
}

void ChannelListener::run()
{
    for (;;) {
        {
            std::lock_guard<std::mutex> g(m_);
            if (stop_)
                return;
        }
        // Read at once: the mapping holds one message, and the next write replaces it.
        if (!channel_.waitForPulse(seen_, 500))
            continue;
        std::string text;
        std::uint32_t pulse = seen_;
        const auto r = channel_.read(text, pulse);
        if (r == NamedChannel::Read::NotOpen)
            return;
        seen_ = pulse;
        if (r == NamedChannel::Read::Ok) {
            std::lock_guard<std::mutex> g(m_);
            if (stop_)
                return;
            deliver_(std::move(text));
        }
    }
}

} // namespace platform
