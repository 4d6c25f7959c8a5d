#include "sms/inbox.h"

#include "core/phonekey.h"
#include "data/sql.h"

#include <QSqlQuery>
#include <iterator>

namespace {

const QString stateKeys[] = {QStringLiteral("new"),       QStringLiteral("answered"),
                             QStringLiteral("stranger"),  QStringLiteral("limited"),
                             QStringLiteral("automatic"), QStringLiteral("nojob"),
                             QStringLiteral("kept")};

// Fewer digits than a mobile number: an operator's or a service's short number.
const int mobileKeyLength = 10;

QString stamp(const QDateTime& when)
{
    return when.toUTC().toString(Qt::ISODate);
}

InboxState stateFromKey(const QString& key)
{
    for (int i = 0; i < int(std::size(stateKeys)); ++i) {
        if (stateKeys[i] == key)
            return InboxState(i);
    }
    return InboxState::Kept;
}

// A machine's text: a name for a sender, or a number no customer has.
bool isAutomatic(const pdu::Deliver& message)
{
    using Sender = pdu::Deliver::Sender;
    if (message.senderKind == Sender::Alphanumeric || message.senderKind == Sender::Other)
        return true;
    return phoneKey(message.sender).size() < mobileKeyLength;
}

ReceivedText readText(const QSqlQuery& q)
{
    ReceivedText t;
    t.id = columnInt(q, QStringLiteral("id"));
    t.sender = columnText(q, QStringLiteral("sender"));
    t.senderKey = columnText(q, QStringLiteral("sender_key"));
    t.automatic = columnInt(q, QStringLiteral("automatic")) != 0;
    t.body = q.value(QStringLiteral("body")).toString();
    t.solarDate = columnText(q, QStringLiteral("date_in"));
    t.time = columnText(q, QStringLiteral("time_in"));
    t.state = stateFromKey(columnText(q, QStringLiteral("state")));
    t.jobCode = columnText(q, QStringLiteral("job_code"));
    t.answerId = columnInt(q, QStringLiteral("sms_id"));
    t.seen = columnInt(q, QStringLiteral("seen")) != 0;
    return t;
}

QList<ReceivedText> readTexts(QSqlQuery q)
{
    QList<ReceivedText> texts;
    while (q.next())
        texts << readText(q);
    return texts;
}

} // namespace

QString inboxStateKey(InboxState state)
{
    return stateKeys[int(state)];
}

void Inbox::keep(const QString& pduHex, const pdu::Deliver& message, const ReceivedAt& when)
{
    Transaction tx(m_db);
    const QSqlQuery inserted =
        runSql(m_db,
               QStringLiteral("insert into TableSmsInPart(pdu, sender, reference, parts, sequence, body,"
                              " received) values (:pdu, :sender, :ref, :parts, :seq, :body, :at)"
                              " on conflict (pdu) do nothing"),
               {{"pdu", pduHex.trimmed().toUpper()},
                {"sender", message.sender},
                {"ref", message.reference},
                {"parts", message.parts},
                {"seq", message.sequence},
                {"body", message.text},
                {"at", stamp(when.utc)}});
    if (inserted.numRowsAffected() == 1)
        joinParts(message, when);
    tx.commit();
}

// A part may come again under the same sender and reference in a later text
// (references wrap); the oldest unjoined parts are taken, one of each number.
void Inbox::joinParts(const pdu::Deliver& message, const ReceivedAt& when)
{
    const int parts = message.parts;
    QSqlQuery q = runSql(m_db,
                         QStringLiteral("select id, sequence, body from TableSmsInPart"
                                        " where sms_in_id is null and sender = :sender and reference = :ref"
                                        " and parts = :parts order by id"),
                         {{"sender", message.sender}, {"ref", message.reference}, {"parts", parts}});
    QList<qint64> ids(parts, 0);
    QStringList bodies(parts);
    while (q.next()) {
        const qsizetype at = columnInt(q, QStringLiteral("sequence")) - 1;
        if (at >= 0 && at < parts && ids[at] == 0) {
            ids[at] = columnInt(q, QStringLiteral("id"));
            bodies[at] = q.value(QStringLiteral("body")).toString();
        }
    }
    if (ids.contains(0))
        return; // parts still to come
    const qint64 textId = insertReturningId(
        m_db,
        QStringLiteral("insert into TableSmsIn(sender, sender_key, automatic, body, received, date_in, din,"
                       " time_in, state, job_code, sms_id, seen)"
                       " values (:sender, :key, :automatic, :body, :at, :date, :din, :time, 'new', '', 0, 0)"),
        {{"sender", message.sender},
         {"key", phoneKey(message.sender)},
         {"automatic", isAutomatic(message) ? 1 : 0},
         {"body", bodies.join(QString())},
         {"at", stamp(when.utc)},
         {"date", when.solarDate},
         {"din", QString(when.solarDate).remove(QLatin1Char('/')).toInt()},
         {"time", when.time}});
    for (const qint64 id : ids)
        runSql(m_db, QStringLiteral("update TableSmsInPart set sms_in_id = :text where id = :id"),
               {{"text", textId}, {"id", id}});
}

QList<ReceivedText> Inbox::unhandled() const
{
    return readTexts(runSql(m_db, QStringLiteral("select * from TableSmsIn where state = 'new' order by id")));
}

bool Inbox::settle(qint64 id, InboxState state, const QString& jobCode, qint64 answerId)
{
    return runSql(m_db,
                  QStringLiteral("update TableSmsIn set state = :state, job_code = :code, sms_id = :sms"
                                 " where id = :id and state = 'new'"),
                  {{"id", id}, {"state", inboxStateKey(state)}, {"code", jobCode}, {"sms", answerId}})
               .numRowsAffected() == 1;
}

int Inbox::answersSince(const QString& senderKey, const QDateTime& since) const
{
    return scalar(m_db,
                  QStringLiteral("select count(*) from TableSmsIn"
                                 " where sender_key = :key and state = 'answered' and received >= :since"),
                  {{"key", senderKey}, {"since", stamp(since)}})
        .toInt();
}

QList<ReceivedText> Inbox::list() const
{
    return readTexts(runSql(m_db, QStringLiteral("select * from TableSmsIn order by id desc")));
}

int Inbox::unseenKept() const
{
    return scalar(m_db, QStringLiteral("select count(*) from TableSmsIn where state = 'kept' and seen = 0"))
        .toInt();
}

void Inbox::markKeptSeen()
{
    runSql(m_db, QStringLiteral("update TableSmsIn set seen = 1 where state = 'kept' and seen = 0"));
}

bool Inbox::answering() const
{
    return scalar(m_db, QStringLiteral("select coalesce(max(sms_answer), 0) from TableSettings")).toInt() == 1;
}

void Inbox::setAnswering(bool on)
{
    Transaction tx(m_db);
    if (scalar(m_db, QStringLiteral("select count(*) from TableSettings")).toInt() == 0)
        runSql(m_db, QStringLiteral("insert into TableSettings(sms_answer) values (:on)"), {{"on", on ? 1 : 0}});
    else
        runSql(m_db, QStringLiteral("update TableSettings set sms_answer = :on"), {{"on", on ? 1 : 0}});
    tx.commit();
}
