#include "jobs/jobsearch.h"

#include "data/sql.h"

#include <QStringList>

const QString kJobListColumns =
    QStringLiteral("code, date_daryaft, date_tamir, date_bargasht, date_tahvil, tamirkar_name, customer,"
                   " devicename, st_price, st_mandeh, status, id, old_code, tamirkar_id, phone, dd,"
                   " descr_kharabi, dt, descr_tamir, hazineh, st_hazineh, price, mandeh, db,"
                   " descr_bargasht, dtv, descr_tahvil");

namespace {

enum class Match { Prefix, Inside };

struct Criterion
{
    const char* column;
    Match match;
};

QString likePattern(const QString& text, Match match)
{
    const QString literal = likeLiteral(text);
    return match == Match::Prefix ? literal + QLatin1Char('%')
                                  : QLatin1Char('%') + literal + QLatin1Char('%');
}

QString condition(const Criterion& criterion)
{
    return QStringLiteral("%1 like :p1 escape '\\'").arg(QLatin1String(criterion.column));
}

JobListQuery listWhere(const QString& where, const QString& pattern)
{
    return {
        QStringLiteral("select %1 from TableTamirat where %2 order by code desc").arg(kJobListColumns, where),
        {{QStringLiteral("p1"), pattern}}};
}

const QVector<Criterion>& criteria(JobSearch kind)
{
    static const QVector<Criterion> reload = {{"code", Match::Prefix},
                                              {"customer", Match::Prefix},
                                              {"tamirkar_name", Match::Prefix},
                                              {"phone", Match::Prefix},
                                              {"status", Match::Prefix}};
    static const QVector<Criterion> live = {{"code", Match::Prefix},          {"customer", Match::Inside},
                                            {"tamirkar_name", Match::Inside}, {"phone", Match::Inside},
                                            {"status", Match::Inside},        {"devicename", Match::Inside}};
    return kind == JobSearch::Reload ? reload : live;
}

} // namespace

JobListQuery allJobsQuery()
{
    return {QStringLiteral("select %1 from TableTamirat order by code desc").arg(kJobListColumns), {}};
}

JobListQuery searchJobsQuery(const QSqlDatabase& db, const QString& text, JobSearch kind)
{
    const QVector<Criterion>& tried = criteria(kind);
    for (int i = 0; i + 1 < tried.size(); ++i) {
        const QString pattern = likePattern(text, tried[i].match);
        const QString where = condition(tried[i]);
        if (scalar(db, QStringLiteral("select 1 from TableTamirat where %1 limit 1").arg(where),
                   {{QStringLiteral("p1"), pattern}})
                .isValid())
            return listWhere(where, pattern);
    }
    return listWhere(condition(tried.last()), likePattern(text, tried.last().match));
}

JobListQuery accountJobsQuery(const QString& accountName)
{
    return listWhere(condition({"tamirkar_name", Match::Inside}), likePattern(accountName, Match::Inside));
}
