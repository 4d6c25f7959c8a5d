#pragma once

#include "testenv.h"

#include <QVariantMap>
#include <initializer_list>
#include <utility>

// Rows a test writes straight into the year file, every value under its name.

// A repair job: the columns set, by their names in TableTamirat; the others
// keep the table's defaults.
class JobRow
{
public:
    JobRow(std::initializer_list<std::pair<QString, QVariant>> columns);
    JobRow(QVariantMap columns) : m_columns(std::move(columns)) {}

    // A job as a counter has it before its repair: the next code, the status
    // "نامشخص", `price` and no account customer.
    static JobRow priced(qint64 price);
    // The job's account customer, by id and by name.
    JobRow& account(const QString& id, const QString& name = QString());

    const QVariantMap& columns() const { return m_columns; }
    bool takesNextCode() const { return m_nextCode; }

private:
    QVariantMap m_columns;
    bool m_nextCode = false;
};

// Writes the job; returns its id.
QString addJob(TestEnv& env, const JobRow& job);

// A payment row of a job, received money unless its kind says otherwise.
class PaymentRow
{
public:
    explicit PaymentRow(QString jobId) : m_jobId(std::move(jobId)) {}

    // The amount, also as the row's money text (without grouping, as an older version wrote it).
    PaymentRow& amount(qint64 toman);
    // One of payments::Kind.
    PaymentRow& kind(int kind);
    // The day paid, "yyyy/mm/dd"; a row without one has neither date nor date key.
    PaymentRow& on(const QString& date);

private:
    friend QString addPayment(TestEnv& env, const PaymentRow& payment);
    QString m_jobId;
    qint64 m_amount = 0;
    int m_kind = 0;
    QString m_date;
};

// Writes the payment; returns its id.
QString addPayment(TestEnv& env, const PaymentRow& payment);

// An account customer: no phones and an empty wallet unless set.
class AccountRow
{
public:
    explicit AccountRow(QString name) : m_name(std::move(name)) {}

    // The mobile number the shop texts, kept as typed (spaces and all).
    AccountRow& phone1(const QString& phone);
    AccountRow& phone2(const QString& phone);
    // The wallet, also as the row's money text (without grouping, as an older version wrote it).
    AccountRow& wallet(qint64 toman);

private:
    friend QString addAccount(TestEnv& env, const AccountRow& account);
    QString m_name;
    QString m_phone1;
    QString m_phone2;
    qint64 m_wallet = 0;
};

// Writes the account customer; returns its id.
QString addAccount(TestEnv& env, const AccountRow& account);
