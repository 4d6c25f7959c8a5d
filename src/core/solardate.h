#pragma once

#include <QCalendar>
#include <QDate>
#include <QString>
#include <optional>

// Dates of the Persian solar calendar as the program stores and shows them:
// "yyyy/mm/dd" zero-padded, and beside it the integer date key yyyymmdd.
namespace solar {

QCalendar calendar();

// "1403/08/18" for the Gregorian 2024-11-08.
QString text(const QDate& gregorian);

// The Gregorian day of a solar date text; nullopt unless the text is exactly
// "yyyy/mm/dd" naming a real day of the solar calendar.
std::optional<QDate> toGregorian(const QString& dateText);

bool isValid(const QString& dateText);

// yyyymmdd of a valid date text; nullopt otherwise. Keys compare in date order.
std::optional<qint64> dateKey(const QString& dateText);

// First four characters of a date text: its year.
QString yearOf(const QString& dateText);

int daysInMonth(int year, int month);

// Persian month names, 1 = Farvardin.
QString monthName(int month);

} // namespace solar
