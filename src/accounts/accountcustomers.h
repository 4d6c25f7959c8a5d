#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantMap>

// The shop's regular customers (TableTamirkar of the common file) and the
// rules that keep their names unique and their jobs pointing at them.
class AccountCustomers
{
public:
    // Which customers a list shows: all, those with a balance, those without.
    enum Filter { All = 1, WithBalance = 2, WithoutBalance = 3 };

    struct Fields
    {
        QString name;
        QString phone1;
        QString phone2;
    };

    static inline const QString kDuplicate = QStringLiteral("اطلاعات این مشتری قبلا ثبت شده");
    static inline const QString kHasJobs = QStringLiteral("اطلاعات این مشتری قابل حذف نمی باشد");
    static inline const QString kHasMoney =
        QStringLiteral("کیف پول این مشتری ثابت خالی نیست و قابل حذف نمی باشد؛ ابتدا موجودی کیف پول را صفر کنید");
    // %1: the fiscal year whose file holds the customer's jobs or could not be read.
    static inline const QString kHasJobsInYear =
        QStringLiteral("این مشتری ثابت در سال مالی %1 کار ثبت شده دارد و قابل حذف نمی باشد");
    static inline const QString kYearUnreadable =
        QStringLiteral("فایل اطلاعات سال مالی %1 خوانده نشد؛ مشتری ثابت حذف نشد");

    explicit AccountCustomers(const QSqlDatabase& db) : m_db(db) {}

    // The customers under a filter, oldest first.
    QSqlQuery list(int filter) const;
    // Customers whose name contains the typed text as it stands, under a filter.
    QSqlQuery search(const QString& typed, int filter) const;

    // Adds a customer with an empty wallet. Returns the message that refuses
    // it, or an empty text when it was saved.
    QString add(const Fields& fields) const;
    // Saves the customer `id`, opened under the name `openedName`, and carries
    // its name into its jobs of the open year in the same transaction.
    // Returns the refusing message or an empty text. Throws DbError.
    QString edit(const QString& id, const QString& openedName, const Fields& fields) const;
    // Deletes the customer `id` unless its wallet holds money or a year file
    // (the open one or another beside it) has a job or a payment row of it.
    // The deletion and its journal row commit together. Returns the refusing
    // message or an empty text. Throws DbError.
    QString remove(const QString& id, const QString& name) const;

private:
    QString refusal(const Fields& fields, bool checkName, const QString& ownId = QString()) const;
    QString yearRefusal(const QString& id, const QString& name) const;

    QSqlDatabase m_db;
};
