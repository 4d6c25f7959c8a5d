#pragma once

#include "data/sql.h"
#include "enginedetails.h"
#include "shoprows.h"
#include "testenv.h"

// Rows of the tests' own making, written straight into the files.
namespace fixture {

inline QString lastId(TestEnv& env, const QString& table)
{
    return scalar(env.sql(), QStringLiteral("select max(id) from ") + table).toString();
}

inline qint64 number(TestEnv& env, const QString& sql, const QVariantMap& params = {})
{
    return scalar(env.sql(), sql, params).toLongLong();
}

// Makes every write of `event` ("UPDATE", "INSERT", "DELETE") on `table` fail,
// as a full disk or a broken file would in the middle of a step.
inline void failWrites(TestEnv& env, const QString& table, const QString& event)
{
    enginedetails::failWrites(env, event + QStringLiteral(" ON ") + table);
}

} // namespace fixture
