#include "platform/Clock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <unordered_map>

namespace platform {

namespace {
Clock* g_installed = nullptr;
}

Clock& clock()
{
    if (g_installed)
        return *g_installed;
    static RealClock real;
    return real;
}

void installClock(Clock* c) { g_installed = c; }

void DelayWithMessages(std::int64_t ms) { clock().waitWithMessages(ms); }

struct RealClock::Impl {
    QElapsedTimer elapsed;
    std::uint64_t nextId = 1;
    std::unordered_map<std::uint64_t, QTimer*> timers;
};

RealClock::RealClock() : d(new Impl) { d->elapsed.start(); }

RealClock::~RealClock()
{
    for (auto& [id, t] : d->timers)
        delete t;
    delete d;
}

std::int64_t RealClock::monotonicMs() const { return d->elapsed.elapsed(); }

QDateTime RealClock::localNow() const { return QDateTime::currentDateTime(); }

std::uint64_t RealClock::callAfter(std::int64_t ms, Callback cb)
{
    const auto id = d->nextId++;
    auto* t = new QTimer;
    t->setSingleShot(true);
    t->setTimerType(Qt::PreciseTimer);
    QObject::connect(t, &QTimer::timeout, [this, id, cb = std::move(cb)]() {
        auto it = d->timers.find(id);
        if (it == d->timers.end())
            return;
        it->second->deleteLater();
        d->timers.erase(it);
        cb();
    });
    d->timers.emplace(id, t);
    t->start(static_cast<int>(std::max<std::int64_t>(0, ms)));
    return id;
}

void RealClock::cancel(std::uint64_t id)
{
    auto it = d->timers.find(id);
    if (it == d->timers.end())
        return;
    it->second->stop();
    it->second->deleteLater();
    d->timers.erase(it);
}

void RealClock::waitWithMessages(std::int64_t ms)
{
    if (!QCoreApplication::instance())
        return;
    QEventLoop loop;
    QTimer::singleShot(static_cast<int>(std::max<std::int64_t>(0, ms)), Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

VirtualClock::VirtualClock(QDateTime start) : start_(std::move(start)) {}

std::uint64_t VirtualClock::callAfter(std::int64_t ms, Callback cb)
{
    const auto id = nextId_++;
    const auto due = now_ + std::max<std::int64_t>(0, ms);
    queue_.emplace(std::make_pair(due, id), std::move(cb));
    dueOf_.emplace(id, due);
    return id;
}

void VirtualClock::cancel(std::uint64_t id)
{
    auto it = dueOf_.find(id);
    if (it == dueOf_.end())
        return;
    queue_.erase({it->second, id});
    dueOf_.erase(it);
}

void VirtualClock::advance(std::int64_t ms) { runUntil(now_ + std::max<std::int64_t>(0, ms)); }

void VirtualClock::runUntil(std::int64_t target)
{
    for (;;) {
        // Queued invocations posted by other parts (a real socket, say) still get their turn.
        if (QCoreApplication::instance())
            QCoreApplication::processEvents();
        if (queue_.empty() || queue_.begin()->first.first > target)
            break;
        auto node = queue_.extract(queue_.begin());
        dueOf_.erase(node.key().second);
        if (node.key().first > now_)
            now_ = node.key().first;
        node.mapped()();
    }
    if (target > now_)
        now_ = target;
}

} // namespace platform
