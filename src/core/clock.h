#pragma once

#include <QDate>

// Where "today" comes from, so that date-dependent behaviour can be tested on fixed days.
class Clock
{
public:
    virtual ~Clock() = default;
    virtual QDate today() const = 0;
};

class SystemClock final : public Clock
{
public:
    QDate today() const override { return QDate::currentDate(); }
};
