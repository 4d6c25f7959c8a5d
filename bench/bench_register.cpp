// Times the register on a busy shop's year: 100,000 generated jobs. Opening the
// register and every keystroke of its live search should answer within one
// frame (about 16 ms). Run: bench_register [jobs]
#include "app/appcontext.h"
#include "app/messages.h"
#include "app/programconfig.h"
#include "app/screens.h"
#include "core/clock.h"
#include "data/database.h"
#include "data/dataroot.h"
#include "data/sql.h"
#include "jobs/jobregister.h"
#include "jobs/sms/gsm.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>
#include <ctime>

namespace {

class SilentGsm final : public Gsm
{
public:
    void open_gsm() override {}
    void send_sms_gsm(const QString&, const QString&) override {}
    void close_gsm() override {}
};

const char* const kFirstNames[] = {"علی",  "رضا",  "مریم", "زهرا", "حسین",
                                   "محمد", "سارا", "نرگس", "امیر", "کاوه"};
const char* const kLastNames[] = {"احمدی", "کریمی", "رضایی", "محمدی", "حسینی", "موسوی", "نوری", "صادقی"};
const char* const kDevices[] = {"گوشی سامسونگ", "لپ تاپ", "تلویزیون ال جی", "مانیتور",
                                "آیفون",        "تبلت",   "پرینتر"};
const char* const kAccounts[] = {"", "", "", "تعمیرگاه نور", "موبایل پارس", "الکترونیک امید", "فروشگاه مهر"};
const char* const kStatuses[] = {"نامشخص", "بدهکار", "تسویه شده", "غیرقابل تعمیر", ""};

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
        const int month = 1 + code * 12 / (jobs + 1);
        const QString date =
            QString("1403/%1/%2").arg(month, 2, 10, QChar('0')).arg(1 + code % 29, 2, 10, QChar('0'));
        insert.addBindValue(code);
        insert.addBindValue(pick(kDevices, random));
        insert.addBindValue(pick(kFirstNames, random) + ' ' + pick(kLastNames, random));
        insert.addBindValue(pick(kAccounts, random));
        insert.addBindValue(QString("0912%1").arg(random.bounded(10000000), 7, 10, QChar('0')));
        insert.addBindValue(date);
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
    QString report() const
    {
        const double cpu = double(std::clock() - m_cpu) * 1000.0 / CLOCKS_PER_SEC;
        return QString("%1 ms (processor %2 ms)")
            .arg(m_wall.nsecsElapsed() / 1e6, 7, 'f', 2)
            .arg(cpu, 7, 'f', 2);
    }

private:
    QElapsedTimer m_wall;
    std::clock_t m_cpu;
};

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
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const int jobs = argc > 1 ? QString(argv[1]).toInt() : 100000;

    QTemporaryDir dir;
    Database db("bench");
    QString error, failed;
    if (!db.open(commonDbPath(dir.path()), yearDbPath(dir.path(), "1403"), &error, &failed)) {
        std::fprintf(stderr, "cannot open %s: %s\n", qUtf8Printable(failed), qUtf8Printable(error));
        return 1;
    }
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
    const Stopwatch opening;
    reg.show();
    std::printf("register opened (all jobs, highest code first): %s\n", qUtf8Printable(opening.report()));

    auto* search = reg.findChild<QLineEdit*>("Edit1");
    const QStringList typed = {"12", "رضا", "نور", "0912", "تسویه", "لپ", "zzz", "50%"};
    for (const QString& text : typed) {
        search->clear();
        std::printf("live search typing \"%s\":\n", qUtf8Printable(text));
        typeInto(search, text);
        const Stopwatch reload;
        reg.ViewTT();
        std::printf("  reload after a dialog: %s\n", qUtf8Printable(reload.report()));
    }
    return 0;
}
