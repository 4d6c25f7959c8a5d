/*
 * Supplies the SQL for listing and searching the items of one group and carries out the writes to
 * the anbar table. add() and edit() differ only in their statement, their key parameter and the
 * name they may keep; both go through store(), which has read() check the typed fields, tests the
 * name and then writes. Results come back as an Outcome, which messageFor() turns into the user's
 * text.
 */
#include "warehouse/stockitemsservice.h"

#include "core/digits.h"
#include "core/money.h"
#include "core/sentences.h"
#include "data/searchsql.h"
#include "data/sql.h"

#include <QRegularExpression>

QString StockItemsService::groupSql()
{
    return QStringLiteral("select * from anbar where group_id=:p1 order by id");
}

QVariantMap StockItemsService::groupParams(const QString& groupId)
{
    return {{QStringLiteral("p1"), groupId.trimmed()}};
}

QString StockItemsService::matchingSql()
{
    return QStringLiteral("select * from anbar where group_id=:p1 and %1 like :p2 escape '\\' order by id")
        .arg(keyed(QStringLiteral("name")));
}

QVariantMap StockItemsService::matchingParams(const QString& groupId, const QString& typed)
{
    return {{QStringLiteral("p1"), groupId.trimmed()}, {QStringLiteral("p2"), containsPattern(typed)}};
}

bool StockItemsService::nameTaken(const QString& groupId, const QString& name) const
{
    return scalar(m_db, QStringLiteral("select id from anbar where name=:p1 and group_id=:p2"),
                  {{QStringLiteral("p1"), name.trimmed()}, {QStringLiteral("p2"), groupId.trimmed()}})
        .isValid();
}

// Outcome::Saved means here only that the fields are usable; nothing has been written yet. `row`
// is filled step by step, so after any other outcome it must not be used.
StockItemsService::Outcome StockItemsService::read(const StockItemFields& fields, Row* row)
{
    row->name = fields.name.trimmed();
    if (row->name.isEmpty())
        return Outcome::EmptyName;
    // The digit fields also let "%" and "'" through, and a pasted text passes
    // no filter at all: such a count or price is refused, never stored.
    const QString count = latinDigits(fields.count.trimmed());
    static const QRegularExpression digitsOnly(QStringLiteral("^[0-9]+$"));
    // An empty count skips the test and becomes 0 in toLongLong() below. Signs and separators are
    // refused: "12" passes, "-5" and "1.5" do not.
    if (!count.isEmpty() && !digitsOnly.match(count).hasMatch())
        return Outcome::WrongNumber;
    const auto price = money::parse(latinDigits(fields.price));
    // This asks whether parse() gave a value, not how much it is: a price of 0 is valid.
    if (!price)
        return Outcome::WrongNumber;
    row->count = count.toLongLong();
    row->price = *price;
    return Outcome::Saved;
}

StockItemsService::Outcome StockItemsService::add(const QString& groupId, const StockItemFields& fields) const
{
    // The kept name is empty, and read() refuses an empty name, so the two can never match and the
    // duplicate check runs for each new item.
    return store(groupId, fields, QString(),
                 QStringLiteral("insert into anbar (group_id, name, tedad, price, st_price)"
                                " values (:group_id, :name, :tedad, :price, :st_price)"),
                 {{QStringLiteral("group_id"), groupId.trimmed()}});
}

StockItemsService::Outcome StockItemsService::edit(const QString& id, const QString& groupId,
                                                   const QString& editedName,
                                                   const StockItemFields& fields) const
{
    // The group id serves only the duplicate check; the statement does not write group_id.
    return store(groupId, fields, editedName.trimmed(),
                 QStringLiteral("update anbar set name=:name, tedad=:tedad, price=:price, st_price=:st_price"
                                " where id=:id"),
                 {{QStringLiteral("id"), id.trimmed()}});
}

StockItemsService::Outcome StockItemsService::store(const QString& groupId, const StockItemFields& fields,
                                                    const QString& keptName, const QString& sql,
                                                    QVariantMap params) const
{
    Row row;
    if (const Outcome problem = read(fields, &row); problem != Outcome::Saved)
        return problem;
    // Without the first test an item edited under its own name would find itself and be refused.
    if (row.name != keptName && nameTaken(groupId, row.name))
        return Outcome::DuplicateName;
    params.insert(QStringLiteral("name"), row.name);
    params.insert(QStringLiteral("tedad"), row.count);
    params.insert(QStringLiteral("price"), row.price);
    // Both price columns come from the same number, so the amount and its text agree after each
    // write here.
    params.insert(QStringLiteral("st_price"), money::text(row.price));
    runSql(m_db, sql, params);
    return Outcome::Saved;
}

StockItemsService::Outcome StockItemsService::remove(const QString& id) const
{
    const QVariantMap params{{QStringLiteral("P1"), id.trimmed()}};
    // Any count but 0 blocks the deletion, a negative one too: -2 keeps the item just as 3 does. A
    // null count reads as 0 and lets it go.
    if (scalar(m_db, QStringLiteral("select tedad from anbar where id=:P1"), params).toLongLong() != 0)
        return Outcome::HasStock;
    runSql(m_db, QStringLiteral("delete from anbar where id=:P1"), params);
    return Outcome::Deleted;
}

QString messageFor(StockItemsService::Outcome outcome)
{
    switch (outcome) {
    case StockItemsService::Outcome::EmptyName:
    case StockItemsService::Outcome::WrongNumber:
        return sentences::kWrongInput;
    case StockItemsService::Outcome::DuplicateName:
        return sentences::kNameTaken;
    case StockItemsService::Outcome::HasStock:
        return QStringLiteral("این اطلاعات دارای موجودی می باشد و شما قادر به حذف آن نمی باشید");
    case StockItemsService::Outcome::Saved:
    case StockItemsService::Outcome::Deleted:
        break;
    }
    return QString();
}
