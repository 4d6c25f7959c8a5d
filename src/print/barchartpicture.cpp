#include "print/barchartpicture.h"

#include "print/reportfont.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QFontMetricsF>
#include <QGraphicsScene>
#include <QLinearGradient>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QTextOption>
#include <QValueAxis>

namespace {

const QColor kDarkBlue(43, 64, 107);
constexpr double kBarWidth = 0.85;

QBrush barBrush(int index)
{
    QLinearGradient gradient(0, 0, 0, 1);
    gradient.setCoordinateMode(QGradient::ObjectMode);
    gradient.setColorAt(0, BarChartPicture::colour(index));
    gradient.setColorAt(1, kDarkBlue);
    return gradient;
}

QValueAxis* valueAxis(qint64 low, qint64 high, const QFont& font)
{
    auto* axis = new QValueAxis;
    axis->setRange(double(low), double(high));
    axis->setLabelsFont(font);
    axis->setLabelsColor(Qt::black);
    axis->setTickCount(6);
    axis->applyNiceNumbers();
    axis->setLabelFormat(QStringLiteral("%.0f"));
    return axis;
}

// The chart's axes, labels and grid as Qt Charts lays them out. Qt Charts
// draws only square bars, so its bar series stays invisible and serves to
// place the bars, which are painted on top with rounded ends.
class ChartScene
{
public:
    ChartScene(const QVector<BarChartPicture::Bar>& bars, const QRectF& box, DigitSystem digits)
    {
        // Laid out at screen scale (96 dots per inch, the box being 153 mm high)
        // and then scaled into the box, so its fonts keep their size on every device.
        m_logical = QRectF(0, 0, box.width() / box.height() * kHeight, kHeight);
        m_box = box;
        const QFont font = report::font(kFontPixels, true);

        m_chart = new QChart;
        m_chart->setBackgroundBrush(Qt::white);
        m_chart->setBackgroundRoundness(0);
        m_chart->setDropShadowEnabled(false);
        m_chart->setBackgroundPen(Qt::NoPen);
        m_chart->setPlotAreaBackgroundVisible(false);
        m_chart->legend()->hide();
        m_chart->setMargins(QMargins(4, 4, 4, 4 + qRound(kLabelRoom)));
        // Amounts on the scale grouped in threes, as on every other paper of the
        // shop: the Persian locale writes them in its digits with "٬".
        m_chart->setLocalizeNumbers(true);
        m_chart->setLocale(digits == DigitSystem::Persian ? QLocale(QLocale::Persian, QLocale::Iran)
                                                          : QLocale(QLocale::English, QLocale::UnitedStates));

        m_series = new QBarSeries;
        m_series->setBarWidth(kBarWidth);
        auto* places = new QBarSet(QString());
        places->setBrush(Qt::transparent);
        places->setPen(Qt::NoPen);
        QStringList labels;
        qint64 low = 0;
        qint64 high = 0;
        // Right to left, as the year is read: the first bar in the rightmost slot.
        for (auto bar = bars.crbegin(); bar != bars.crend(); ++bar) {
            *places << double(bar->value);
            labels << bar->label;
            low = qMin(low, bar->value);
            high = qMax(high, bar->value);
        }
        m_series->append(places);
        m_series->setLabelsVisible(false);
        m_chart->addSeries(m_series);
        // Steps of whole toman, even on a chart of zeros or of a few toman.
        high = qMax(high, low + 10);
        const qint64 headroom = (high - low) / 10;

        auto* categories = new QBarCategoryAxis;
        categories->append(labels);
        categories->setLabelsFont(font);
        categories->setGridLineVisible(false);
        // Qt Charts cuts a label longer than its slot ("اردیبه..."): the labels are
        // written in full under the bars instead, in room kept below the plot.
        categories->setLabelsVisible(false);
        m_chart->addAxis(categories, Qt::AlignBottom);
        m_series->attachAxis(categories);
        for (Qt::Alignment side : {Qt::AlignLeft, Qt::AlignRight}) {
            QValueAxis* axis = valueAxis(low < 0 ? low - headroom : 0, high + headroom, font);
            m_chart->addAxis(axis, side);
            m_series->attachAxis(axis);
        }
        m_scene.addItem(m_chart);
        m_chart->setGeometry(m_logical);
    }

    void render(QPainter& painter) { m_scene.render(&painter, m_box, m_logical); }

    // Each bar's rectangle in the box: 85 % of its slot, from the zero line to its value.
    QVector<QRectF> barRects(const QVector<BarChartPicture::Bar>& bars) const
    {
        QVector<QRectF> rects;
        for (int i = 0; i < bars.size(); ++i) {
            const double slot = slotOf(i, bars);
            const QPointF top =
                m_chart->mapToPosition(QPointF(slot - kBarWidth / 2, double(bars.at(i).value)), m_series);
            const QPointF base = m_chart->mapToPosition(QPointF(slot + kBarWidth / 2, 0), m_series);
            rects << QRectF(toBox(top), toBox(base)).normalized();
        }
        return rects;
    }

    // The labels in full under their bars, in the room the category axis keeps;
    // set smaller only where a label is wider than its slot.
    void paintLabels(QPainter& painter, const QVector<BarChartPicture::Bar>& bars, DigitSystem digits) const
    {
        const double scale = m_box.height() / m_logical.height();
        const double lineTop = m_chart->plotArea().bottom() + kFontPixels * 0.3;
        for (int i = 0; i < bars.size(); ++i) {
            const QPointF left = m_chart->mapToPosition(QPointF(slotOf(i, bars) - 0.5, 0), m_series);
            const QPointF right = m_chart->mapToPosition(QPointF(slotOf(i, bars) + 0.5, 0), m_series);
            const QRectF slot(toBox(QPointF(left.x(), lineTop)),
                              toBox(QPointF(right.x(), lineTop + kLabelRoom)));
            QFont face = report::font(kFontPixels * scale, true);
            const QString label = shownDigits(bars.at(i).label, digits);
            const double advance = QFontMetricsF(face).horizontalAdvance(label);
            if (advance > slot.width() * 0.9)
                face = report::font(kFontPixels * scale * slot.width() * 0.9 / advance, true);
            painter.setFont(face);
            painter.setPen(Qt::black);
            QTextOption centred(Qt::AlignHCenter | Qt::AlignTop);
            centred.setTextDirection(Qt::RightToLeft);
            painter.drawText(slot, label, centred);
        }
    }

private:
    static constexpr double kHeight = 578;
    static constexpr double kFontPixels = 12 * 96.0 / 72.0;
    static constexpr double kLabelRoom = kFontPixels * 1.6;

    // The slot of bar `i` counted from the left.
    static double slotOf(int i, const QVector<BarChartPicture::Bar>& bars) { return bars.size() - 1 - i; }

    QPointF toBox(QPointF logical) const
    {
        return QPointF(m_box.left() + logical.x() * m_box.width() / m_logical.width(),
                       m_box.top() + logical.y() * m_box.height() / m_logical.height());
    }

    QGraphicsScene m_scene;
    QChart* m_chart = nullptr;
    QBarSeries* m_series = nullptr;
    QRectF m_logical;
    QRectF m_box;
};

} // namespace

QColor BarChartPicture::colour(int index)
{
    static const QColor colours[] = {
        QColor(0xE5, 0x39, 0x35), QColor(0xFB, 0x8C, 0x00), QColor(0xFD, 0xD8, 0x35),
        QColor(0x43, 0xA0, 0x47), QColor(0x00, 0xAC, 0xC1), QColor(0x1E, 0x88, 0xE5),
        QColor(0x8E, 0x24, 0xAA), QColor(0xD8, 0x1B, 0x60), QColor(0x6D, 0x4C, 0x41),
        QColor(0x7C, 0xB3, 0x42), QColor(0x39, 0x49, 0xAB), QColor(0xF4, 0x51, 0x1E)};
    return colours[index % int(std::size(colours))];
}

QVector<QRectF> BarChartPicture::barRects(const QRectF& box) const
{
    return ChartScene(m_bars, box, m_digits).barRects(m_bars);
}

void BarChartPicture::operator()(QPainter& painter, const QRectF& box) const
{
    ChartScene scene(m_bars, box, m_digits);
    painter.setRenderHint(QPainter::Antialiasing);
    scene.render(painter);
    painter.setPen(Qt::NoPen);
    const QVector<QRectF> rects = scene.barRects(m_bars);
    for (int i = 0; i < rects.size(); ++i) {
        const QRectF& rect = rects.at(i);
        // Ends rounded by a third of the bar's width, less on a bar too short for that.
        const double radius = qMin(rect.width() * 0.3, rect.height() / 2);
        QPainterPath shape;
        shape.addRoundedRect(rect, radius, radius);
        painter.fillPath(shape, barBrush(i));
    }
    scene.paintLabels(painter, m_bars, m_digits);
}
