#include "jobs/jobsearchindex.h"

#include "core/searchtext.h"
#include "data/database.h"
#include "data/jobchangefeed.h"
#include "data/orderedreading.h"
#include "data/sql.h"

#include <QElapsedTimer>
#include <QSet>
#include <algorithm>
#include <limits>

namespace {

// What is read of each job; `code` twice: as stored, which gives the list's
// order, and as the text a LIKE on it compares.
const QString kIndexedJobs =
    QStringLiteral("select id, code, cast(code as text) as code_text, customer, tamirkar_name, "
                   "phone, status, devicename from TableTamirat");
constexpr int kFirstSearched = 2;

// More changed jobs than this are cheaper to read afresh with the whole year.
constexpr int kMostChangesApplied = 500;
// Jobs per block as read; a block that grows to twice this is split.
constexpr int kBlockJobs = 1024;

// The order of the database's "order by code desc" runs the other way:
// absent values first, then numbers, then texts (byte order of UTF-8).
int typeRank(const QVariant& value)
{
    if (value.isNull())
        return 0;
    const int type = value.metaType().id();
    if (type == QMetaType::QString)
        return 2;
    return type == QMetaType::QByteArray ? 3 : 1;
}

bool sortsBefore(const QVariant& a, const QVariant& b)
{
    const int rankA = typeRank(a), rankB = typeRank(b);
    if (rankA != rankB)
        return rankA < rankB;
    if (rankA == 1)
        return a.toDouble() < b.toDouble();
    if (rankA == 0)
        return false;
    return a.toString().toUtf8() < b.toString().toUtf8();
}

struct Criterion
{
    int column;
    SearchColumn::Match match;
};

} // namespace

JobSearchIndex::JobSearchIndex(const Database& db) : m_db(db), m_changes(std::make_unique<JobChangeFeed>(db))
{}

JobSearchIndex::~JobSearchIndex() = default;

void JobSearchIndex::setOnNotice(std::function<void()> onNotice)
{
    m_changes->setOnHeard(std::move(onNotice));
}

void JobSearchIndex::Block::insert(int row, const QSqlQuery& query)
{
    ids.insert(row, query.value(0).toLongLong());
    codes.insert(row, query.value(1));
    for (int column = 0; column < ColumnCount; ++column)
        columns[column].insert(row, query.value(kFirstSearched + column));
}

void JobSearchIndex::Block::remove(int row)
{
    ids.remove(row);
    codes.remove(row);
    for (SearchColumn& column : columns)
        column.remove(row);
}

JobSearchIndex::Block JobSearchIndex::Block::split(int row)
{
    Block tail;
    tail.ids = ids.mid(row);
    tail.codes = codes.mid(row);
    ids.resize(row);
    codes.resize(row);
    for (int column = 0; column < ColumnCount; ++column)
        tail.columns[column] = columns[column].split(row);
    return tail;
}

void JobSearchIndex::start()
{
    m_changes->start();
    m_changes->forget(m_changes->changed());
    m_complete = false;
    m_blocks.clear();
    m_size = 0;
    // A reading that fails to start leaves none behind to go on with.
    m_reading.reset();
    m_reading = std::make_unique<OrderedReading>(m_db.handle(), kIndexedJobs, QStringLiteral("code"));
}

bool JobSearchIndex::readFor(int budgetMs)
{
    if (m_complete)
        return true;
    if (!m_reading)
        start();
    QElapsedTimer elapsed;
    elapsed.start();
    try {
        while (m_reading->next()) {
            appendJob(m_reading->row());
            if (m_size % 256 == 0 && elapsed.elapsed() >= budgetMs)
                return false;
        }
    } catch (const DbError&) {
        // A rollback on this connection may end the reading half way; the
        // next look starts it again.
        m_reading.reset();
        throw;
    }
    m_reading.reset();
    m_complete = true;
    return true;
}

void JobSearchIndex::refresh()
{
    // A connection opened again has lost every change since: read the year afresh.
    if (m_complete && m_changes->lost())
        m_complete = false;
    if (!m_complete && !m_reading)
        start();
    readFor(std::numeric_limits<int>::max());
    applyChanges();
}

// While reading, in list order.
void JobSearchIndex::appendJob(const QSqlQuery& query)
{
    if (m_blocks.empty() || m_blocks.back().size() >= kBlockJobs)
        m_blocks.emplace_back();
    m_blocks.back().insert(m_blocks.back().size(), query);
    ++m_size;
}

// A changed job goes after every job whose code sorts with or before it in
// the descending list.
void JobSearchIndex::insertJob(const QSqlQuery& query)
{
    if (m_blocks.empty())
        m_blocks.emplace_back();
    const QVariant code = query.value(1);
    const auto listedBefore = [&](const QVariant& listed) { return !sortsBefore(listed, code); };
    // The first block whose last job sorts after the new one, else the last block.
    auto block = std::partition_point(m_blocks.begin(), m_blocks.end() - 1,
                                      [&](const Block& b) { return listedBefore(b.codes.back()); });
    const int row = int(std::partition_point(block->codes.begin(), block->codes.end(), listedBefore) -
                        block->codes.begin());
    block->insert(row, query);
    ++m_size;
    if (block->size() >= 2 * kBlockJobs)
        m_blocks.insert(block + 1, block->split(kBlockJobs));
}

void JobSearchIndex::removeJobs(const QVector<qint64>& ids)
{
    const QSet<qint64> gone(ids.begin(), ids.end());
    for (Block& block : m_blocks) {
        for (int row = block.size() - 1; row >= 0; --row) {
            if (gone.contains(block.ids[row])) {
                block.remove(row);
                --m_size;
            }
        }
    }
    m_blocks.erase(
        std::remove_if(m_blocks.begin(), m_blocks.end(), [](const Block& b) { return b.size() == 0; }),
        m_blocks.end());
}

void JobSearchIndex::applyChanges()
{
    const QSqlDatabase db = m_db.handle();
    const QVector<qint64> changed = m_changes->changed();
    if (changed.isEmpty())
        return;
    if (changed.size() > kMostChangesApplied) {
        start();
        readFor(std::numeric_limits<int>::max());
        return;
    }
    removeJobs(changed);
    // Ids the database gave, not typed text.
    QStringList ids;
    for (const qint64 id : changed)
        ids << QString::number(id);
    QSqlQuery current =
        runSql(db, kIndexedJobs + QStringLiteral(" where id in (%1)").arg(ids.join(QLatin1Char(','))));
    while (current.next())
        insertJob(current);
    // Only now: should reading fail above, the next look applies them again.
    m_changes->forget(changed);
}

QVector<qint64> JobSearchIndex::ids(int first) const
{
    QVector<qint64> listed;
    listed.reserve(std::max(0, m_size - first));
    int skipped = 0;
    for (const Block& block : m_blocks) {
        if (skipped + block.size() > first)
            listed += block.ids.mid(std::max(0, first - skipped));
        skipped += block.size();
    }
    return listed;
}

QVector<qint64> JobSearchIndex::find(const QString& text, JobSearch kind) const
{
    using M = SearchColumn::Match;
    static const QVector<Criterion> reload = {{Code, M::Prefix},
                                              {Customer, M::Prefix},
                                              {AccountName, M::Prefix},
                                              {Phone, M::Prefix},
                                              {Status, M::Prefix}};
    static const QVector<Criterion> live = {{Code, M::Prefix},        {Customer, M::Inside},
                                            {AccountName, M::Inside}, {Phone, M::Inside},
                                            {Status, M::Inside},      {Device, M::Inside}};
    static const QVector<Criterion> account = {{AccountName, M::Inside}};
    const QVector<Criterion>& tried = kind == JobSearch::Reload ? reload
                                      : kind == JobSearch::Live ? live
                                                                : account;
    const QString sought = searchtext::typedKey(text);
    for (const Criterion& criterion : tried) {
        QVector<qint64> found;
        for (const Block& block : m_blocks) {
            for (const int row : block.columns[criterion.column].matchingRows(sought, criterion.match))
                found.append(block.ids[row]);
        }
        if (!found.isEmpty())
            return found;
    }
    return {};
}
