#pragma once

#include "core/clock.h"

// A clock the test sets and moves on by hand, so retry pauses, quiet time and
// midnight pass at once.
class ManualClock final : public Clock
{
public:
    explicit ManualClock(QDateTime start) : current(std::move(start)) {}
    QDateTime now() const override { return current; }
    void advance(int seconds) { current = current.addSecs(seconds); }
    // Another day at the same time of day.
    void setDay(QDate day) { current.setDate(day); }

    QDateTime current;
};
