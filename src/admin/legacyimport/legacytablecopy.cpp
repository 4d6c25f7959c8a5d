/*
 * Copies one table from a Jet file into the SQLite table of the same name and gathers figures on
 * both sides for comparison. copyLegacyTable goes row by row: it matches the columns at the first
 * row, shows each row to the caller's look function, adds it to the figures, then converts and
 * inserts it. writtenFigures asks the database for the same figures under the same keys, so the
 * two maps can be compared directly. Indexes are dropped before the rows go in and rebuilt after
 * them, and the identity counter is set last.
 */
#include "admin/legacyimport/legacytablecopy.h"

#include "data/legacy/jetfile.h"
#include "data/sql.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {

constexpr qint64 kProgressEvery = 2000;

// Both sides build their keys here, so a null kind is NULL in the read and the written figures
// alike and stays apart from kind 0.
QString typepriceKey(const QVariant& kind)
{
    return kind.isNull() || !kind.isValid() ? QStringLiteral("NULL") : QString::number(kind.toLongLong());
}

// A money column whose sum must agree, and the figure's name.
struct SummedColumn
{
    QString column;
    QString key;
};

SummedColumn summed(const QString& column)
{
    return {column, QStringLiteral("sum(%1)").arg(column)};
}

// The money columns whose sums must agree, per table; made once, as they are asked for every row.
const QList<SummedColumn>& summedColumns(const QString& table)
{
    static const QList<SummedColumn> jobs{summed(QStringLiteral("price")), summed(QStringLiteral("hazineh")),
                                          summed(QStringLiteral("mandeh"))};
    static const QList<SummedColumn> accounts{summed(QStringLiteral("amount"))};
    static const QList<SummedColumn> none;
    if (table == QLatin1String("TableTamirat"))
        return jobs;
    return table == QLatin1String("TableTamirkar") ? accounts : none;
}

struct TargetColumn
{
    QString name;
    bool integer = false;
    QString mark; // its placeholder in the insert
};

QHash<QString, TargetColumn> targetColumns(const QSqlDatabase& db, const QString& table)
{
    QHash<QString, TargetColumn> columns;
    QSqlQuery query = runSql(db, QStringLiteral("PRAGMA table_info(%1)").arg(table));
    while (query.next())
        columns.insert(query.value(1).toString().toLower(),
                       {query.value(1).toString(),
                        query.value(2).toString().compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0,
                        QString()});
    return columns;
}

// A value as the target column keeps it; `finding` is set when a text had to be read as a number.
QVariant targetValue(const QVariant& value, bool integer, QString* finding)
{
    if (!value.isValid() || value.isNull())
        return QVariant();
    if (!integer)
        return value.typeId() == QMetaType::QString ? value : QVariant(value.toString());
    if (value.typeId() != QMetaType::QString)
        return value.toLongLong();
    // For an integer column "12" gives 12 without a finding, " 12" gives 12 with one, and "12a" or
    // an empty text gives null with one.
    const QString text = value.toString();
    bool ok = false;
    const qint64 number = text.trimmed().toLongLong(&ok);
    if (ok && text == text.trimmed())
        return number;
    *finding = ok ? QStringLiteral("«%1» به عدد %2 خوانده شد.").arg(text).arg(number)
                  : QStringLiteral("«%1» عدد نیست و خالی ماند.").arg(text);
    return ok ? QVariant(number) : QVariant();
}

// A table's indexes are set aside while its rows go in and made again from
// their own statements afterwards: building each once from the finished table
// is several times faster than keeping seven of them in order through a
// hundred thousand inserts.
QStringList setIndexesAside(const QSqlDatabase& db, const QString& table)
{
    QStringList statements;
    // Indexes that SQLite made itself for a UNIQUE or PRIMARY KEY constraint have no sql text.
    // They cannot be dropped, so the query leaves them out.
    QSqlQuery indexes = runSql(db,
                               QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'index' AND "
                                              "tbl_name = :t AND sql IS NOT NULL"),
                               {{QStringLiteral("t"), table}});
    // The names are collected first and dropped after the loop, since SQLite can refuse to drop an
    // index while a query is still being read.
    QStringList names;
    while (indexes.next()) {
        names << indexes.value(0).toString();
        statements << indexes.value(1).toString();
    }
    for (const QString& name : std::as_const(names))
        runSql(db, QStringLiteral("DROP INDEX %1").arg(name));
    return statements;
}

void moveIdentityOn(const QSqlDatabase& db, const QString& table, qint64 lastGiven)
{
    // If the file gave ids up to 120 but its highest remaining row is 117, the counter is set to
    // 120 and the next new row gets 121, so a deleted row's id is not given again.
    const qint64 last = std::max(
        lastGiven, scalar(db, QStringLiteral("SELECT coalesce(max(id), 0) FROM %1").arg(table)).toLongLong());
    // sqlite_sequence has no unique key on name, so the old entry is deleted first; an insert
    // alone could leave two for one table.
    runSql(db, QStringLiteral("DELETE FROM sqlite_sequence WHERE name = :t"), {{QStringLiteral("t"), table}});
    if (last > 0)
        runSql(db, QStringLiteral("INSERT INTO sqlite_sequence (name, seq) VALUES (:t, :n)"),
               {{QStringLiteral("t"), table}, {QStringLiteral("n"), last}});
}

} // namespace

// A null amount counts as 0 here, just as sum() skips it in writtenFigures. A TablePrice row with
// no typeprice and a price of 300 adds 1 to "rows", 1 to "typeprice=NULL rows" and 300 to
// "typeprice=NULL sum(price)". A table without rows leaves the map empty.
void addToFigures(const QString& table, const LegacyRow& row, LegacyFigures* figures)
{
    static const QString rows = QStringLiteral("rows");
    (*figures)[rows] += 1;
    for (const SummedColumn& sum : summedColumns(table))
        (*figures)[sum.key] += row.value(sum.column).toLongLong();
    if (table == QLatin1String("TablePrice")) {
        const QString kind = typepriceKey(row.value(QStringLiteral("typeprice")));
        (*figures)[QStringLiteral("typeprice=%1 rows").arg(kind)] += 1;
        (*figures)[QStringLiteral("typeprice=%1 sum(price)").arg(kind)] +=
            row.value(QStringLiteral("price")).toLongLong();
    }
}

LegacyFigures writtenFigures(const QSqlDatabase& db, const QString& table)
{
    LegacyFigures figures;
    QStringList sums{QStringLiteral("count(*)")};
    const QList<SummedColumn>& columns = summedColumns(table);
    for (const SummedColumn& sum : columns)
        sums << QStringLiteral("coalesce(sum(%1), 0)").arg(sum.column);
    QSqlQuery total =
        runSql(db, QStringLiteral("SELECT %1 FROM %2").arg(sums.join(QStringLiteral(", ")), table));
    total.next();
    // addToFigures makes no keys for an empty table, so none are inserted here either; a "rows"
    // entry of 0 would make two empty tables look different.
    if (total.value(0).toLongLong() > 0)
        figures.insert(QStringLiteral("rows"), total.value(0).toLongLong());
    for (int i = 0; i < columns.size(); ++i)
        if (figures.contains(QStringLiteral("rows")))
            figures.insert(columns.at(i).key, total.value(i + 1).toLongLong());
    if (table == QLatin1String("TablePrice")) {
        QSqlQuery kinds =
            runSql(db, QStringLiteral("SELECT typeprice, count(*), coalesce(sum(price), 0) FROM "
                                      "TablePrice GROUP BY typeprice"));
        while (kinds.next()) {
            const QString kind = typepriceKey(kinds.value(0));
            figures.insert(QStringLiteral("typeprice=%1 rows").arg(kind), kinds.value(1).toLongLong());
            figures.insert(QStringLiteral("typeprice=%1 sum(price)").arg(kind), kinds.value(2).toLongLong());
        }
    }
    return figures;
}

LegacyFigures copyLegacyTable(const legacy::JetFile& jet, const QSqlDatabase& db, const LegacyTableCopy& copy,
                              LegacyFindings* findings)
{
    LegacyFigures read;
    if (!jet.hasTable(copy.table)) {
        findings->add(copy.file, copy.table, 0, QStringLiteral("این جدول در پرونده نیست؛ خالی ماند."));
        return read;
    }
    QString error;
    quint32 total = 0;
    quint32 lastGiven = 0;
    if (!jet.tableCounters(copy.table, &total, &lastGiven, &error))
        throw LegacyRefusal{error};
    const QHash<QString, TargetColumn> target = targetColumns(db, copy.table);
    QStringList jetColumns;
    QHash<QString, int> index;
    QList<TargetColumn> written; // per Jet column; an empty name is not written
    QSqlQuery insert(db);
    const QStringList indexes = copy.write ? setIndexesAside(db, copy.table) : QStringList();
    qint64 done = 0;
    // Runs at the first row, because readRows is what fills in the column names. Entry i of
    // written belongs to value i, so a column without a target still takes an empty entry. With
    // Jet columns a, b, c and no b in the target, the statement becomes INSERT INTO t (a, c)
    // VALUES (:c0, :c2).
    const auto prepare = [&] {
        QStringList names, marks;
        for (int i = 0; i < jetColumns.size(); ++i) {
            const QString key = jetColumns.at(i).toLower();
            index.insert(key, i);
            written.append(target.value(key));
            if (!target.contains(key)) {
                findings->add(
                    copy.file, copy.table, 0,
                    QStringLiteral("ستون %1 در این برنامه جایی ندارد و آورده نشد.").arg(jetColumns.at(i)));
                continue;
            }
            // Named, not numbered: Qt makes a name anew for every value bound by its number.
            written.last().mark = QStringLiteral(":c%1").arg(i);
            names << target.value(key).name;
            marks << written.last().mark;
        }
        const QString sql =
            QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(copy.table, names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
        if (copy.write && !insert.prepare(sql))
            throw DbError(insert.lastError().text() + QStringLiteral(" [") + sql + QLatin1Char(']'));
    };
    const bool whole = jet.readRows(
        copy.table, &jetColumns,
        [&](const QVariantList& values) {
            // The first call fills index, which then marks the statement as ready; a table without
            // rows never prepares one.
            if (index.isEmpty())
                prepare();
            const LegacyRow row(index, values);
            copy.look(row);
            addToFigures(copy.table, row, &read);
            if (copy.write) {
                for (int i = 0; i < values.size(); ++i) {
                    if (written.at(i).name.isEmpty())
                        continue;
                    // Each kept column is bound again for every row, nulls included, so no value
                    // of the previous row remains.
                    QString finding;
                    insert.bindValue(written.at(i).mark,
                                     targetValue(values.at(i), written.at(i).integer, &finding));
                    if (!finding.isEmpty())
                        findings->add(copy.file, copy.table, row.id(),
                                      jetColumns.at(i) + QStringLiteral(": ") + finding);
                }
                if (!insert.exec())
                    throw DbError(QStringLiteral("%1, row %2: %3")
                                      .arg(copy.table)
                                      .arg(row.id())
                                      .arg(insert.lastError().text()));
            }
            if (++done % kProgressEvery == 0)
                copy.progress(done, total);
            return true;
        },
        &error);
    if (!whole)
        throw LegacyRefusal{error};
    for (const QString& index : indexes)
        runSql(db, index);
    // Reports the remainder: with 4500 rows the loop itself told only of 2000 and 4000.
    copy.progress(done, total);
    if (copy.write && target.contains(QStringLiteral("id")))
        moveIdentityOn(db, copy.table, lastGiven);
    return read;
}
