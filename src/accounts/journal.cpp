#include "accounts/journal.h"

#include "accounts/payments.h"
#include "core/clock.h"
#include "core/solardate.h"
#include "data/database.h"
#include "data/sql.h"
#include "data/sqldialect.h"

#include <QFileInfo>
#include <QHash>
#include <QSqlQuery>

namespace journal {
namespace {

// Keyed by connection name: the services are handed only the connection.
QHash<QString, QString>& users()
{
    static QHash<QString, QString> byConnection;
    return byConnection;
}

QVariant orNull(const QString& text)
{
    return text.trimmed().isEmpty() ? QVariant() : QVariant(text.trimmed());
}

} // namespace

QString kindName(Kind kind, int paymentKind)
{
    switch (kind) {
    case Kind::Opening:
        return QStringLiteral("مانده ابتدای دفتر");
    case Kind::PaymentBooked:
    case Kind::PaymentDeleted: {
        const QString what = paymentKind == payments::Discount     ? QStringLiteral("تخفیف")
                             : paymentKind == payments::FromWallet ? QStringLiteral("پرداخت از کیف")
                                                                   : QStringLiteral("دریافت");
        return kind == Kind::PaymentDeleted ? QStringLiteral("حذف ") + what : what;
    }
    case Kind::WalletRaised:
        return QStringLiteral("افزایش کیف پول");
    case Kind::WalletLowered:
        return QStringLiteral("کاهش کیف پول");
    case Kind::ReturnTransfer:
        return QStringLiteral("انتقال به کیف هنگام عدم تعمیر");
    case Kind::ReturnRemoved:
        return QStringLiteral("برگشت پرداختی با عدم تعمیر");
    case Kind::CounterPayment:
        return QStringLiteral("دریافت هنگام تحویل");
    case Kind::AccountDeleted:
        return QStringLiteral("حذف مشتری ثابت");
    }
    return QString();
}

void setUser(const QSqlDatabase& db, const QString& userName)
{
    users().insert(db.connectionName(), userName.trimmed());
}

QString fiscalYear(const QSqlDatabase& db)
{
    // On a server the year is the schema first on the search path ("year_1403").
    if (sqldialect::isPostgres(db))
        return scalar(db, QStringLiteral("select current_schema()")).toString().section(QLatin1Char('_'), 1);
    return QFileInfo(db.databaseName()).completeBaseName();
}

void append(const QSqlDatabase& db, const Entry& entry)
{
    const QString jobId = entry.jobId.trimmed();
    const QString accountId = entry.accountId.trimmed();
    QVariant code;
    if (!jobId.isEmpty())
        code = scalar(db, QStringLiteral("select code from TableTamirat where id=:p1"), {{"p1", jobId}});
    QVariant name;
    QVariant balance = entry.balanceAfter ? QVariant(*entry.balanceAfter) : QVariant();
    if (!accountId.isEmpty()) {
        QSqlQuery account = runSql(db, QStringLiteral("select name, amount from TableTamirkar where id=:p1"),
                                   {{"p1", accountId}});
        if (account.next()) {
            name = columnText(account, QStringLiteral("name"));
            if (!entry.balanceAfter)
                balance = columnInt(account, QStringLiteral("amount"));
        }
    }
    const QDateTime at = clockOf(db).now().toLocalTime();
    const QString date = solar::text(at.date());
    runSql(
        db,
        QStringLiteral("insert into TableRooznameh(ddate, dd, ttime, username, fiscal_year, id_tamirat, code,"
                       " tamirkar_id, tamirkar_name, kind, typeprice, price, paid_change, wallet_change,"
                       " balance) values (:ddate, :dd, :ttime, :user, :year, :job, :code, :account, :name,"
                       " :kind, :typeprice, :price, :paid, :wallet, :balance)"),
        {{"ddate", date},
         {"dd", solar::dateKey(date).value_or(0)},
         {"ttime", at.time().toString(QStringLiteral("HH:mm:ss"))},
         {"user", users().value(db.connectionName())},
         {"year", fiscalYear(db)},
         {"job", orNull(jobId)},
         {"code", code},
         {"account", orNull(accountId)},
         {"name", name},
         {"kind", int(entry.kind)},
         {"typeprice", entry.paymentKind < 0 ? QVariant() : QVariant(entry.paymentKind)},
         {"price", entry.amount},
         {"paid", entry.paidChange},
         {"wallet", entry.walletChange},
         {"balance", balance}});
}

namespace {

Movement movementOf(const QSqlQuery& rows)
{
    const QVariant kind = rows.value(QStringLiteral("typeprice"));
    const QVariant balance = rows.value(QStringLiteral("balance"));
    return {columnText(rows, QStringLiteral("ddate")),
            columnText(rows, QStringLiteral("ttime")),
            columnText(rows, QStringLiteral("username")),
            columnText(rows, QStringLiteral("code")),
            columnText(rows, QStringLiteral("tamirkar_name")),
            Kind(columnInt(rows, QStringLiteral("kind"))),
            kind.isNull() ? -1 : kind.toInt(),
            columnInt(rows, QStringLiteral("price")),
            columnInt(rows, QStringLiteral("paid_change")),
            columnInt(rows, QStringLiteral("wallet_change")),
            balance.isNull() ? std::nullopt : std::optional<qint64>(balance.toLongLong())};
}

QVector<Movement> movementsOf(QSqlQuery rows)
{
    QVector<Movement> movements;
    while (rows.next())
        movements.append(movementOf(rows));
    return movements;
}

} // namespace

QVector<Movement> walletHistory(const QSqlDatabase& db, const QString& accountId)
{
    return movementsOf(runSql(
        db,
        QStringLiteral("select * from TableRooznameh where tamirkar_id=:p1 and wallet_change<>0 order by id"),
        {{"p1", accountId.trimmed()}}));
}

QVector<Movement> between(const QSqlDatabase& db, qint64 fromKey, qint64 toKey)
{
    return movementsOf(runSql(db,
                              QStringLiteral("select * from TableRooznameh where dd between :p1 and :p2"
                                             " and kind<>:opening order by id"),
                              {{"p1", fromKey}, {"p2", toKey}, {"opening", int(Kind::Opening)}}));
}

namespace {

// Counters opening a year the journal does not know yet take turns under this lock.
constexpr qint64 kCarryYearLock = 0x4e5259;

bool yearCarried(const QSqlDatabase& db, const QString& year)
{
    return scalar(
               db,
               QStringLiteral("select 1 from TableRooznameh where fiscal_year=:y and id_tamirat is not null"),
               {{"y", year}})
        .isValid();
}

} // namespace

void carryYear(const QSqlDatabase& db)
{
    const QString year = fiscalYear(db);
    if (yearCarried(db, year))
        return;
    retryOnConflict(db, [&] {
        Transaction tx(db);
        // Asked again in turn: two counters opening the new year at once carry it once.
        sqldialect::lockUntilCommit(db, kCarryYearLock);
        if (yearCarried(db, year))
            return;
        QSqlQuery paid =
            runSql(db, QStringLiteral("select id_tamirat, sum(price) as paid from TablePrice"
                                      " group by id_tamirat having sum(price)<>0 order by id_tamirat"));
        while (paid.next()) {
            const qint64 sum = columnInt(paid, QStringLiteral("paid"));
            append(db, {Kind::Opening, -1, columnText(paid, QStringLiteral("id_tamirat")), QString(), sum,
                        sum, 0, std::nullopt});
        }
        tx.commit();
    });
}

} // namespace journal
