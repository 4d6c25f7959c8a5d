#pragma once

#include "sms/inbox.h"

#include <QSqlDatabase>

// Looks at each whole text customers sent, once: a job code from the job's
// own phone or its account customer's mobile is answered through the outbox
// with the job's state (at most `answersPerHour` a sender); a code from
// anyone else, a machine's text and a text that is not a code are not. The
// answer and the text's outcome are written together, so a stop in between
// neither loses the answer nor sends it twice.
class InboxResponder
{
public:
    static constexpr int answersPerHour = 5;

    // `fiscalYear` is that of the open year file, whose jobs are asked about.
    InboxResponder(QSqlDatabase db, QString fiscalYear) : m_db(std::move(db)), m_fiscalYear(std::move(fiscalYear))
    {}

    // Throws DbError. Returns how many answers were queued.
    int handleNew(const ReceivedAt& now);

private:
    InboxState handle(const ReceivedText& text, bool answering, const ReceivedAt& now);

    QSqlDatabase m_db;
    QString m_fiscalYear;
};
