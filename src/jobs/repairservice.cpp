#include "jobs/repairservice.h"

#include "accounts/settlement.h"
#include "data/sql.h"
#include "jobs/jobmessages.h"
#include "jobs/stepchecks.h"

std::optional<Refusal> RepairService::check(const RepairInput& input) const
{
    using stepchecks::about;
    if (input.fee.trimmed().isEmpty())
        return about("Edit1", jobmsg::kNoFee);
    if (input.cost.trimmed().isEmpty())
        return about("Edit2", jobmsg::kNoCost);
    if (input.dateRepaired.trimmed().isEmpty())
        return about("SolarDatePicker1", jobmsg::kNoDateRepaired);
    if (input.description.trimmed().isEmpty())
        return about("RichEdit1", jobmsg::kNoRepairDescription);
    if (const auto bad = about("Edit1", stepchecks::badAmount(input.fee)))
        return bad;
    if (const auto bad = about("Edit2", stepchecks::badAmount(input.cost)))
        return bad;
    return about("SolarDatePicker1", stepchecks::badDate(input.dateRepaired));
}

void RepairService::save(const QString& jobId, const RepairInput& input) const
{
    retryOnConflict(m_db, [&] {
        Transaction tx(m_db);
        runSql(m_db,
               QStringLiteral(
                   "update TableTamirat set hazineh=:hazineh, st_hazineh=:st_hazineh, st_mandeh='0',"
                   " price=:price, st_price=:st_price, date_bargasht='', db=0, date_tamir=:date_tamir,"
                   " dt=:dt, descr_tamir=:descr_tamir where id=:id"),
               {{QStringLiteral("hazineh"), stepchecks::amount(input.cost)},
                {QStringLiteral("st_hazineh"), input.cost.trimmed()},
                {QStringLiteral("price"), stepchecks::amount(input.fee)},
                {QStringLiteral("st_price"), input.fee.trimmed()},
                {QStringLiteral("date_tamir"), input.dateRepaired.trimmed()},
                {QStringLiteral("dt"), stepchecks::dateKey(input.dateRepaired)},
                {QStringLiteral("descr_tamir"), input.description.trimmed()},
                {QStringLiteral("id"), jobId.trimmed()}});
        calcu(m_db, jobId);
        tx.commit();
    });
}
