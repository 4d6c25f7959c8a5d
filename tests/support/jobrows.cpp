/*
 * Inserts one row from a column map whose keys serve as both column names and named markers, then
 * returns the table's highest id.
 */
#include "jobrows.h"

#include "data/sql.h"

qint64 addJob(TestEnv& env, const QVariantMap& columns)
{
    QStringList names, markers;
    for (auto it = columns.cbegin(); it != columns.cend(); ++it) {
        names << it.key();
        markers << QLatin1Char(':') + it.key();
    }
    env.exec(
        QStringLiteral("insert into TableTamirat(%1) values (%2)").arg(names.join(','), markers.join(',')),
        columns);
    return scalar(env.sql(), QStringLiteral("select max(id) from TableTamirat")).toLongLong();
}
