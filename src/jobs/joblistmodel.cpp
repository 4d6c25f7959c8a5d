#include "jobs/joblistmodel.h"

#include "data/sql.h"

#include <QSqlError>

const int kJobGridWidths[kJobGridColumns] = {90, 100, 100, 130, 100, 170, 170, 170, 115, 115, 100};

namespace {
const char* const kTitles[kJobGridColumns] = {
    "کد",        "تاريخ دريافت", "تاریخ تعمیر", "تاریخ عدم تعمیر", "تاريخ تحويل", "نام مشتری ثابت",
    "نام مشتري", "نام دستگاه",   "مبلغ تعمير",  "مبلغ باقیمانده",  "وضعیت",
};
} // namespace

JobListModel::JobListModel(QObject* parent) : QSqlQueryModel(parent)
{}

void JobListModel::load(const QSqlDatabase& db, const JobListQuery& query)
{
    QSqlQuery rows = runSql(db, query.sql, query.params);
    setQuery(std::move(rows));
    if (lastError().isValid())
        throw DbError(lastError().text());
}

bool JobListModel::reach(int row)
{
    while (row >= rowCount() && canFetchMore())
        fetchMore();
    return row >= 0 && row < rowCount();
}

QVariant JobListModel::data(const QModelIndex& index, int role) const
{
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    return QSqlQueryModel::data(index, role);
}

QVariant JobListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical)
        return role == Qt::DisplayRole ? QVariant(QString())
                                       : QSqlQueryModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole && section < kJobGridColumns)
        return QString::fromUtf8(kTitles[section]);
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    return QSqlQueryModel::headerData(section, orientation, role);
}
