#include "jobs/intakeservice.h"

#include "app/appcontext.h"
#include "app/messages.h"
#include "data/database.h"
#include "data/sql.h"
#include "data/sqldialect.h"
#include "jobs/job.h"
#include "jobs/jobmessages.h"
#include "jobs/jobsrepository.h"
#include "jobs/stepchecks.h"

std::optional<stepchecks::Refusal> IntakeService::check(const IntakeInput& input) const
{
    using stepchecks::about;
    if (input.deviceName.trimmed().isEmpty())
        return about("Edit2", jobmsg::kNoDeviceName);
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
    if (input.proposedCode.trimmed() != input.code.trimmed())
        return typed;
    sqldialect::lockUntilCommit(db, kNewCodeLock);
    const bool taken = scalar(db, QStringLiteral("select count(*) from TableTamirat where code=:code"),
                              {{QStringLiteral("code"), typed}})
                           .toLongLong() > 0;
    return taken ? JobsRepository(db).proposedCode() : typed;
}

} // namespace

void IntakeService::save(const IntakeInput& input)
{
    const QSqlDatabase db = m_ctx.db.handle();
    SharedState& state = m_ctx.state;
    qint64 code = 0;
    QString newId;
    retryOnConflict(db, [&] {
        Transaction tx(db);
        code = state.EditMode == 1 ? newJobCode(db, input) : input.code.trimmed().toLongLong();
        const QVariantMap values = {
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
        if (state.EditMode == 1) {
            QVariantMap row = values;
            row.insert(QStringLiteral("status"), jobstatus::kReceived);
            newId = QString::number(insertReturningId(
                db,
                QStringLiteral("insert into TableTamirat(code, old_code, devicename, customer, tamirkar_id,"
                               " tamirkar_name, phone, date_daryaft, dd, descr_kharabi, status)"
                               " values (:code, :old_code, :devicename, :customer, :tamirkar_id,"
                               " :tamirkar_name, :phone, :date_daryaft, :dd, :descr_kharabi, :status)"),
                row));
        } else {
            QVariantMap row = values;
            row.insert(QStringLiteral("id"), state.SelectedId.trimmed());
            runSql(db,
                   QStringLiteral(
                       "update TableTamirat set code=:code, old_code=:old_code, devicename=:devicename,"
                       " customer=:customer, tamirkar_id=:tamirkar_id, tamirkar_name=:tamirkar_name,"
                       " phone=:phone, date_daryaft=:date_daryaft, descr_kharabi=:descr_kharabi, dd=:dd"
                       " where id=:id"),
                   row);
        }
        tx.commit();
    });
    // A new job is the one worked on now: its ticket is printed from here.
    if (!newId.isEmpty())
        state.SelectedId = newId;
    const bool codeMoved = code != input.code.trimmed().toLongLong();
    if (codeMoved)
        m_ctx.messages.show(jobmsg::kCodeTakenMeanwhile.arg(input.code.trimmed()).arg(code));
    state.SelectedJobCode = codeMoved ? QString::number(code) : input.code.trimmed();
    state.SelectedAccountName = input.accountName.trimmed();
    state.SelectedPhone = input.phone.trimmed();
}
