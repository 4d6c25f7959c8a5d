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

// True when no job can match `text` in this column, because none matched
// `earlier` and every match of `text` would also be a match of `earlier`.
bool ruledOut(const Criterion& criterion, const QString& earlier, const QString& text)
{
    return criterion.match == Match::Prefix ? text.startsWith(earlier) : text.contains(earlier);
}

int firstColumnToTry(const QVector<Criterion>& tried, const QString& text, const SearchMemo* memo)
{
    if (!memo || !memo->valid)
        return 0;
    const int knownEmpty = memo->firstMatch < 0 ? int(tried.size()) : memo->firstMatch;
    int first = 0;
    while (first < knownEmpty && ruledOut(tried[first], memo->text, text))
        ++first;
    return first;
}

} // namespace

JobListQuery allJobsQuery()
{
    return {QStringLiteral("select %1 from TableTamirat order by code desc").arg(kJobListColumns), {}};
}

JobListQuery searchJobsQuery(const QSqlDatabase& db, const QString& text, JobSearch kind, SearchMemo* memo)
{
    const QVector<Criterion>& tried = criteria(kind);
    int found = -1;
    for (int i = firstColumnToTry(tried, text, memo); i < tried.size() && found < 0; ++i) {
        if (scalar(db, QStringLiteral("select 1 from TableTamirat where %1 limit 1").arg(condition(tried[i])),
                   {{QStringLiteral("p1"), likePattern(text, tried[i].match)}})
                .isValid())
            found = i;
    }
    if (memo)
        *memo = {text, found, true};
    // When no column matches, the list is the last column's search: empty.
    // It is stated as such so that the whole year is not scanned once more.
    if (found < 0)
        return {QStringLiteral("select %1 from TableTamirat where 0").arg(kJobListColumns), {}};
    return listWhere(condition(tried[found]), likePattern(text, tried[found].match));
}

JobListQuery accountJobsQuery(const QString& accountName)
{
    return listWhere(condition({"tamirkar_name", Match::Inside}), likePattern(accountName, Match::Inside));
}
