#pragma once

#include <QString>
#include <optional>

// Amounts are whole toman held in 64 bits; on screen and beside every amount
// column they appear as "money text": digits grouped in threes with ",".
namespace money {

// Money text of an amount; the money text of 0 is the empty text.
QString text(qint64 amount);

// Money text of an amount where a screen shows 0 as "0" rather than nothing.
QString textOrZero(qint64 amount);

// Regroups what a money field holds, in the digits 0-9. Fails (nullopt) when
// the text, stripped of "," (or the Persian "٬") and read with Persian digits as
// 0-9, is not a whole number: empty, a stray "%" or "'", or out of range.
std::optional<QString> format(const QString& input);

// Reads a money field: "," and "٬" removed, Persian digits read as 0-9, trimmed, empty counts as 0.
std::optional<qint64> parse(const QString& fieldText);

} // namespace money

namespace money {

// What a money field shows after each change: the regrouped text and the caret
// moved so that it stays after the same digit. nullopt leaves the field as typed.
struct Regrouped
{
    QString text;
    int caret = 0;
};
std::optional<Regrouped> regroup(const QString& fieldText, int caret);

} // namespace money
