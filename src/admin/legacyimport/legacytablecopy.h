#pragma once

#include "admin/legacyimport/legacyfindings.h"

#include <QMap>
#include <QSqlDatabase>
#include <functional>

namespace legacy {
class JetFile;
}

// The figures a table must show the same in the earlier version's file and
// after the import: its rows and its money sums ("rows", "sum(price)",
// "typeprice=NULL rows" …), summed in 64 bits.
using LegacyFigures = QMap<QString, qint64>;

// Adds one row's share to the figures of `table`.
void addToFigures(const QString& table, const LegacyRow& row, LegacyFigures* figures);
// The same figures as the written table holds them. Throws DbError.
LegacyFigures writtenFigures(const QSqlDatabase& db, const QString& table);

struct LegacyTableCopy
{
    QString file;  // the .mdb's name, for the report
    QString table; // in both the file and the target
    bool write = true;
    // Sees each row as read, before it is written; findings come from here.
    std::function<void(const LegacyRow&)> look = [](const LegacyRow&) {};
    std::function<void(qint64 done, qint64 total)> progress = [](qint64, qint64) {};
};

// Reads every live row of the table and, unless it is a scratch table, writes
// it to the table of the same name on `db` with the same ids, columns matched
// without regard to letter case. A text where the program keeps an integer is
// read as its number (" 12" as 12); one that names none stays empty. Both are
// findings. Afterwards the table's identity goes on after the highest id the
// file ever gave. Returns the figures read; throws DbError, or LegacyRefusal
// when the file cannot be read.
LegacyFigures copyLegacyTable(const legacy::JetFile& jet, const QSqlDatabase& db, const LegacyTableCopy& copy,
                              LegacyFindings* findings);

struct LegacyRefusal
{
    QString message;
};
