#include "data/shopsettings.h"

#include "data/sql.h"
#include "data/sqldialect.h"

namespace {

// Counters on one server saving at once: the check for the one row and the
// insert of it must not interleave, or the shop gets two settings rows.
constexpr qint64 kSaveSettingsLock = 0x4e5353;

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
    const auto text = [&row](const char* column) { return columnText(row, QLatin1String(column)); };
    return ShopSettings{text("company"), text("phonemodem"), text("port"), text("speed"),
                        text("card"),    text("cardname"),   text("msg"),  text("address")};
}

void saveShopSettings(const QSqlDatabase& db, const ShopSettings& settings)
{
    Transaction transaction(db);
    sqldialect::lockUntilCommit(db, kSaveSettingsLock);
    const bool hasRow = scalar(db, QStringLiteral("select count(*) from TableSettings")).toLongLong() > 0;
    if (hasRow) {
        runSql(db,
               QStringLiteral("update TableSettings set company=:company, phonemodem=:phonemodem, port=:port,"
                              " speed=:speed, card=:card, cardname=:cardname, msg=:msg, address=:address"
                              " where %1=(select min(%1) from TableSettings)")
                   .arg(sqldialect::rowKey(db)),
               parameters(settings));
    } else {
        runSql(
            db,
            QStringLiteral("insert into TableSettings(company, phonemodem, port, speed, card, cardname, msg,"
                           " address) values (:company, :phonemodem, :port, :speed, :card, :cardname, :msg,"
                           " :address)"),
            parameters(settings));
    }
    transaction.commit();
}
