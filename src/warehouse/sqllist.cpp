/*
 * Holds a query result as a table model and keeps its current row in a selection model. load()
 * fills the model and selects the first row; the cursor methods translate between record numbers
 * from 1 and model rows from 0.
 */
#include "warehouse/sqllist.h"

#include "data/sql.h"

#include <QSqlError>
#include <QSqlRecord>

SqlList::SqlList(QObject* parent) : QSqlQueryModel(parent), m_cursor(this)
{}

void SqlList::load(const QSqlDatabase& db, const QString& sql, const QVariantMap& params)
{
    setQuery(runSql(db, sql, params));
    // setQuery() does not throw; its error has to be picked up here.
    if (lastError().isValid())
        throw DbError(lastError().text());
    // With a driver that reports no result size, rowCount() covers only the rows fetched so far,
    // and moveLast() would stop short.
    while (canFetchMore())
        fetchMore();
    moveTo(1);
}

int SqlList::recNo() const
{
    const QModelIndex current = m_cursor.currentIndex();
    return current.isValid() ? current.row() + 1 : 0;
}

bool SqlList::moveTo(int recNo)
{
    if (recNo < 1 || recNo > rowCount())
        return false;
    m_cursor.setCurrentIndex(index(recNo - 1, 0),
                             QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    return true;
}

QString SqlList::text(const QString& column) const
{
    const int row = recNo() - 1;
    if (row < 0)
        return QString();
    const QVariant value = record(row).value(column);
    return value.isNull() ? QString() : value.toString().trimmed();
}

QVariant SqlList::data(const QModelIndex& index, int role) const
{
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    const QVariant value = QSqlQueryModel::data(index, role);
    // record() reads with the edit role, which passes unchanged, so text() gets the stored digits.
    if (role != Qt::DisplayRole || value.isNull())
        return value;
    return shownDigits(value.toString(), m_digits);
}

QVariant SqlList::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
        const QString name = record().fieldName(section);
        if (m_titles.contains(name))
            return m_titles.value(name);
    }
    return QSqlQueryModel::headerData(section, orientation, role);
}
