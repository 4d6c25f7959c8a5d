#pragma once

#include <QDate>
#include <QDateTime>

// The program's one source of time: the journal's stamps, the modem's pauses
// and the day the screens propose all come from here, so a test can move it
// on (past midnight too) without waiting.
class Clock
{
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    // The shop's day: the date of now() on the machine's wall clock.
    QDate today() const { return now().toLocalTime().date(); }
};

class SystemClock final : public Clock
{
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};
