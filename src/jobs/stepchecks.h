#pragma once

#include "core/refusal.h"

#include <QString>
#include <optional>

// Checks the job steps share beyond their own "missing field" messages:
// a date must name a real solar day and an amount must be a whole number.
namespace stepchecks {
// A refusal about `field` when there is a message.
std::optional<Refusal> about(const char* field, const std::optional<QString>& message);

// nullopt when `dateText` is a real day, else the message to show.
std::optional<QString> badDate(const QString& dateText);
// nullopt when the money text reads as a whole number, else the message to show.
std::optional<QString> badAmount(const QString& moneyText);
// The date key of a text that passed badDate.
qint64 dateKey(const QString& dateText);
// The amount of a money text that passed badAmount (empty = 0).
qint64 amount(const QString& moneyText);
} // namespace stepchecks
