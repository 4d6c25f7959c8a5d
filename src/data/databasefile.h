#pragma once

#include <QSqlDatabase>
#include <QString>

// A connection of its own to one database file, apart from the program's one,
// removed again when it goes out of scope. `options` are the driver's connect
// options ("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=500").
class FileConnection
{
public:
    FileConnection(const QString& path, const QString& options);
    ~FileConnection();
    FileConnection(const FileConnection&) = delete;
    FileConnection& operator=(const FileConnection&) = delete;

    bool isOpen() const { return m_db.isOpen(); }
    QSqlDatabase db() const { return m_db; }
    QString error() const;

private:
    QString m_name;
    QSqlDatabase m_db;
};

// Whole database files looked at from outside the program's connection: a
// consistent copy for a backup, and the checks a file must pass before it is
// trusted as a year or common file.
namespace dbfile {

enum class Kind { Year, Common };

// Copies the last committed state of `source` into `target`, a file that must
// not exist yet, under a read lock. A writer of another connection that holds
// the file is waited for `busyMs` at most; the copy is created owner-only.
bool snapshot(const QString& source, const QString& target, int busyMs, QString* error);

// What a file says about itself: the pair id and (a year file) the fiscal
// year it records, each empty in a file made before it was recorded.
struct Marks
{
    enum class Fault {
        None,
        Empty,    // 0 bytes: a copy that failed or a disk that filled
        Damaged,  // not a database of this kind, or failing its integrity check
        Newer,    // made by a newer program than this one
    };
    Fault fault = Fault::None;
    QString pairId;
    QString fiscalYear;
};

// Looks at `path` as a file of `kind`: an SQLite file holding that kind's
// tables, with a schema version from 1 up to the program's own, passing
// "PRAGMA integrity_check". The cause of a fault goes to `error`, for the log.
Marks inspect(const QString& path, Kind kind, QString* error);

// True when inspect() finds no fault; `pairId` receives the file's pair id.
bool check(const QString& path, Kind kind, QString* pairId, QString* error);

// The pair id of the shop whose live files these are, or empty when the
// common file cannot be read or the shop holds nothing yet (no account
// customer, item, money movement or job of the year): a new installation may
// take any shop's backup, a working shop only its own.
QString shopOf(const QString& commonPath, const QString& yearPath);

// True when a year file and a common file were used together: their pair ids
// agree, or the year file is older than pair ids.
bool belongTogether(const QString& yearPairId, const QString& commonPairId);

} // namespace dbfile
