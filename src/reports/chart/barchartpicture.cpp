#include "reports/chart/barchartpicture.h"

#include "reports/engine/reportfont.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QGraphicsScene>
#include <QLinearGradient>
#include <QPainter>
#include <QStackedBarSeries>
#include <QValueAxis>

namespace {

const QColor kDarkBlue(43, 64, 107);

QColor paletteColour(int index)
{
    static const QColor colours[] = {
        QColor(0xE5, 0x39, 0x35), QColor(0xFB, 0x8C, 0x00), QColor(0xFD, 0xD8, 0x35),
        QColor(0x43, 0xA0, 0x47), QColor(0x00, 0xAC, 0xC1), QColor(0x1E, 0x88, 0xE5),
        QColor(0x8E, 0x24, 0xAA), QColor(0xD8, 0x1B, 0x60), QColor(0x6D, 0x4C, 0x41),
        QColor(0x7C, 0xB3, 0x42), QColor(0x39, 0x49, 0xAB), QColor(0xF4, 0x51, 0x1E)};
    return colours[index % int(std::size(colours))];
}

QBrush barBrush(int index)
{
    QLinearGradient gradient(0, 0, 0, 1);
    gradient.setCoordinateMode(QGradient::ObjectMode);
    gradient.setColorAt(0, paletteColour(index));
    gradient.setColorAt(1, kDarkBlue);
    return gradient;
}

QValueAxis* valueAxis(qint64 low, qint64 high, const QFont& font)
{
    auto* axis = new QValueAxis;
    axis->setRange(double(low), double(high));
    axis->setLabelFormat(QStringLiteral("%.0f"));
    axis->setLabelsFont(font);
    axis->setTickCount(6);
    return axis;
}

} // namespace

void BarChartPicture::operator()(QPainter& painter, const QRectF& box) const
{
    // The chart is laid out at screen scale (96 dots per inch) and then scaled
    // into the box, so its fonts keep their size on every device. A month of
    // daily bars is laid out on a larger canvas so that all its labels fit under the bars.
    const bool daily = m_bars.size() > 12;
    const double height = daily ? 578.0 * 1.7 : 578.0;
    const QSizeF logical(box.width() / box.height() * height, height);
    const QFont font = report::font(12 * 96.0 / 72.0, true);

    auto* chart = new QChart;
    chart->setBackgroundBrush(Qt::white);
    chart->setBackgroundRoundness(0);
    chart->setDropShadowEnabled(false);
    chart->setBackgroundPen(Qt::NoPen);
    chart->setPlotAreaBackgroundVisible(false);
    chart->legend()->hide();
    chart->setMargins(QMargins(4, 4, 4, 4));

    // One set per bar, holding its value in its own slot only, gives every bar its own colour.
    auto* series = new QStackedBarSeries;
    series->setBarWidth(0.85);
    QStringList labels;
    qint64 low = 0;
    qint64 high = 0;
    for (int i = 0; i < m_bars.size(); ++i) {
        auto* set = new QBarSet(m_bars.at(i).label);
        for (int slot = 0; slot < m_bars.size(); ++slot)
            *set << (slot == i ? double(m_bars.at(i).value) : 0.0);
        set->setBrush(barBrush(i));
        set->setPen(Qt::NoPen);
        series->append(set);
        labels << m_bars.at(i).label;
        low = qMin(low, m_bars.at(i).value);
        high = qMax(high, m_bars.at(i).value);
    }
    series->setLabelsVisible(false);
    chart->addSeries(series);
    if (high == low)
        high = low + 1;
    const qint64 headroom = (high - low) / 10;

    auto* categories = new QBarCategoryAxis;
    categories->append(labels);
    categories->setLabelsFont(font);
    categories->setGridLineVisible(false);
    chart->addAxis(categories, Qt::AlignBottom);
    series->attachAxis(categories);
    for (Qt::Alignment side : {Qt::AlignLeft, Qt::AlignRight}) {
        QValueAxis* axis = valueAxis(low < 0 ? low - headroom : 0, high + headroom, font);
        chart->addAxis(axis, side);
        series->attachAxis(axis);
    }

    QGraphicsScene scene;
    scene.addItem(chart);
    chart->setGeometry(QRectF(QPointF(0, 0), logical));
    painter.setRenderHint(QPainter::Antialiasing);
    scene.render(&painter, box, QRectF(QPointF(0, 0), logical));
}
