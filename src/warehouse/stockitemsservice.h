#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QVariantMap>

// What the stock item dialog holds, as typed.
struct StockItemFields
{
    QString name;
    QString count; // empty means 0
    QString price; // money text; empty means 0
};

// The stock items of the warehouse (table `anbar`), always within one item
// group: the queries the item list shows and the writes of the item dialog.
// The purchase price `st_khprice` is only ever read here.
class StockItemsService
{
public:
    enum class Outcome { Saved, EmptyName, WrongNumber, DuplicateName, Deleted, HasStock };

    explicit StockItemsService(const QSqlDatabase& db) : m_db(db) {}

    // The items of group `groupId`, newest last.
    static QString groupSql();
    static QVariantMap groupParams(const QString& groupId);
    // Items of that group only whose name contains `typed` (trimmed) as it stands.
    static QString matchingSql();
    static QVariantMap matchingParams(const QString& groupId, const QString& typed);

    // Adds an item to group `groupId`; names are unique within a group.
    Outcome add(const QString& groupId, const StockItemFields& fields) const;
    // Rewrites item `id` of group `groupId`; keeping its own name (`editedName`)
    // is no duplicate. The item stays in its group.
    Outcome edit(const QString& id, const QString& groupId, const QString& editedName,
                 const StockItemFields& fields) const;
    // Deletes item `id` unless it has stock.
    Outcome remove(const QString& id) const;

    bool nameTaken(const QString& groupId, const QString& name) const;

private:
    struct Row
    {
        QString name;
        qint64 count = 0;
        qint64 price = 0;
    };
    // Reads and checks the typed fields, or says why they cannot be stored.
    static Outcome read(const StockItemFields& fields, Row* row);
    // Writes the checked fields through `sql` with `params` added; a name other
    // than `keptName` must be free within the group.
    Outcome store(const QString& groupId, const StockItemFields& fields, const QString& keptName,
                  const QString& sql, QVariantMap params) const;

    QSqlDatabase m_db;
};

// The Persian message of a refusal; empty for a success.
QString messageFor(StockItemsService::Outcome outcome);
