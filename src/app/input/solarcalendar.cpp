#include "app/input/solarcalendar.h"

#include "app/input/narrowcolumns.h"
#include "core/solardate.h"

#include <QCalendarWidget>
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
    // Seven columns at Qt's floor made a calendar wider than most dialogs; the day names decide.
    if (auto* days = calendarWidget->findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview")))
        letColumnsNarrow(*days);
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
