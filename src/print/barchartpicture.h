#pragma once

#include "core/digits.h"

#include <QColor>
#include <QRectF>
#include <QString>
#include <QVector>

class QPainter;

// A flat bar chart drawn into a box of a printed page: one bar per entry in
// order from right to left, each in its own colour fading to dark blue with rounded ends, labels
// under the bars, the value scale on both sides, white ground, no frame.
class BarChartPicture
{
public:
    struct Bar
    {
        QString label;
        qint64 value = 0;
    };

    // The labels and the scale are drawn in `digits`.
    explicit BarChartPicture(QVector<Bar> bars, DigitSystem digits = DigitSystem::Latin)
        : m_bars(std::move(bars)), m_digits(digits)
    {}
    void operator()(QPainter& painter, const QRectF& box) const;

    // Where the bars land when the chart is drawn into `box`, in order.
    QVector<QRectF> barRects(const QRectF& box) const;
    // The palette colour a bar's gradient starts from.
    static QColor colour(int index);

private:
    QVector<Bar> m_bars;
    DigitSystem m_digits;
};
