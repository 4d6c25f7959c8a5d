/*
 * Writes and reads the money journal, TableRooznameh. Each step that moves money hands append an
 * Entry, which is completed with the job's code, the customer's name and balance, and a stamp of
 * time, user and year. The reading functions turn rows back into Movement values in the order of
 * their ids. For a year the journal does not know yet, carryYear writes the sums already paid for
 * its jobs as opening rows, and carryYearsOf hooks that to the opening of a year.
 */
#include "accounts/journal.h"

#include "accounts/payments.h"
#include "core/clock.h"
#include "core/solardate.h"
#include "data/database.h"
#include "data/fiscalyears.h"
#include "data/sql.h"
#include "data/sqldialect.h"

#include <QDebug>
#include <QSqlError>
#include <QSqlQuery>

namespace journal {
namespace {

// Blank ids are stored as null, which the test "id_tamirat is not null" in yearCarried relies on.
QVariant orNull(const QString& text)
{
    return text.trimmed().isEmpty() ? QVariant() : QVariant(text.trimmed());
}

} // namespace

// paymentKind matters only for the two payment kinds: a deleted discount gets the word for
// deletion before the word for discount. Any payment kind other than Discount and FromWallet, -1
// included, reads as a receipt.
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
    // Reached by a number outside the enum, which is possible because movementOf casts the stored
    // kind unchecked.
    return QString();
}

namespace {

// The placeholder names must match the keys in rowValues, and carryYear binds four of them by name
// as well; a renamed one has to change in all these places.
const QString kInsertSql =
    QStringLiteral("insert into TableRooznameh(ddate, dd, ttime, username, fiscal_year, id_tamirat, code,"
                   " tamirkar_id, tamirkar_name, kind, typeprice, price, paid_change, wallet_change,"
                   " balance) values (:ddate, :dd, :ttime, :user, :year, :job, :code, :account, :name,"
                   " :kind, :typeprice, :price, :paid, :wallet, :balance)");

// When, by whom and in which year rows are written: the same for every row of one step.
struct Stamp
{
    QString date;
    QString time;
    QString user;
    QString year;
};

Stamp stampOf(const QSqlDatabase& db)
{
    // Date and time come from one reading of the clock, so a row written at midnight cannot pair
    // the old date with the new time.
    const QDateTime at = clockOf(db).now().toLocalTime();
    return {solar::text(at.date()), at.time().toString(QStringLiteral("HH:mm:ss")), userOf(db),
            fiscalyears::openYear(db)};
}

// Builds the values for kInsertSql, shared by append and carryYear. The code, name and balance
// come separately because an Entry carries only ids and an optional balance. A negative payment
// kind is stored as null, and a date without a key gets dd 0.
QVariantMap rowValues(const Stamp& stamp, const Entry& entry, const QVariant& code, const QVariant& name,
                      const QVariant& balance)
{
    return {{"ddate", stamp.date},
            {"dd", solar::dateKey(stamp.date).value_or(0)},
            {"ttime", stamp.time},
            {"user", stamp.user},
            {"year", stamp.year},
            {"job", orNull(entry.jobId)},
            {"code", code},
            {"account", orNull(entry.accountId)},
            {"name", name},
            {"kind", int(entry.kind)},
            {"typeprice", entry.paymentKind < 0 ? QVariant() : QVariant(entry.paymentKind)},
            {"price", entry.amount},
            {"paid", entry.paidChange},
            {"wallet", entry.walletChange},
            {"balance", balance}};
}

} // namespace

// Opens no transaction of its own, so the caller must hold one if the row is to commit together
// with the change it records. Code and name are copied into the row, which keeps them readable
// after the job or customer is gone.
void append(const QSqlDatabase& db, const Entry& entry)
{
    const QString jobId = entry.jobId.trimmed();
    const QString accountId = entry.accountId.trimmed();
    QVariant code;
    if (!jobId.isEmpty())
        code = scalar(db, QStringLiteral("select code from TableTamirat where id=:p1"), {{"p1", jobId}});
    QVariant name;
    // A given balance wins, even 0. Without one, the customer's amount is read as it stands now,
    // so the wallet must be changed before this call for the row to show the balance after it.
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
    runSql(db, kInsertSql, rowValues(stampOf(db), entry, code, name, balance));
}

namespace {

// Undoes the nulls of rowValues: a missing payment kind becomes -1 and a missing balance nullopt.
// Plain conversion would turn both into 0, which is a real balance.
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

// Rows that leave the wallet unchanged, such as the one for a deleted account, are left out.
QVector<Movement> walletHistory(const QSqlDatabase& db, const QString& accountId)
{
    return movementsOf(runSql(
        db,
        QStringLiteral("select * from TableRooznameh where tamirkar_id=:p1 and wallet_change<>0 order by id"),
        {{"p1", accountId.trimmed()}}));
}

// Both end keys are included. Opening rows are left out because they repeat sums paid earlier and
// are no movement of the period.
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

// Any row of the year that names a job counts, not just an opening one. A payment already
// journaled is also part of the sums in TablePrice, so carrying after it would count it twice.
bool yearCarried(const QSqlDatabase& db, const QString& year)
{
    return scalar(
               db,
               QStringLiteral("select 1 from TableRooznameh where fiscal_year=:y and id_tamirat is not null"),
               {{"y", year}})
        .isValid();
}

} // namespace

// Writes one opening row for each job whose payments do not add up to zero. Payments of 300 and
// 200 for one job give a single row with price and paid change 500.
void carryYear(const QSqlDatabase& db)
{
    const QString year = fiscalyears::openYear(db);
    // Spares the lock and the transaction on the usual opening, when the year is already known.
    if (yearCarried(db, year))
        return;
    retryOnConflict(db, [&] {
        Transaction tx(db);
        // Asked again in turn: two counters opening the new year at once carry it once.
        sqldialect::lockUntilCommit(db, kCarryYearLock);
        if (yearCarried(db, year))
            return;
        // A year may hold a hundred thousand jobs: their codes come with the sums, and one statement,
        // prepared once, writes every row.
        QSqlQuery paid = runSql(
            db, QStringLiteral("select p.id_tamirat, t.code, sum(p.price) as paid from TablePrice p"
                               " left join TableTamirat t on t.id=p.id_tamirat group by p.id_tamirat, t.code"
                               " having sum(p.price)<>0 order by p.id_tamirat"));
        QSqlQuery insert(db);
        if (!insert.prepare(kInsertSql))
            throw DbError(insert.lastError().text());
        // The opening rows differ only in their job, code and sum: the rest is bound once.
        const QVariantMap same =
            rowValues(stampOf(db), {Kind::Opening, -1, QString(), QString(), 0, 0, 0, std::nullopt},
                      QVariant(), QVariant(), QVariant());
        // Bound values stay with the prepared query from one exec to the next, so the loop
        // replaces only the four that change. The keys lack the colon that the placeholders need.
        for (auto it = same.cbegin(); it != same.cend(); ++it)
            insert.bindValue(QLatin1Char(':') + it.key(), it.value());
        const QString job = QStringLiteral(":job"), code = QStringLiteral(":code"),
                      price = QStringLiteral(":price"), paidChange = QStringLiteral(":paid");
        while (paid.next()) {
            const qint64 sum = columnInt(paid, QStringLiteral("paid"));
            insert.bindValue(job, orNull(columnText(paid, QStringLiteral("id_tamirat"))));
            insert.bindValue(code, paid.value(QStringLiteral("code")));
            insert.bindValue(price, sum);
            insert.bindValue(paidChange, sum);
            // Thrown out of the transaction before its commit, so a failure partway does not leave
            // half of the year's sums behind as if it were carried.
            if (!insert.exec())
                throw DbError(insert.lastError().text(), insert.lastError().nativeErrorCode());
        }
        tx.commit();
    });
}

void carryYearsOf(Database& db)
{
    // Only DbError is caught, and it is not passed on, so a failed carry does not stop the opening
    // of the year.
    db.setYearOpened([](const QSqlDatabase& year) {
        // Without the carried sums the journal still records every new movement;
        // the shop can work on, and the cause is in the log.
        try {
            carryYear(year);
        } catch (const DbError& e) {
            qWarning().noquote() << "paid sums of the year not carried into the money journal:" << e.what();
        }
    });
}

} // namespace journal
