#include "sms/outbox.h"

#include "core/pdu.h"
#include "core/phonekey.h"
#include "data/rowclaim.h"
#include "data/sql.h"

#include <QSqlQuery>
#include <iterator>

namespace {

const QString stateKeys[] = {QStringLiteral("waiting"), QStringLiteral("sending"), QStringLiteral("sent"),
                             QStringLiteral("delivered"), QStringLiteral("failed")};

QString stamp(const QDateTime& when)
{
    return when.toUTC().toString(Qt::ISODate);
}

const QString recordColumns =
    QStringLiteral("select s.*, (select count(*) from TableSmsPart p where p.sms_id = s.id) as parts_sent"
                   " from TableSms s");

SmsRecord readRecord(const QSqlQuery& q)
{
    SmsRecord r;
    r.id = columnInt(q, QStringLiteral("id"));
    r.jobCode = columnText(q, QStringLiteral("job_code"));
    r.step = columnText(q, QStringLiteral("step"));
    r.phone = columnText(q, QStringLiteral("phone"));
    r.body = q.value(QStringLiteral("body")).toString();
    r.user = columnText(q, QStringLiteral("username"));
    r.solarDate = columnText(q, QStringLiteral("date_sms"));
    r.time = columnText(q, QStringLiteral("time_sms"));
    r.state = smsStateFromKey(columnText(q, QStringLiteral("state"))).value_or(SmsState::Waiting);
    r.tries = int(columnInt(q, QStringLiteral("tries")));
    r.answer = columnText(q, QStringLiteral("answer"));
    const QVariant reference = q.value(QStringLiteral("reference"));
    r.reference = reference.isNull() ? -1 : reference.toInt();
    r.partsSent = int(columnInt(q, QStringLiteral("parts_sent")));
    return r;
}

// How many parts the text goes out in (its reference does not change the count).
qsizetype partCount(const QString& phone, const QString& body, qint64 reference)
{
    return pdu::smsSubmit(phone, body, quint8(reference)).size();
}

int dateKey(const QString& solarDate)
{
    return QString(solarDate).remove(QLatin1Char('/')).toInt();
}

} // namespace

QString smsStateKey(SmsState state)
{
    return stateKeys[int(state)];
}

std::optional<SmsState> smsStateFromKey(const QString& key)
{
    for (int i = 0; i < int(std::size(stateKeys)); ++i) {
        if (stateKeys[i] == key)
            return SmsState(i);
    }
    return std::nullopt;
}

qint64 Outbox::add(const SmsDraft& d)
{
    return insertReturningId(
        m_db,
        QStringLiteral("insert into TableSms(fiscal_year, job_id, job_code, step, phone, body, username,"
                       " date_sms, dsms, time_sms, state, tries, next_try, answer, told)"
                       " values (:year, :job, :code, :step, :phone, :body, :user, :date, :key, :time,"
                       " 'waiting', 0, '', '', 0)"),
        {{"year", d.fiscalYear},
         {"job", d.jobId},
         {"code", d.jobCode},
         {"step", d.step},
         {"phone", d.phone},
         {"body", d.body},
         {"user", d.user},
         {"date", d.solarDate},
         {"key", dateKey(d.solarDate)},
         {"time", d.time}});
}

std::optional<SmsRecord> Outbox::nextDue(const QDateTime& now) const
{
    QSqlQuery q = runSql(m_db,
                         recordColumns + QStringLiteral(" where s.state = 'waiting' and s.next_try <= :now"
                                                        " order by s.id limit 1"),
                         {{"now", stamp(now)}});
    if (!q.next())
        return std::nullopt;
    return readRecord(q);
}

bool Outbox::beginTry(qint64 id, quint8 reference)
{
    // The claim first, without waiting: a counter whose modem is not done with
    // the text yet keeps it, and this window must not freeze meanwhile.
    if (!rowclaim::tryClaim(m_db, rowclaim::Kind::SmsText, id))
        return false;
    const QSqlQuery q = runSql(m_db,
                               QStringLiteral("update TableSms set state = 'sending', tries = tries + 1,"
                                              " reference = coalesce(reference, :ref)"
                                              " where id = :id and state = 'waiting'"),
                               {{"id", id}, {"ref", int(reference)}});
    if (q.numRowsAffected() == 1)
        return true;
    endTry(id);
    return false;
}

void Outbox::endTry(qint64 id)
{
    rowclaim::release(m_db, rowclaim::Kind::SmsText, id);
}

void Outbox::recordPart(qint64 id, int part, int networkReference)
{
    runSql(
        m_db,
        QStringLiteral("insert into TableSmsPart(sms_id, part, mr, state)"
                       " select :id, :part, :mr, 'sent' where exists (select 1 from TableSms where id = :id)"
                       " on conflict (sms_id, part) do update set mr = excluded.mr, state = excluded.state"),
        {{"id", id}, {"part", part}, {"mr", networkReference}});
}

void Outbox::markSent(qint64 id, const QString& answer)
{
    runSql(m_db,
           QStringLiteral(
               "update TableSms set state = 'sent', answer = :answer where id = :id and state = 'sending'"),
           {{"id", id}, {"answer", answer}});
}

void Outbox::markRetry(qint64 id, const QString& answer, const QDateTime& nextTry)
{
    runSql(m_db,
           QStringLiteral("update TableSms set state = 'waiting', answer = :answer, next_try = :next"
                          " where id = :id and state = 'sending'"),
           {{"id", id}, {"answer", answer}, {"next", stamp(nextTry)}});
}

void Outbox::markFailed(qint64 id, const QString& answer)
{
    runSql(m_db,
           QStringLiteral("update TableSms set state = 'failed', answer = :answer, told = 0"
                          " where id = :id and state <> 'delivered'"),
           {{"id", id}, {"answer", answer}});
}

void Outbox::noteWaitingReason(const QString& reason)
{
    runSql(
        m_db,
        QStringLiteral("update TableSms set answer = :reason where state = 'waiting' and answer <> :reason"),
        {{"reason", reason}});
}

int Outbox::recoverInterrupted(const QString& reason)
{
    const QString recover =
        QStringLiteral("update TableSms set state = 'waiting', next_try = '', answer = :reason"
                       " where state = 'sending' and id = :id");
    // Read whole before the first change: the changes take texts out of what is read.
    QList<qint64> sending;
    QSqlQuery q = runSql(m_db, QStringLiteral("select id from TableSms where state = 'sending'"));
    while (q.next())
        sending << q.value(0).toLongLong();
    int recovered = 0;
    for (const qint64 id : sending) {
        if (!rowclaim::tryClaim(m_db, rowclaim::Kind::SmsText, id))
            continue; // another counter's modem has it
        recovered += runSql(m_db, recover, {{"reason", reason}, {"id", id}}).numRowsAffected();
        endTry(id);
    }
    return recovered;
}

bool Outbox::applyReport(const pdu::StatusReport& report)
{
    // References wrap at 256, so the newest part with this reference to this phone is the one meant.
    // A text may wait or have failed with all its parts out (an error after
    // the last part): its report still counts.
    QSqlQuery q = runSql(m_db,
                         QStringLiteral("select p.sms_id, p.part, s.phone, s.body, s.reference"
                                        " from TableSmsPart p join TableSms s on s.id = p.sms_id"
                                        " where p.mr = :mr and p.state = 'sent'"
                                        " and s.state <> 'delivered' order by p.sms_id desc"),
                         {{"mr", int(report.reference)}});
    const QString recipient = phoneKey(report.recipient);
    while (q.next()) {
        if (phoneKey(columnText(q, QStringLiteral("phone"))) != recipient)
            continue;
        const qint64 id = columnInt(q, QStringLiteral("sms_id"));
        const qint64 part = columnInt(q, QStringLiteral("part"));
        const QString reason = pdu::statusReason(report.status);
        Transaction tx(m_db);
        switch (report.outcome) {
        case pdu::StatusReport::Outcome::Pending:
            runSql(m_db, QStringLiteral("update TableSms set answer = :reason where id = :id"),
                   {{"id", id}, {"reason", reason}});
            break;
        case pdu::StatusReport::Outcome::Failed:
            runSql(m_db,
                   QStringLiteral(
                       "update TableSmsPart set state = 'failed' where sms_id = :id and part = :part"),
                   {{"id", id}, {"part", part}});
            markFailed(id, reason);
            break;
        case pdu::StatusReport::Outcome::Delivered:
            runSql(m_db,
                   QStringLiteral(
                       "update TableSmsPart set state = 'delivered' where sms_id = :id and part = :part"),
                   {{"id", id}, {"part", part}});
            // Delivered once every part of the text is, whatever the modem said last.
            runSql(m_db,
                   QStringLiteral("update TableSms set state = 'delivered', answer = :reason"
                                  " where id = :id and (select count(*) from TableSmsPart"
                                  " where sms_id = :id and state = 'delivered') >= :parts"),
                   {{"id", id},
                    {"reason", reason},
                    {"parts", partCount(columnText(q, QStringLiteral("phone")),
                                        q.value(QStringLiteral("body")).toString(),
                                        columnInt(q, QStringLiteral("reference")))}});
            break;
        }
        tx.commit();
        return true;
    }
    return false;
}

QList<SmsRecord> Outbox::list(const SmsFilter& filter) const
{
    QString where = QStringLiteral(" where 1 = 1");
    QVariantMap params;
    if (filter.state) {
        // Being sent counts as waiting for the staff.
        if (*filter.state == SmsState::Waiting) {
            where += QStringLiteral(" and s.state in ('waiting', 'sending')");
        } else {
            where += QStringLiteral(" and s.state = :state");
            params.insert(QStringLiteral("state"), smsStateKey(*filter.state));
        }
    }
    if (filter.fromKey > 0) {
        where += QStringLiteral(" and s.dsms >= :from");
        params.insert(QStringLiteral("from"), filter.fromKey);
    }
    if (filter.toKey > 0) {
        where += QStringLiteral(" and s.dsms <= :to");
        params.insert(QStringLiteral("to"), filter.toKey);
    }
    QSqlQuery q = runSql(m_db, recordColumns + where + QStringLiteral(" order by s.id desc"), params);
    QList<SmsRecord> records;
    while (q.next())
        records << readRecord(q);
    return records;
}

SmsRecord Outbox::record(qint64 id) const
{
    QSqlQuery q = runSql(m_db, recordColumns + QStringLiteral(" where s.id = :id"), {{"id", id}});
    if (!q.next())
        throw DbError(QStringLiteral("no SMS with id %1").arg(id));
    return readRecord(q);
}

void Outbox::resend(qint64 id)
{
    Transaction tx(m_db);
    runSql(m_db, QStringLiteral("delete from TableSmsPart where sms_id = :id"), {{"id", id}});
    runSql(m_db,
           QStringLiteral("update TableSms set state = 'waiting', tries = 0, next_try = '', answer = '',"
                          " reference = null, told = 0 where id = :id and state <> 'sending'"),
           {{"id", id}});
    tx.commit();
}

void Outbox::remove(qint64 id)
{
    Transaction tx(m_db);
    runSql(m_db, QStringLiteral("delete from TableSmsPart where sms_id = :id"), {{"id", id}});
    runSql(m_db, QStringLiteral("delete from TableSms where id = :id"), {{"id", id}});
    tx.commit();
}

SmsCounts Outbox::counts() const
{
    QSqlQuery q =
        runSql(m_db, QStringLiteral("select count(*) filter (where state in ('waiting', 'sending')),"
                                    " count(*) filter (where state = 'failed') from TableSms"));
    SmsCounts counts;
    if (q.next()) {
        counts.waiting = q.value(0).toInt();
        counts.failed = q.value(1).toInt();
    }
    return counts;
}

QList<SmsRecord> Outbox::takeUntoldFailures()
{
    Transaction tx(m_db);
    QSqlQuery q = runSql(m_db, recordColumns + QStringLiteral(" where s.state = 'failed' and s.told = 0"
                                                              " order by s.id"));
    QList<SmsRecord> records;
    while (q.next())
        records << readRecord(q);
    runSql(m_db, QStringLiteral("update TableSms set told = 1 where state = 'failed' and told = 0"));
    tx.commit();
    return records;
}
