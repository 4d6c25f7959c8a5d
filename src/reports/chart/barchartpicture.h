#pragma once

#include <QRectF>
#include <QString>
#include <QVector>

class QPainter;

// A flat bar chart drawn into a box of a printed page: one bar per entry in
// order, each in its own colour fading to dark blue, labels under the bars,
// the value scale on both sides, white ground, no frame.
class BarChartPicture
{
public:
    struct Bar
    {
        QString label;
        qint64 value = 0;
    };

    explicit BarChartPicture(QVector<Bar> bars) : m_bars(std::move(bars)) {}
    void operator()(QPainter& painter, const QRectF& box) const;

private:
    QVector<Bar> m_bars;
};
