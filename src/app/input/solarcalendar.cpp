#include "app/input/solarcalendar.h"

#include "core/solardate.h"

#include <QCalendarWidget>
#include <QHeaderView>
#include <QTableView>
#include <QTextCharFormat>

QCalendarWidget* solarCalendar(QWidget* parent)
{
    auto* calendarWidget = new QCalendarWidget(parent);
    calendarWidget->setObjectName(QStringLiteral("SolarCalendar"));
    calendarWidget->setCalendar(solar::calendar());
    // Month and weekday names come from the widget's locale, not the desktop's language.
    calendarWidget->setLocale(QLocale(QLocale::Persian, QLocale::Iran));
    calendarWidget->setGridVisible(true);
    calendarWidget->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    calendarWidget->setFirstDayOfWeek(Qt::Saturday);
    // Qt's narrowest column is the font's widest glyph, about 100 px in the Persian screen
    // font: seven of them made a calendar wider than most dialogs. The day names decide instead.
    if (auto* days = calendarWidget->findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview")))
        days->horizontalHeader()->setMinimumSectionSize(days->fontMetrics().height());
    // The Iranian week ends on Friday alone; Saturday and Sunday are working days.
    const QTextCharFormat workday;
    for (const Qt::DayOfWeek day :
         {Qt::Saturday, Qt::Sunday, Qt::Monday, Qt::Tuesday, Qt::Wednesday, Qt::Thursday})
        calendarWidget->setWeekdayTextFormat(day, workday);
    QTextCharFormat weekend;
    weekend.setForeground(QColor(Qt::red));
    calendarWidget->setWeekdayTextFormat(Qt::Friday, weekend);
    return calendarWidget;
}
