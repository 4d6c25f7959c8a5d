#pragma once

#include "accounts/journal.h"
#include "print/reportlayout.h"

#include <QMap>
#include <QSqlDatabase>
#include <QVector>

// The cash-up of a day or a range of days, read from the money journal: what
// came in and went out, by kind and by user. A single day lists each movement;
// a range lists one line per day, so a whole year stays a short document.
namespace cashreport {

// The four sums a cash-up shows.
struct Totals
{
    qint64 received = 0;   // money taken, at the counter or into a wallet
    qint64 discount = 0;   // discounts granted
    qint64 fromWallet = 0; // paid out of wallets
    qint64 givenBack = 0;  // paid money a return took back, and wallets paid out by hand

    // How one movement of `amount` counts; deletions count against their kind.
    void add(journal::Kind kind, int paymentKind, qint64 amount);
    bool operator==(const Totals& other) const;
};

struct Day
{
    QString date;
    Totals totals;
};

struct CashUp
{
    QString fromDate;
    QString toDate;
    Totals totals;
    // By user name; a movement without a user counts under the empty name.
    QMap<QString, Totals> byUser;
    // Filled for a single day.
    QVector<journal::Movement> movements;
    // Filled for a range.
    QVector<Day> days;
    bool singleDay() const { return fromDate == toDate; }
};

// Reads the cash-up of the days fromDate to toDate (valid solar date texts,
// fromDate not after toDate). Throws DbError.
CashUp read(const QSqlDatabase& db, const QString& fromDate, const QString& toDate);

report::Document document(const CashUp& cashUp, const QString& shopName);

} // namespace cashreport
