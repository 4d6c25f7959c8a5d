#pragma once

#include <QString>
#include <optional>

// What a customer's text asks and how the shop answers it.
namespace statusreply {

// The job code a text asks about: its one number (Persian, Arabic-Indic or
// Latin digits, with or without words around it). None when the text holds
// no number, several, or one too long to be a code (a phone number).
std::optional<qint64> jobCodeIn(const QString& text);

// The columns of a job that tell where it stands.
struct JobStanding
{
    QString code;
    QString status;
    QString repairDate;
    QString deliveryDate;
    qint64 owed = 0;
};

// The state line in the shop's words: received, repaired with the amount
// still owed, ready for delivery, not repairable, delivered. Short, so that
// an answer mostly fits one text.
QString stateLine(const JobStanding& job);
// Three lines as the job notifications: the code, the state line, the shop's name.
QString replyText(const JobStanding& job, const QString& shopName);

} // namespace statusreply
