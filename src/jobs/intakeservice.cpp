/*
 * Turns the intake dialog's fields into a row of TableTamirat, new or rewritten. The input has to
 * pass check() first, since create() and update() convert the code to a number without testing the
 * result again. Both take their values from intakeRow() and write inside a transaction that is run
 * again on a conflict. Only create() may replace the code, through newJobCode(), and only it sets
 * a status.
 */
#include "jobs/intakeservice.h"

#include "data/sql.h"
#include "data/sqldialect.h"
#include "jobs/job.h"
#include "jobs/jobmessages.h"
#include "jobs/jobsrepository.h"
#include "jobs/stepchecks.h"

// Rules are tried in order and the first broken one is returned, so a wholly empty form is
// answered with the missing device name alone.
std::optional<Refusal> IntakeService::check(const IntakeInput& input) const
{
    using stepchecks::about;
    if (input.deviceName.trimmed().isEmpty())
        return about("Edit2", jobmsg::kNoDeviceName);
    // Any one of the three is enough: a phone number alone passes, and so does an account name
    // alone.
    if (input.customer.trimmed().isEmpty() && input.phone.trimmed().isEmpty() &&
        input.accountName.trimmed().isEmpty())
        return about("Edit3", jobmsg::kNoCustomer);
    if (input.dateReceived.trimmed().isEmpty())
        return about("SolarDatePicker1", jobmsg::kNoDateReceived);
    if (input.fault.trimmed().isEmpty())
        return about("RichEdit1", jobmsg::kNoFault);
    // A code that is not a number would sort after every numbered job and
    // spoil the next proposal, so it is refused rather than stored.
    bool numeric = false;
    input.code.trimmed().toLongLong(&numeric);
    if (!numeric)
        return about("Edit1", jobmsg::kBadCode);
    // An empty date was refused above, so this last rule concerns a date that was entered but is
    // not valid.
    return about("SolarDatePicker1", stepchecks::badDate(input.dateReceived));
}

namespace {

// Counters taking new codes take turns under this lock.
constexpr qint64 kNewCodeLock = 0x4e5257;

// The code a new job is saved with: the typed one, unless it is the proposal
// and another counter saved a job with it since; then the next free one.
qint64 newJobCode(const QSqlDatabase& db, const IntakeInput& input)
{
    const qint64 typed = input.code.trimmed().toLongLong();
    // A code the user changed is kept as typed, without the lock or the count, even when another
    // job already has it.
    if (input.proposedCode.trimmed() != input.code.trimmed())
        return typed;
    // The lock has to come before the count and last until the insert is committed. Otherwise two
    // counters that were both proposed 1250 could each count 0 jobs and both save 1250.
    sqldialect::lockUntilCommit(db, kNewCodeLock);
    const bool taken = scalar(db, QStringLiteral("select count(*) from TableTamirat where code=:code"),
                              {{QStringLiteral("code"), typed}})
                           .toLongLong() > 0;
    return taken ? JobsRepository(db).proposedCode() : typed;
}

// The columns an intake writes, named as its statements name their parameters.
QVariantMap intakeRow(const QSqlDatabase& db, const IntakeInput& input, qint64 code)
{
    // The status is left out because update() must not touch it; create() adds it to the map. The
    // account's id is looked up from its name, and both are stored. dd is derived from the same
    // date as date_daryaft, so the two change together.
    return {
        {QStringLiteral("code"), code},
        {QStringLiteral("old_code"), input.oldCode.trimmed()},
        {QStringLiteral("devicename"), input.deviceName.trimmed()},
        {QStringLiteral("customer"), input.customer.trimmed()},
        {QStringLiteral("tamirkar_id"), JobsRepository(db).accountIdByName(input.accountName)},
        {QStringLiteral("tamirkar_name"), input.accountName.trimmed()},
        {QStringLiteral("phone"), input.phone.trimmed()},
        {QStringLiteral("date_daryaft"), input.dateReceived.trimmed()},
        {QStringLiteral("dd"), stepchecks::dateKey(input.dateReceived)},
        {QStringLiteral("descr_kharabi"), input.fault.trimmed()},
    };
}

} // namespace

IntakeSaved IntakeService::create(const IntakeInput& input) const
{
    IntakeSaved saved;
    // The body may run more than once, so the code is chosen inside it: a repeated run counts
    // again and may get another code. Each run overwrites `saved`.
    retryOnConflict(m_db, [&] {
        Transaction tx(m_db);
        saved.code = newJobCode(m_db, input);
        QVariantMap row = intakeRow(m_db, input, saved.code);
        row.insert(QStringLiteral("status"), jobstatus::kReceived);
        saved.id = QString::number(insertReturningId(
            m_db,
            QStringLiteral("insert into TableTamirat(code, old_code, devicename, customer, tamirkar_id,"
                           " tamirkar_name, phone, date_daryaft, dd, descr_kharabi, status)"
                           " values (:code, :old_code, :devicename, :customer, :tamirkar_id,"
                           " :tamirkar_name, :phone, :date_daryaft, :dd, :descr_kharabi, :status)"),
            row));
        tx.commit();
    });
    // With 1250 proposed and 1251 saved this is true; a code the user typed over the proposal
    // comes back unchanged and gives false.
    saved.codeMoved = saved.code != input.code.trimmed().toLongLong();
    return saved;
}

void IntakeService::update(const QString& id, const IntakeInput& input) const
{
    retryOnConflict(m_db, [&] {
        Transaction tx(m_db);
        // No newJobCode() here: an edited job keeps the code in its field, and no free one is
        // sought.
        QVariantMap row = intakeRow(m_db, input, input.code.trimmed().toLongLong());
        row.insert(QStringLiteral("id"), id.trimmed());
        runSql(
            m_db,
            QStringLiteral("update TableTamirat set code=:code, old_code=:old_code, devicename=:devicename,"
                           " customer=:customer, tamirkar_id=:tamirkar_id, tamirkar_name=:tamirkar_name,"
                           " phone=:phone, date_daryaft=:date_daryaft, descr_kharabi=:descr_kharabi, dd=:dd"
                           " where id=:id"),
            row);
        tx.commit();
    });
}
