#pragma once

#include <QHash>
#include <QString>
#include <functional>

// Slows the guessing of a name's password: after kFreeTries wrong passwords
// for one name, its next try must wait, twice as long after each further wrong
// one, never more than kMaxWaitMs, counted from the last wrong password. A
// try that comes too early is refused at once, saying how long to wait, so
// the window never stands frozen. Kept in memory per typed name (letter case
// aside, as names are compared), known or not, so the waiting tells nothing
// of which names exist; a right password forgets the name.
class LoginThrottle
{
public:
    // A clock of milliseconds that only moves forward.
    using Clock = std::function<qint64()>;

    static constexpr int kFreeTries = 5;
    static constexpr qint64 kFirstWaitMs = 5000;
    static constexpr qint64 kMaxWaitMs = 30000;

    // Without a clock, the system's monotonic one.
    explicit LoginThrottle(Clock clock = {});

    // Milliseconds `name` must still wait before its password is checked; 0 when it may try.
    qint64 waitFor(const QString& name) const;
    void record(const QString& name, bool rightPassword);

private:
    struct Failures
    {
        int count = 0;
        qint64 lastMs = 0;
    };

    Clock m_clock;
    QHash<QString, Failures> m_failures;
};
