#pragma once

#include <QString>
#include <QStringView>
#include <QVector>

class ForwardRows;

namespace workreport {

// What a row of the report shows, in the grid's order from right to left.
enum Column {
    Code,
    Received,
    Repaired,
    Delivered,
    Returned,
    Account,
    Customer,
    Device,
    PriceText,
    MandehText,
    Status,
    kColumnCount
};

// The selected jobs as read once. The texts of all rows lie one after the
// other in a single buffer, so that a busy shop's year costs a few bytes a
// character rather than an object a cell; the grid and the printed report
// both take their texts from here. Copies share the buffer.
class Rows
{
public:
    int size() const { return int(m_ends.size() / kColumnCount); }
    // Trimmed; an absent value is empty.
    QStringView text(int row, Column column) const;
    // Of the numeric `price` and `mandeh` of every row.
    qint64 priceSum() const { return m_priceSum; }
    qint64 mandehSum() const { return m_mandehSum; }

    // Takes the current row of a selection whose columns are the Column order,
    // then the numeric price and mandeh.
    void append(const ForwardRows& row);

private:
    QString m_chars;
    // Where each cell's text ends in m_chars, row after row.
    QVector<quint32> m_ends;
    qint64 m_priceSum = 0;
    qint64 m_mandehSum = 0;
};

} // namespace workreport
