/*
 * Turns a database record of a job into plain trimmed texts, and the price text into a number when
 * a caller needs to calculate.
 */
#include "jobs/job.h"

#include <QSqlRecord>
#include <QVariant>

namespace {
// NULL and a column the record does not have both give an empty text, so a query may leave out
// columns.
QString text(const QSqlRecord& record, const char* column)
{
    const QVariant value = record.value(QLatin1String(column));
    return value.isNull() ? QString() : value.toString().trimmed();
}
} // namespace

// Fields are found by column name, so the order of the query's columns does not matter here.
Job Job::fromRecord(const QSqlRecord& record)
{
    Job job;
    job.id = text(record, "id");
    job.code = text(record, "code");
    job.oldCode = text(record, "old_code");
    job.deviceName = text(record, "devicename");
    job.customer = text(record, "customer");
    job.accountId = text(record, "tamirkar_id");
    job.accountName = text(record, "tamirkar_name");
    job.phone = text(record, "phone");
    job.dateReceived = text(record, "date_daryaft");
    job.faultDescription = text(record, "descr_kharabi");
    job.status = text(record, "status");
    job.dateRepaired = text(record, "date_tamir");
    job.repairDescription = text(record, "descr_tamir");
    job.cost = text(record, "hazineh");
    job.price = text(record, "price");
    job.dateReturned = text(record, "date_bargasht");
    job.returnDescription = text(record, "descr_bargasht");
    job.dateDelivered = text(record, "date_tahvil");
    job.deliveryDescription = text(record, "descr_tahvil");
    return job;
}

// Anything that is not a whole number counts as 0: "1500" gives 1500, while an empty text or
// "12.5" gives 0.
qint64 Job::priceAmount() const
{
    bool ok = false;
    const qint64 amount = price.toLongLong(&ok);
    return ok ? amount : 0;
}
