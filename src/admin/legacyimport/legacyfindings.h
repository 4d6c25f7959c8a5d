#pragma once

#include <QHash>
#include <QSet>
#include <QStringList>
#include <QVariantList>

// One row of an earlier version's table, its values looked up by column name in lower case.
class LegacyRow
{
public:
    LegacyRow(const QHash<QString, int>& columns, const QVariantList& values)
        : m_columns(columns), m_values(values)
    {}
    QVariant value(const QString& column) const;
    QString text(const QString& column) const { return value(column).toString(); }
    qint64 id() const { return value(QStringLiteral("id")).toLongLong(); }

private:
    const QHash<QString, int>& m_columns;
    const QVariantList& m_values;
};

// What the earlier version's files hold that this program would never write:
// nothing of it is mended, each is named in the import's report, one Persian
// line per finding with its file, table and id. The common file is handed
// over first, then each year's payments before its jobs.
class LegacyFindings
{
public:
    void add(const QString& file, const QString& table, qint64 id, const QString& what);

    void commonRow(const QString& table, const LegacyRow& row);
    void endCommon();
    void paymentRow(const QString& file, const LegacyRow& row);
    void jobRow(const QString& file, const LegacyRow& row);
    void endYear(const QString& file);

    QStringList lines() const { return m_lines; }

private:
    void checkDate(const QString& file, const QString& table, const LegacyRow& row, const QString& textColumn,
                   const QString& keyColumn);
    void checkMoneyText(const QString& file, const QString& table, const LegacyRow& row,
                        const QString& textColumn, const QString& moneyColumn);
    void checkAccount(const QString& file, const QString& table, const LegacyRow& row);
    void checkLetterForms(const QString& table, const QList<QPair<qint64, QString>>& names);

    QStringList m_lines;
    QSet<qint64> m_accounts;
    QList<QPair<qint64, QString>> m_accountNames;
    QList<QPair<qint64, QString>> m_groupNames;
    // Of the year being read: each job's paid sum, and the payments' jobs.
    QHash<qint64, qint64> m_paid;
    QList<QPair<qint64, qint64>> m_paymentJobs;
    QSet<qint64> m_jobs;
};
