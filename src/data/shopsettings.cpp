/*
 * Loads and saves the one row of TableSettings, where the shop's details, the label options and
 * the digit choice sit side by side. Each saver hands only its own columns to writeSettingsRow, so
 * an update leaves the other groups as they were. The loaders take the first row by
 * sqldialect::rowKey, the same row the update finds with min(), and fall back to nullopt or
 * defaults without one.
 */
#include "data/shopsettings.h"

#include "data/sql.h"
#include "data/sqldialect.h"

#include <QStringList>

namespace {

// Counters on one server saving at once: the check for the one row and the
// insert of it must not interleave, or the shop gets two settings rows.
constexpr qint64 kSaveSettingsLock = 0x4e5353;

// Each key serves as both column name and bind name. The texts are trimmed here because
// writeSettingsRow stores values as it gets them.
QVariantMap parameters(const ShopSettings& s)
{
    return {{"company", s.company.trimmed()}, {"phonemodem", s.phonemodem.trimmed()},
            {"port", s.port.trimmed()},       {"speed", s.speed.trimmed()},
            {"card", s.card.trimmed()},       {"cardname", s.cardname.trimmed()},
            {"msg", s.msg.trimmed()},         {"address", s.address.trimmed()}};
}

} // namespace

std::optional<ShopSettings> loadShopSettings(const QSqlDatabase& db)
{
    QSqlQuery row = runSql(
        db, QStringLiteral("select * from TableSettings order by %1 limit 1").arg(sqldialect::rowKey(db)));
    if (!row.next())
        return std::nullopt;
    // The return below fills ShopSettings by position: with every field a QString, a swapped pair
    // would still compile.
    const auto text = [&row](const char* column) { return columnText(row, QLatin1String(column)); };
    return ShopSettings{text("company"), text("phonemodem"), text("port"), text("speed"),
                        text("card"),    text("cardname"),   text("msg"),  text("address")};
}

void saveShopSettings(const QSqlDatabase& db, const ShopSettings& settings)
{
    writeSettingsRow(db, parameters(settings));
}

// The keys become part of the SQL text and must be column names fixed in code; only the values are
// bound. An empty map would give an invalid statement.
void writeSettingsRow(const QSqlDatabase& db, const QVariantMap& columns)
{
    Transaction transaction(db);
    // Taken before the count; if the caller already has a transaction open, the lock lasts until
    // that outer one ends.
    sqldialect::lockUntilCommit(db, kSaveSettingsLock);
    const bool hasRow = scalar(db, QStringLiteral("select count(*) from TableSettings")).toLongLong() > 0;
    QStringList names, assignments, values;
    for (auto it = columns.cbegin(); it != columns.cend(); ++it) {
        names << it.key();
        values << QLatin1Char(':') + it.key();
        // The key label_size gives "label_size=:label_size".
        assignments << it.key() + QStringLiteral("=:") + it.key();
    }
    if (hasRow) {
        runSql(db,
               QStringLiteral("update TableSettings set %1 where %2=(select min(%2) from TableSettings)")
                   .arg(assignments.join(QStringLiteral(", ")), sqldialect::rowKey(db)),
               columns);
    } else {
        runSql(db,
               QStringLiteral("insert into TableSettings(%1) values (%2)")
                   .arg(names.join(QStringLiteral(", ")), values.join(QStringLiteral(", "))),
               columns);
    }
    transaction.commit();
}

LabelSettings loadLabelSettings(const QSqlDatabase& db)
{
    QSqlQuery row = runSql(db, QStringLiteral("select label_size, label_printer, label_after_intake from"
                                              " TableSettings order by %1 limit 1")
                                   .arg(sqldialect::rowKey(db)));
    if (!row.next())
        return LabelSettings();
    return LabelSettings{row.value(0).toString().trimmed(), row.value(1).toString().trimmed(),
                         row.value(2).toInt() == 1};
}

void saveLabelSettings(const QSqlDatabase& db, const LabelSettings& labels)
{
    writeSettingsRow(db, {{"label_size", labels.size.trimmed()},
                          {"label_printer", labels.printer.trimmed()},
                          {"label_after_intake", labels.afterIntake ? 1 : 0}});
}

DigitSystem loadDigitSystem(const QSqlDatabase& db)
{
    QSqlQuery row = runSql(db, QStringLiteral("select persian_digits from TableSettings order by %1 limit 1")
                                   .arg(sqldialect::rowKey(db)));
    // next() is tested first, as a value can be read only from a current row; null reads as 0, so
    // Latin.
    return row.next() && row.value(0).toInt() == 1 ? DigitSystem::Persian : DigitSystem::Latin;
}

void saveDigitSystem(const QSqlDatabase& db, DigitSystem digits)
{
    writeSettingsRow(db, {{"persian_digits", digits == DigitSystem::Persian ? 1 : 0}});
}
