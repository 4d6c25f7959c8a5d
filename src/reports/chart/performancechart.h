#pragma once

#include "print/reportlayout.h"

#include <QSqlDatabase>
#include <functional>

// The shop's takings from repairs per month of the fiscal year or per day of
// one month, net of costs or gross, through the scratch table TableNemodar.
class PerformanceChart
{
public:
    enum class Profit { Net, Gross };
    struct Bar
    {
        QString number;
        QString label;
        qint64 value = 0;
    };
    using Progress = std::function<void(int done, int total)>;

    // Twelve months then the whole year; position 12 is the whole year.
    static QStringList periods();
    static constexpr int kWholeYear = 12;
    static QStringList profits();

    // `shopName` heads the printed chart.
    PerformanceChart(const QString& fiscalYear, const QString& shopName, QSqlDatabase db)
        : m_fiscalYear(fiscalYear), m_shopName(shopName), m_db(std::move(db))
    {}

    // Rewrites TableNemodar in one transaction; throws DbError and leaves the old bars on failure.
    void build(int period, Profit profit, const Progress& progress = {});
    QVector<Bar> bars() const;
    // Every number of the page, the scale and the days under the bars too, in `digits`.
    report::Document document(const QVector<Bar>& bars, int period,
                              DigitSystem digits = DigitSystem::Latin) const;

private:
    qint64 barValue(qint64 fromKey, qint64 toKey, Profit profit) const;
    void appendBar(int number, const QString& label, qint64 value);

    QString m_fiscalYear;
    QString m_shopName;
    QSqlDatabase m_db;
};
