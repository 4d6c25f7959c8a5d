// Times the register on a busy shop's year: 100,000 generated jobs. Opening the
// register and every keystroke of its live search should answer within one
// frame (about 16 ms). Build it optimised, as the program is
// (-DCMAKE_BUILD_TYPE=RelWithDebInfo), and run: bench_register [jobs]
// With NURVEX_BENCH_PG="host=… port=… user=… dbname=…" the jobs go to that
// PostgreSQL database instead (its year 1403 is emptied first: give it a
// database of its own), and a job written by a second connection, as another
// counter would, is timed until it shows in the open register.
#include "app/appcontext.h"
#include "app/messages.h"
#include "app/programconfig.h"
#include "app/screens.h"
#include "core/clock.h"
#include "data/database.h"
#include "data/dataroot.h"
#include "data/sql.h"
#include "jobs/ui/jobregister.h"
#include "silentgsm.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <ctime>

namespace {

const char* const kFirstNames[] = {"علی",  "رضا",  "مریم", "زهرا", "حسین",
                                   "محمد", "سارا", "نرگس", "امیر", "کاوه"};
const char* const kLastNames[] = {"احمدی", "کریمی", "رضایی", "محمدی", "حسینی", "موسوی", "نوری", "صادقی"};
const char* const kDevices[] = {"گوشی سامسونگ", "لپ تاپ", "تلویزیون ال جی", "مانیتور",
                                "آیفون",        "تبلت",   "پرینتر"};
const char* const kAccounts[] = {"", "", "", "تعمیرگاه نور", "موبایل پارس", "الکترونیک امید", "فروشگاه مهر"};
const char* const kStatuses[] = {"نامشخص", "بدهکار", "تسویه شده", "غیرقابل تعمیر", ""};

// Taking the array by reference lets N be deduced, so the bound follows the list when entries are
// added. An entry that is repeated, such as the empty account name, is drawn more often.
template <size_t N> QString pick(const char* const (&values)[N], QRandomGenerator& random)
{
    return QString::fromUtf8(values[random.bounded(int(N))]);
}

void generateYear(const QSqlDatabase& db, int jobs)
{
    QRandomGenerator random(1403);
    Transaction tx(db);
    QSqlQuery insert(db);
    insert.prepare(
        "insert into TableTamirat(code, devicename, customer, tamirkar_name, phone, date_daryaft, dd,"
        " descr_kharabi, status, price, st_price) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    for (int code = 1; code <= jobs; ++code) {
        // Codes run through the year in order. Dividing by jobs + 1 keeps the month at 12 or
        // below: with 100,000 jobs, code 8,334 is the first in month 2 and code 100,000 gives 1 +
        // 11 = 12. The day is 1 to 29, which every solar month has; code 777 becomes 1403/01/24.
        const int month = 1 + code * 12 / (jobs + 1);
        const QString date =
            QString("1403/%1/%2").arg(month, 2, 10, QChar('0')).arg(1 + code % 29, 2, 10, QChar('0'));
        insert.addBindValue(code);
        insert.addBindValue(pick(kDevices, random));
        insert.addBindValue(pick(kFirstNames, random) + ' ' + pick(kLastNames, random));
        insert.addBindValue(pick(kAccounts, random));
        insert.addBindValue(QString("0912%1").arg(random.bounded(10000000), 7, 10, QChar('0')));
        insert.addBindValue(date);
        // remove() changes the string in place, so it works on a copy; 1403/01/24 gives the key
        // 14030124.
        insert.addBindValue(QString(date).remove('/').toLongLong());
        insert.addBindValue(QString("خرابی شماره %1").arg(code));
        insert.addBindValue(pick(kStatuses, random));
        insert.addBindValue(random.bounded(1, 5000) * 1000);
        insert.addBindValue(QString());
        if (!insert.exec())
            throw DbError("generating jobs failed");
    }
    tx.commit();
}

// Wall time, and the processor time of this program alone: on a busy
// machine the second says what the search itself costs.
class Stopwatch
{
public:
    Stopwatch() : m_cpu(std::clock()) { m_wall.start(); }
    double wallMs() const { return m_wall.nsecsElapsed() / 1e6; }
    // std::clock() counts the processor time of the whole process, other threads included, so this
    // can exceed the wall time.
    double processorMs() const { return double(std::clock() - m_cpu) * 1000.0 / CLOCKS_PER_SEC; }
    QString report() const
    {
        return QString("%1 ms (processor %2 ms)").arg(wallMs(), 7, 'f', 2).arg(processorMs(), 7, 'f', 2);
    }

private:
    QElapsedTimer m_wall;
    std::clock_t m_cpu;
};

// Sends each character as a press and a release, as a keyboard would. QLineEdit inserts the text
// on the press, and the watch starts after that, so only the work done in answer to the release is
// timed. Events the handlers post, such as repaints, are not in the figure.
void typeInto(QLineEdit* search, const QString& text)
{
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(search, &press);
        const Stopwatch watch;
        QApplication::sendEvent(search, &release);
        std::printf("  keystroke -> \"%s\": %s\n", qUtf8Printable(search->text()),
                    qUtf8Printable(watch.report()));
    }
}

} // namespace

int main(int argc, char* argv[])
{
    // Qt picks its platform plugin while QApplication is constructed, so this must come first. A
    // platform already named in the environment is kept; otherwise no display is needed.
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const int jobs = argc > 1 ? QString(argv[1]).toInt() : 100000;

    QTemporaryDir dir;
    Database db("bench");
    QString error, failed;
    const QString server = qEnvironmentVariable("NURVEX_BENCH_PG");
    // The server has to be set before onServer() chooses how the year is opened. On the server
    // branch failed stays empty and only error can explain a failure.
    if (!server.isEmpty())
        db.setServer(DatabaseServer::fromConnectionText(server));
    const bool opened =
        db.onServer() ? db.openYearOnServer("1403", &error)
                      : db.open(commonDbPath(dir.path()), yearDbPath(dir.path(), "1403"), &error, &failed);
    if (!opened) {
        std::fprintf(stderr, "cannot open %s: %s\n", qUtf8Printable(failed), qUtf8Printable(error));
        return 1;
    }
    std::printf("engine: %s\n", db.onServer() ? "PostgreSQL" : "SQLite");
    if (db.onServer())
        runSql(db.handle(), "delete from TableTamirat");
    QElapsedTimer timer;
    timer.start();
    generateYear(db.handle(), jobs);
    std::printf("generated %d jobs in %lld ms\n", jobs, timer.elapsed());

    SharedState state;
    state.Rights.fill(true);
    QtMessages messages;
    SystemClock clock;
    ProgramConfig config;
    SilentGsm gsm;
    ScreenRegistry screens;
    AppContext ctx{state, db, messages, clock, config, gsm, screens};

    JobRegister reg(ctx);
    // Started after the constructor, so only show() is timed here; the paint events handled by
    // processEvents() below are timed apart.
    const Stopwatch opening;
    reg.show();
    std::printf("register opened (all jobs, highest code first): %s\n", qUtf8Printable(opening.report()));
    {
        const Stopwatch painting;
        QCoreApplication::processEvents();
        std::printf("first painting of the window: %s\n", qUtf8Printable(painting.report()));
    }
    // The rest of the year is read between events; the longest event says
    // whether the window ever stopped answering for more than a frame.
    QElapsedTimer reading;
    reading.start();
    // The model is fetched once and used to the end, so the register must keep this same model on
    // the grid. The grid and the search field are found by object name; a renamed widget would
    // give a null pointer.
    const auto* list = reg.findChild<QAbstractItemView*>("DBGrid1")->model();
    double longestEvent = 0, longestProcessor = 0;
    // Ends only when the list has reached the number of generated jobs. One pass may handle
    // several events, so the figure is that of the longest pass; the two maxima may come from
    // different passes.
    while (list->rowCount() < jobs) {
        const Stopwatch event;
        QCoreApplication::processEvents();
        longestEvent = std::max(longestEvent, event.wallMs());
        longestProcessor = std::max(longestProcessor, event.processorMs());
    }
    std::printf("whole year listed after %lld ms; longest event meanwhile %.2f ms (processor %.2f ms)\n",
                reading.elapsed(), longestEvent, longestProcessor);

    auto* search = reg.findChild<QLineEdit*>("Edit1");
    // The texts differ in how much they match: 0912 begins every generated phone number, zzz
    // occurs in no generated text, and 50% holds a wildcard sign of SQL's LIKE. Each is typed from
    // an empty field, so 12 gives one time for 1 and one for 12.
    const QStringList typed = {"12", "رضا", "نور", "0912", "تسویه", "لپ", "zzz", "50%"};
    for (const QString& text : typed) {
        search->clear();
        std::printf("live search typing \"%s\":\n", qUtf8Printable(text));
        typeInto(search, text);
        const Stopwatch reload;
        reg.ViewTT();
        std::printf("  reload after a dialog: %s\n", qUtf8Printable(reload.report()));
    }
    // A dialog's save changes a job or adds one; the reload then reads only those.
    for (const char* change : {"update TableTamirat set customer = 'سامان نو' where code = 777",
                               "insert into TableTamirat(code, customer) values (100001, 'تازه')"}) {
        // The write and setText() stay outside the watch. No generated name contains the searched
        // one; the first change gives it to job 777, while the second adds a job without it.
        runSql(db.handle(), QString::fromUtf8(change));
        search->setText(QStringLiteral("سامان"));
        const Stopwatch reload;
        reg.ViewTT();
        std::printf("reload after \"%s\": %s\n", change, qUtf8Printable(reload.report()));
    }
    if (db.onServer()) {
        Database otherCounter("other counter");
        otherCounter.setServer(db.server());
        if (!otherCounter.openYearOnServer("1403", &error)) {
            std::fprintf(stderr, "second counter cannot open: %s\n", qUtf8Printable(error));
            return 1;
        }
        // Narrows the list to a text that no generated job holds but the new job does, so its
        // arrival shows as a changed row count. The count is taken after the reload.
        search->setText(QStringLiteral("دور"));
        reg.ViewTT();
        const int before = list->rowCount();
        const Stopwatch travel;
        runSql(otherCounter.handle(),
               "insert into TableTamirat(code, customer) values (100002, 'دور از اینجا')");
        // Events must be handled here for the open register to change. The wait ends after five
        // seconds, and an unchanged count is then printed as never. The time includes the write
        // itself.
        while (list->rowCount() == before && travel.wallMs() < 5000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        std::printf("a job saved at another counter shown after: %s%s\n", qUtf8Printable(travel.report()),
                    list->rowCount() == before ? " (never)" : "");
    }
    return 0;
}
