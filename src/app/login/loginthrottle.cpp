#include "app/login/loginthrottle.h"

#include <QElapsedTimer>
#include <algorithm>

namespace {

QString nameKey(const QString& name)
{
    return name.trimmed().toLower();
}

qint64 systemMs()
{
    static const QElapsedTimer started = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return started.elapsed();
}

} // namespace

LoginThrottle::LoginThrottle(Clock clock) : m_clock(clock ? std::move(clock) : Clock(systemMs))
{}

qint64 LoginThrottle::waitFor(const QString& name) const
{
    const auto found = m_failures.constFind(nameKey(name));
    if (found == m_failures.cend() || found->count < kFreeTries)
        return 0;
    const int doublings = std::min(found->count - kFreeTries, 8);
    const qint64 wait = std::min(kFirstWaitMs << doublings, kMaxWaitMs);
    return std::max<qint64>(0, found->lastMs + wait - m_clock());
}

void LoginThrottle::record(const QString& name, bool rightPassword)
{
    if (rightPassword) {
        m_failures.remove(nameKey(name));
        return;
    }
    Failures& failures = m_failures[nameKey(name)];
    ++failures.count;
    failures.lastMs = m_clock();
}
