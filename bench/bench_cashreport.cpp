// Times the cash report on a busy shop's year: 100,000 jobs, 150,000 payment
// rows and their 150,000 journal rows spread over the year by four users. The
// year's cash-up should show its first page within one second. Build it
// optimised (-DCMAKE_BUILD_TYPE=RelWithDebInfo) and run: bench_cashreport [jobs] [payments]
#include "accounts/journal.h"
#include "core/solardate.h"
#include "data/database.h"
#include "data/dataroot.h"
#include "data/sql.h"
#include "manualclock.h"
#include "print/reportrenderer.h"
#include "reports/cash/cashreport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// Stored as UTF-8 and turned into QString where used. generateYear draws an index with
// random.bounded(4), so that bound has to follow the number of names here.
const char* const kUsers[] = {"مدیر", "رضا", "مینا", "سارا"};

// `clock` is the one `db` stamps its journal rows by; it is moved to each payment's day.
void generateYear(const QSqlDatabase& db, ManualClock& clock, int jobs, int payments)
{
    // The fixed seed gives the same kinds, amounts, jobs and users on each run with the same
    // counts, so the times of two runs can be compared.
    QRandomGenerator random(1403);
    // One transaction spans all the inserts; without it SQLite would commit each one on its own,
    // which is far slower. A throw below leaves before commit() is reached.
    Transaction tx(db);
    QSqlQuery job(db);
    job.prepare("insert into TableTamirat(code, customer, price, st_price, dd) values (?, ?, ?, ?, ?)");
    for (int code = 1; code <= jobs; ++code) {
        job.addBindValue(code);
        job.addBindValue(QStringLiteral("مشتری %1").arg(code));
        job.addBindValue(500000);
        job.addBindValue(QStringLiteral("500,000"));
        job.addBindValue(14030101);
        if (!job.exec())
            throw DbError(QStringLiteral("job not written"));
    }
    QSqlQuery row(db);
    row.prepare("insert into TablePrice(id_tamirat, typeprice, ddate, dd, price, st_price) values (?, ?, ?, "
                "?, ?, ?)");
    const QDate first = *solar::toGregorian(QStringLiteral("1403/01/01"));
    for (int i = 0; i < payments; ++i) {
        // Spreads the rows evenly in date order: with 150,000 payments, rows 0 to 410 fall on the
        // first day, row 411 gives 150,015 / 150,000 = 1, the second day, and the last row lands
        // on day 364. The qint64 keeps the product from overflowing an int at larger counts.
        const QDate day = first.addDays(qint64(i) * 365 / payments);
        const QString date = solar::text(day);
        const int kind = random.bounded(3);
        const qint64 amount = 1000 * (1 + random.bounded(300));
        const QString jobId = QString::number(1 + random.bounded(jobs));
        row.addBindValue(jobId);
        row.addBindValue(kind);
        row.addBindValue(date);
        row.addBindValue(*solar::dateKey(date));
        row.addBindValue(amount);
        row.addBindValue(QString::number(amount));
        if (!row.exec())
            throw DbError(QStringLiteral("payment not written"));
        // The entry passed to append() is given neither user nor time, so both are set beforehand.
        // The time runs from 08:00:00 to 17:59:59 and starts again after 36,000 rows.
        setUserOf(db, QString::fromUtf8(kUsers[random.bounded(4)]));
        clock.current = QDateTime(day, QTime(8, 0).addSecs(i % 36000));
        journal::append(
            db, {journal::Kind::PaymentBooked, kind, jobId, QString(), amount, amount, 0, std::nullopt});
    }
    tx.commit();
}

// Reads, lays out and paints the first page of the cash-up; returns the milliseconds of each step.
void timeCashUp(const QSqlDatabase& db, const QString& from, const QString& to, const char* what)
{
    QElapsedTimer clock;
    clock.start();
    const cashreport::CashUp cashUp = cashreport::read(db, from, to);
    const qint64 readMs = clock.elapsed();
    const report::Document document = cashreport::document(cashUp, QStringLiteral("تعمیرگاه"));
    // The clock keeps running, so a step is the difference from the reading before. Pagination and
    // painting count only in the total.
    const qint64 layoutMs = clock.elapsed() - readMs;
    const QVector<report::Page> pages = report::paginate(document);
    // 96 dots to the inch of 25.4 mm, about 3.78 to the millimetre; a side of 210 mm becomes 794
    // pixels.
    const double dotsPerMm = 96 / 25.4;
    const QSizeF sizeMm = document.page.sizeMm();
    QImage image(qRound(sizeMm.width() * dotsPerMm), qRound(sizeMm.height() * dotsPerMm),
                 QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    report::paintPage(painter, document, pages.first(), 1, int(pages.size()), dotsPerMm);
    painter.end();
    const qint64 totalMs = clock.elapsed();
    std::printf(
        "%-28s rows %6lld  pages %4lld  read %5lld ms  layout %5lld ms  first page shown after %5lld ms%s\n",
        what, qlonglong(document.rowCount), qlonglong(pages.size()), qlonglong(readMs), qlonglong(layoutMs),
        qlonglong(totalMs), totalMs <= 1000 ? "" : "  ** over one second **");
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int jobs = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int payments = argc > 2 ? std::atoi(argv[2]) : 150000;
    // Declared before db, so the folder is removed only after the database object is gone;
    // journalClock outlives db in the same way.
    QTemporaryDir dir;
    ManualClock journalClock{QDateTime()};
    Database db(QStringLiteral("bench"));
    db.setClock(journalClock);
    QString error, failed;
    if (!db.open(commonDbPath(dir.path()), yearDbPath(dir.path(), QStringLiteral("1403")), &error, &failed)) {
        std::fprintf(stderr, "cannot open %s: %s\n", qPrintable(failed), qPrintable(error));
        return 1;
    }
    QElapsedTimer clock;
    clock.start();
    generateYear(db.handle(), journalClock, jobs, payments);
    std::printf("%d jobs, %d payment rows and journal rows generated in %lld ms\n", jobs, payments,
                qlonglong(clock.elapsed()));
    // 1403 is a leap year, so 12/30 exists. The shorter ranges run later in the same process and
    // may gain from pages already cached.
    timeCashUp(db.handle(), QStringLiteral("1403/01/01"), QStringLiteral("1403/12/30"), "a full year");
    timeCashUp(db.handle(), QStringLiteral("1403/07/01"), QStringLiteral("1403/07/30"), "a month");
    timeCashUp(db.handle(), QStringLiteral("1403/07/15"), QStringLiteral("1403/07/15"), "one busy day");
    return 0;
}
