/*
 * Serves the register's grid from a list of job ids, reading the rows themselves only when a cell
 * is asked for. data() goes through record() to page(), which answers from the cache or queries a
 * block of neighbouring ids. Pages are keyed by their number in the list, not by job, so a change
 * to the list has to drop the pages it affects. The column order of kJobListColumns ties together
 * the query, the cells and the titles.
 */
#include "jobs/joblistmodel.h"

#include "data/database.h"
#include "data/sql.h"

#include <QHash>
#include <QSqlField>
#include <QStringList>

const int kJobGridWidths[kJobGridColumns] = {90, 100, 100, 130, 100, 170, 170, 170, 115, 115, 100};

namespace {
// In the order of the first eleven names in kJobListColumns, as are the widths above; a column
// moved in one place has to move in all three.
const char* const kTitles[kJobGridColumns] = {
    "کد",        "تاریخ دریافت", "تاریخ تعمیر", "تاریخ عدم تعمیر", "تاریخ تحویل", "نام مشتری ثابت",
    "نام مشتری", "نام دستگاه",   "مبلغ تعمیر",  "مبلغ باقیمانده",  "وضعیت",
};

// Rows per query. Row 130 is on page 130 / 64 = 2 at place 130 % 64 = 2. With 32 pages kept, at
// most 2048 rows are held, and the least recently used page goes first.
constexpr int kPageRows = 64;
// Pages kept read: enough for scrolling back and forth over a few screens.
constexpr int kPagesKept = 32;

const QStringList& columnNames()
{
    static const QStringList names = [] {
        QStringList list = kJobListColumns.split(QLatin1Char(','));
        for (QString& name : list)
            name = name.trimmed();
        return list;
    }();
    return names;
}

// Has every column by name but no values, so a row that could not be read still answers lookups by
// position and by name.
QSqlRecord emptyRecord()
{
    QSqlRecord record;
    for (const QString& name : columnNames())
        record.append(QSqlField(name));
    return record;
}
} // namespace

JobListModel::JobListModel(const Database& db, QObject* parent)
    : QAbstractTableModel(parent), m_db(db), m_pages(kPagesKept)
{}

// Clearing the pages also makes jobs that stay in the list be read again, with whatever was saved
// since.
void JobListModel::show(const QVector<qint64>& ids)
{
    beginResetModel();
    m_ids = ids;
    m_pages.clear();
    endResetModel();
}

void JobListModel::append(const QVector<qint64>& ids)
{
    if (ids.isEmpty())
        return;
    // The range is worked out before m_ids grows: 50 jobs added to 100 become rows 100 to 149.
    // Page 1 then held only rows 64 to 99, so it is dropped below.
    beginInsertRows({}, rowCount(), rowCount() + int(ids.size()) - 1);
    // The last page may have been read short.
    m_pages.remove(rowCount() / kPageRows);
    m_ids += ids;
    endInsertRows();
}

// The cache owns the page, and a later insert may delete it, so callers must not keep the pointer.
// A failed read gives nullptr and caches nothing.
const JobListModel::Page* JobListModel::page(int number) const
{
    if (const Page* kept = m_pages.object(number))
        return kept;
    const QVector<qint64> ids = m_ids.mid(number * kPageRows, kPageRows);
    // Ids the database gave, not typed text.
    QStringList idList;
    for (const qint64 id : ids)
        idList << QString::number(id);
    // The query returns its rows in no set order; the hash lets them be put back in list order.
    QHash<qint64, QSqlRecord> byId;
    try {
        QSqlQuery rows = runSql(m_db.handle(), QStringLiteral("select %1 from TableTamirat where id in (%2)")
                                                   .arg(kJobListColumns, idList.join(QLatin1Char(','))));
        while (rows.next())
            byId.insert(rows.value(QStringLiteral("id")).toLongLong(), rows.record());
    } catch (const DbError& error) {
        // The rows show empty; the next search reads them again.
        qWarning("job list rows not read: %s", error.what());
        return nullptr;
    }
    auto* read = new Page;
    read->reserve(ids.size());
    // A job deleted since the search gets an empty record, which keeps the rows after it in their
    // places.
    for (const qint64 id : ids)
        read->append(byId.value(id, emptyRecord()));
    m_pages.insert(number, read);
    return read;
}

QSqlRecord JobListModel::record(int row) const
{
    const Page* rows = reach(row) ? page(row / kPageRows) : nullptr;
    return rows ? rows->at(row % kPageRows) : emptyRecord();
}

int JobListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_ids.size());
}

// Counts all the columns read, not just the eleven with a title and a width.
int JobListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(columnNames().size());
}

QVariant JobListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    // The column number works as a position in the record because the query selects
    // kJobListColumns in that order.
    const QVariant value = record(index.row()).value(index.column());
    if (role == Qt::EditRole || value.isNull())
        return value;
    return shownDigits(value.toString(), m_digits);
}

void JobListModel::setDigits(DigitSystem digits)
{
    if (digits == m_digits)
        return;
    m_digits = digits;
    // Only the display role is announced, since the edit role returns the stored value whatever
    // the digits. An empty list has no corner cells to name.
    if (rowCount() > 0)
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::DisplayRole});
}

QVariant JobListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return QString();
    // Columns past the grid's own show their database name.
    if (section < kJobGridColumns)
        return QString::fromUtf8(kTitles[section]);
    return section < columnCount() ? QVariant(columnNames().at(section)) : QVariant();
}
