// Times every printed report on a generated year of jobs: the work report
// over the whole year, the debtors report, the whole-year chart and the
// year's cash-up. For each: the report's own reading and layout, its preview
// until the first page has been painted, the whole report written as PDF,
// and the peak memory of the program so far; beside them the floor, the
// report's main query run bare through SQLite's own C interface on the same
// file. Build it optimised (-DCMAKE_BUILD_TYPE=RelWithDebInfo) and run
//   bench_reports [jobs] [work|debtors|chart|cash] [nopdf|look]
// one report at a time for a peak memory of that report alone; "nopdf"
// stops each report at its first page; "look" leaves the preview open, on a
// real display, for a person to page through until the window is closed.
#include "accounts/journal.h"
#include "app/messages.h"
#include "app/sharedstate.h"
#include "core/solardate.h"
#include "data/database.h"
#include "data/dataroot.h"
#include "data/sql.h"
#include "manualclock.h"
#include "print/reportrenderer.h"
#include "reports/cash/cashreport.h"
#include "reports/chart/performancechart.h"
#include "reports/debtors/debtorsreport.h"
#include "reports/ui/reportpreview.h"
#include "reports/work/workreport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGraphicsView>
#include <QRandomGenerator>
#include <QSqlDriver>
#include <QTemporaryDir>
#include <QWidget>
#include <cstdio>
#include <sqlite3.h>
#include <sys/resource.h>

namespace {

const char* const kNames[] = {"علی",  "رضا",  "مریم", "زهرا", "حسین", "محمد",
                              "سارا", "نرگس", "امیر", "کاوه", "لیلا", "بهرام"};
const char* const kDevices[] = {"گوشی سامسونگ", "لپ تاپ", "تلویزیون ال جی", "مانیتور", "آیفون", "تبلت"};
const char* const kStatuses[] = {"بدهکار", "تسویه شده", "تسویه شده", "نامشخص", "غیرقابل تعمیر"};

QString pick(const char* const* values, int count, QRandomGenerator& random)
{
    return QString::fromUtf8(values[random.bounded(count)]);
}

QString dateOfDay(int dayOfYear)
{
    const int month = qMin(12, 1 + dayOfYear / 30);
    const int day = 1 + dayOfYear % 30;
    return QStringLiteral("1403/%1/%2").arg(month, 2, 10, QChar('0')).arg(day, 2, 10, QChar('0'));
}

qint64 keyOf(const QString& date)
{
    return QString(date).remove(QLatin1Char('/')).toLongLong();
}

// A year of a busy shop: a customer comes back now and then, a fifth of the
// jobs come from about two hundred account customers, most jobs are repaired
// and delivered within days, and a few thousand payments a month go into the journal.
// `clock` is the one `db` stamps its journal rows by; it is moved to each payment's day.
void generateYear(const QSqlDatabase& db, ManualClock& clock, int jobs)
{
    QRandomGenerator random(1403);
    Transaction tx(db);
    QSqlQuery insert(db);
    insert.prepare("insert into TableTamirat(code, devicename, customer, tamirkar_name, date_daryaft, dd,"
                   " status, date_tamir, dt, hazineh, st_hazineh, price, st_price, mandeh, st_mandeh,"
                   " date_tahvil, dtv, date_bargasht, db)"
                   " values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    for (int code = 1; code <= jobs; ++code) {
        const int received = qint64(code) * 359 / (jobs + 1);
        const QString status = pick(kStatuses, int(std::size(kStatuses)), random);
        const bool returned = status == QStringLiteral("غیرقابل تعمیر");
        const bool repaired = !returned && status != QStringLiteral("نامشخص");
        const qint64 price = repaired ? random.bounded(1, 5000) * 1000 : 0;
        const qint64 mandeh = status == QStringLiteral("بدهکار") ? price / (1 + random.bounded(3)) : 0;
        const QString repairDate = repaired ? dateOfDay(qMin(359, received + 2)) : QString();
        const QString deliveryDate = repaired || returned ? dateOfDay(qMin(230, received + 4)) : QString();
        // A walk-in job's account name is empty, not absent: the work report lists it.
        const QString account =
            random.bounded(5) == 0 ? QStringLiteral("همکار %1").arg(random.bounded(200)) : QStringLiteral("");
        insert.addBindValue(code);
        insert.addBindValue(pick(kDevices, int(std::size(kDevices)), random));
        insert.addBindValue(pick(kNames, int(std::size(kNames)), random) +
                            QStringLiteral(" %1").arg(random.bounded(jobs / 3 + 1)));
        insert.addBindValue(account);
        insert.addBindValue(dateOfDay(received));
        insert.addBindValue(keyOf(dateOfDay(received)));
        insert.addBindValue(status);
        insert.addBindValue(repairDate);
        insert.addBindValue(repaired ? keyOf(repairDate) : 0);
        insert.addBindValue(price / 3);
        insert.addBindValue(QString::number(price / 3));
        insert.addBindValue(price);
        insert.addBindValue(QString::number(price));
        insert.addBindValue(mandeh);
        insert.addBindValue(QString::number(mandeh));
        insert.addBindValue(deliveryDate);
        insert.addBindValue(deliveryDate.isEmpty() ? QVariant() : QVariant(keyOf(deliveryDate)));
        insert.addBindValue(returned ? dateOfDay(received + 1) : QString());
        insert.addBindValue(returned ? keyOf(dateOfDay(received + 1)) : 0);
        if (!insert.exec())
            throw DbError(QStringLiteral("job not written"));
        if (repaired && code % 2 == 0) {
            const QDate paid = *solar::toGregorian(repairDate);
            clock.current = QDateTime(paid, QTime(10, 0));
            journal::append(db, {journal::Kind::PaymentBooked, 0, QString::number(code), QString(),
                                 price - mandeh, price - mandeh, 0, std::nullopt});
        }
    }
    tx.commit();
}

long peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

// The floor: `sql` with its values bound in order, every row stepped through
// and every column read as text, as a bare program would, on the program's
// own SQLite connection (which knows the search key function).
double floorMs(const QSqlDatabase& connection, const QString& sql, const QVariantList& values)
{
    sqlite3* db = *static_cast<sqlite3* const*>(connection.driver()->handle().constData());
    QElapsedTimer clock;
    clock.start();
    {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &statement, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "floor query not prepared: %s\n", sqlite3_errmsg(db));
            return -1;
        }
        for (int i = 0; i < values.size(); ++i) {
            if (values.at(i).typeId() == QMetaType::QString)
                sqlite3_bind_text(statement, i + 1, values.at(i).toString().toUtf8().constData(), -1,
                                  SQLITE_TRANSIENT);
            else
                sqlite3_bind_int64(statement, i + 1, values.at(i).toLongLong());
        }
        while (sqlite3_step(statement) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(statement); ++c)
                sqlite3_column_text(statement, c);
        }
        sqlite3_finalize(statement);
    }
    return clock.nsecsElapsed() / 1e6;
}

// Waits until the preview window has painted its page.
class FirstPaint final : public QObject
{
public:
    bool painted = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            const auto* widget = qobject_cast<QWidget*>(watched);
            if (widget && (widget->objectName() == QLatin1String("pageView") ||
                           qobject_cast<QGraphicsView*>(widget->parent())))
                painted = true;
        }
        return false;
    }
};

struct Timing
{
    const char* report;
    int rows = 0;
    double readMs = 0;
    double floorMs = 0;
};

// From a prepared document: the preview until its first page is painted, then the PDF.
// The floor is timed between the two and counts in neither.
bool lookAtPreview = false;

void finish(const Timing& timing, const report::Document& document, const QString& pdf)
{
    QElapsedTimer sinceReady;
    sinceReady.start();
    QtMessages messages;
    report::PrintPreview preview(messages);
    FirstPaint paint;
    qApp->installEventFilter(&paint);
    const auto window = preview.open(document, 100, nullptr);
    window->show();
    while (!paint.painted)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    const double firstPageMs = timing.readMs + sinceReady.nsecsElapsed() / 1e6;
    qApp->removeEventFilter(&paint);
    const long previewPeak = peakMegabytes();
    if (lookAtPreview) {
        std::printf("%s: first page shown after %.0f ms; close the preview to go on\n", timing.report, firstPageMs);
        std::fflush(stdout);
        window->showMaximized();
        while (window->isVisible())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        std::printf("%s: peak while paging %ld MB\n", timing.report, peakMegabytes());
    }
    window->close();
    QElapsedTimer clock;
    clock.start();
    if (!pdf.isEmpty())
        report::writePdf(document, pdf);
    const double pdfMs = clock.nsecsElapsed() / 1e6;
    // KEEP_PDF=path keeps the report for a person to look at.
    if (!pdf.isEmpty() && qEnvironmentVariableIsSet("KEEP_PDF"))
        QFile::copy(pdf, qEnvironmentVariable("KEEP_PDF"));
    std::printf("%-8s rows %7d | read+layout %8.0f ms | first page shown %8.0f ms | PDF %8.0f ms"
                " | peak %5ld MB (preview %5ld MB) | floor %7.1f ms%s\n",
                timing.report, timing.rows, timing.readMs, firstPageMs, pdfMs, peakMegabytes(), previewPeak,
                timing.floorMs, firstPageMs > 1000 ? "  ** first page over one second **" : "");
    std::fflush(stdout);
}

void benchWork(const QSqlDatabase& db, const QString& pdf)
{
    workreport::Criteria criteria;
    criteria.fromKey = QStringLiteral("14030101");
    criteria.toKey = QStringLiteral("14031230");
    criteria.status = workreport::kAllStatuses;
    QElapsedTimer clock;
    clock.start();
    // As the results window does: the rows read once, shown by the grid and printed from there.
    const std::optional<workreport::Rows> rows = workreport::read(db, criteria);
    const report::Document document =
        workreport::document(*rows, {QStringLiteral("1403/01/01"), QStringLiteral("1403/12/30"), QString()});
    Timing timing{"work", rows->size(), clock.nsecsElapsed() / 1e6, 0};
    QString bare = workreport::statement(criteria).sql;
    bare.replace(QStringLiteral(":from"), QStringLiteral("?1"))
        .replace(QStringLiteral(":to"), QStringLiteral("?2"))
        .replace(QStringLiteral(":customer"), QStringLiteral("?3"))
        .replace(QStringLiteral(":account"), QStringLiteral("?4"));
    const QVariantList values{14030101, 14031230, QStringLiteral("%"), QStringLiteral("%")};
    timing.floorMs = floorMs(db, bare, values);
    // The floor of every column, as the report once read them.
    const QString everyColumn = QStringLiteral("select *") + bare.mid(bare.indexOf(QStringLiteral(" from ")));
    std::printf("work     floor of every column (select *) %7.1f ms\n", floorMs(db, everyColumn, values));
    finish(timing, document, pdf);
}

void benchDebtors(SharedState& state, const QSqlDatabase& db, const QString& pdf)
{
    QElapsedTimer clock;
    clock.start();
    DebtorsReport debtors(state.FiscalYear, db);
    debtors.build(QDate(2024, 11, 8));
    const QVector<DebtorsReport::Row> rows = debtors.rows();
    const report::Document document = debtors.document(rows);
    Timing timing{"debtors", int(rows.size()), clock.nsecsElapsed() / 1e6, 0};
    timing.floorMs = floorMs(db,
                             QStringLiteral("select tamirkar_name, customer, mandeh from TableTamirat"
                                            " where dd >= ?1 and dtv <= ?2 and status = ?3"
                                            " order by tamirkar_name, customer"),
                             {14030101, 14030818, QStringLiteral("بدهکار")});
    finish(timing, document, pdf);
}

void benchChart(SharedState& state, const QSqlDatabase& db, const QString& pdf)
{
    QElapsedTimer clock;
    clock.start();
    PerformanceChart chart(state.FiscalYear, state.ShopName, db);
    chart.build(PerformanceChart::kWholeYear, PerformanceChart::Profit::Net);
    const QVector<PerformanceChart::Bar> bars = chart.bars();
    const report::Document document = chart.document(bars, PerformanceChart::kWholeYear);
    Timing timing{"chart", int(bars.size()), clock.nsecsElapsed() / 1e6, 0};
    double floor = 0;
    for (int month = 1; month <= 12; ++month)
        floor += floorMs(db,
                         QStringLiteral("select coalesce(sum(hazineh), 0), coalesce(sum(price), 0)"
                                        " from TableTamirat where dt >= ?1 and dt <= ?2"),
                         {14030000 + month * 100 + 1, 14030000 + month * 100 + 31});
    timing.floorMs = floor;
    finish(timing, document, pdf);
}

void benchCash(const QSqlDatabase& db, const QString& pdf)
{
    QElapsedTimer clock;
    clock.start();
    const cashreport::CashUp cashUp =
        cashreport::read(db, QStringLiteral("1403/01/01"), QStringLiteral("1403/12/30"));
    const report::Document document = cashreport::document(cashUp, QStringLiteral("تعمیرگاه"));
    Timing timing{"cash", int(cashUp.days.size()), clock.nsecsElapsed() / 1e6, 0};
    timing.floorMs = floorMs(db,
                             QStringLiteral("select dd, min(ddate) as ddate, username, kind, typeprice,"
                                            " sum(price) as total from TableRooznameh"
                                            " where dd between ?1 and ?2 and kind<>?3"
                                            " group by dd, username, kind, typeprice"
                                            " order by dd, username, kind, typeprice nulls first"),
                             {14030101, 14031230, int(journal::Kind::Opening)});
    finish(timing, document, pdf);
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const int jobs = argc > 1 ? std::atoi(argv[1]) : 100000;
    const QString only = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    QTemporaryDir dir;
    ManualClock journalClock{QDateTime()};
    Database db(QStringLiteral("bench"));
    db.setClock(journalClock);
    QString error, failed;
    const QString yearFile = yearDbPath(dir.path(), QStringLiteral("1403"));
    if (!db.open(commonDbPath(dir.path()), yearFile, &error, &failed)) {
        std::fprintf(stderr, "cannot open %s: %s\n", qPrintable(failed), qPrintable(error));
        return 1;
    }
    QElapsedTimer clock;
    clock.start();
    generateYear(db.handle(), journalClock, jobs);
    std::printf("%d jobs generated in %lld ms, peak %ld MB before the reports\n", jobs,
                qlonglong(clock.elapsed()), peakMegabytes());
    std::fflush(stdout);
    SharedState state;
    state.FiscalYear = QStringLiteral("1403");
    state.TodaySolarDate = QStringLiteral("1403/08/18");
    state.ShopName = QStringLiteral("تعمیرگاه");
    lookAtPreview = argc > 3 && QLatin1String(argv[3]) == QLatin1String("look");
    const bool withPdf = argc <= 3;
    const QString pdf = withPdf ? dir.filePath(QStringLiteral("report.pdf")) : QString();
    const auto wanted = [&only](const char* name) { return only.isEmpty() || only == QLatin1String(name); };
    if (wanted("work"))
        benchWork(db.handle(), pdf);
    if (wanted("debtors"))
        benchDebtors(state, db.handle(), pdf);
    if (wanted("chart"))
        benchChart(state, db.handle(), pdf);
    if (wanted("cash"))
        benchCash(db.handle(), pdf);
    return 0;
}
