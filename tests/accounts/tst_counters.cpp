#include "accounts/payments.h"
#include "accounts/wallet.h"
#include "accountsfixture.h"
#include "data/database.h"
#include "jobs/intakeservice.h"
#include "jobs/jobsrepository.h"

#include <QApplication>
#include <QMutex>
#include <QProcess>
#include <QThread>
#include <QtTest>
#include <stdexcept>

// Several counters on one shop's server at the same moment: payments on one
// job from one wallet, and intakes taking new codes. Each counter has its own
// connection, first as threads of this program, then as programs of their own
// (this test started again with "--counter"). Nothing may be lost and no two
// jobs may share a new code.
class TestCounters : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void racingCounters_data();
    void racingCounters();
};

namespace {

constexpr int kTimesEach = 25;
constexpr qint64 kAmount = 1000;
constexpr qint64 kWallet = 10'000'000;
constexpr qint64 kPrice = 50'000'000;

// One counter: its own connection and what the program hands its services.
struct Counter : ScreenContext
{
    Counter(const DatabaseServer& server, const QString& name) : ScreenContext(db), db(name)
    {
        db.setServer(server);
        QString error;
        if (!db.openYearOnServer(QStringLiteral("1403"), &error))
            throw std::runtime_error(("counter cannot open the server: " + error).toStdString());
    }

    // Pays kAmount from the account's wallet on the job, `times` times.
    void pay(const QString& jobId, const QString& accountId, int times)
    {
        state.SelectedId = jobId;
        state.SelectedAccountId = accountId;
        state.PaymentKind = payments::FromWallet;
        state.EditMode = 1;
        state.JobPrice = kPrice;
        state.AccountWallet = kWallet;
        const payments::Ledger ledger(db.handle());
        for (int i = 0; i < times; ++i) {
            if (const auto refusal =
                    ledger.add(state, QString::number(kAmount), QStringLiteral("1403/08/18")))
                throw std::runtime_error(refusal->message.toStdString());
        }
    }

    // Takes in `times` devices, each with the code the dialog would propose.
    void takeIn(int times)
    {
        state.EditMode = 1;
        IntakeService intake(ctx);
        for (int i = 0; i < times; ++i) {
            const QString proposed = QString::number(JobsRepository(db.handle()).proposedCode());
            intake.save({proposed, QString(), QStringLiteral("گوشی"), QString(),
                         QStringLiteral("09120000000"), QStringLiteral("مشتری"), QStringLiteral("1403/08/18"),
                         QStringLiteral("صفحه"), proposed});
        }
    }

    void run(const QString& task, const QString& jobId, const QString& accountId, int times)
    {
        if (task == QLatin1String("pay"))
            pay(jobId, accountId, times);
        else
            takeIn(times);
    }

    Database db;
};

QStringList serverArguments(const DatabaseServer& server)
{
    return {server.host, QString::number(server.port), server.user, server.name};
}

// The "--counter task job account times host port user database" form of this program.
int runAsCounter(const QStringList& args)
{
    DatabaseServer server;
    server.engine = DatabaseServer::Engine::Postgresql;
    server.host = args.value(6);
    server.port = args.value(7).toInt();
    server.user = args.value(8);
    server.name = args.value(9);
    try {
        Counter(server, QStringLiteral("counter"))
            .run(args.value(2), args.value(3), args.value(4), args.value(5).toInt());
    } catch (const std::exception& e) {
        qCritical("counter failed: %s", e.what());
        return 1;
    }
    return 0;
}

} // namespace

void TestCounters::init()
{
    if (!testengine::onServer())
        QSKIP("several counters share a PostgreSQL server; SQLite serves one counter");
}

void TestCounters::racingCounters_data()
{
    QTest::addColumn<QString>("task");
    QTest::addColumn<bool>("asProcesses");
    QTest::newRow("payments, threads") << "pay" << false;
    QTest::newRow("payments, processes") << "pay" << true;
    QTest::newRow("intakes, threads") << "takeIn" << false;
    QTest::newRow("intakes, processes") << "takeIn" << true;
}

void TestCounters::racingCounters()
{
    QFETCH(QString, task);
    QFETCH(bool, asProcesses);
    TestEnv env;
    const QString account = fixture::addCustomer(env, "تعمیرگاه نور", 0);
    // The wallet's money comes in through the books, as the program would put it there.
    QVERIFY(wallet::raiseOrLower(env.sql(), account, QString::number(kWallet), 1) == wallet::Outcome::Done);
    const QString job = fixture::addJob(env, kPrice, account, "تعمیرگاه نور");
    const DatabaseServer server = env.db.server();

    QStringList failures;
    if (asProcesses) {
        QList<QProcess*> counters;
        for (int i = 0; i < 2; ++i) {
            auto* counter = new QProcess(this);
            counter->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            counter->start(QCoreApplication::applicationFilePath(),
                           QStringList{"--counter", task, job, account, QString::number(kTimesEach)} +
                               serverArguments(server));
            counters << counter;
        }
        for (QProcess* counter : counters) {
            if (!counter->waitForFinished(120'000) || counter->exitCode() != 0)
                failures << QStringLiteral("counter process failed");
            delete counter;
        }
    } else {
        QList<QThread*> counters;
        QMutex lock;
        for (int i = 0; i < 2; ++i) {
            counters << QThread::create([&, i] {
                try {
                    Counter(server, QStringLiteral("counter-%1").arg(i)).run(task, job, account, kTimesEach);
                } catch (const std::exception& e) {
                    const QMutexLocker locked(&lock);
                    failures << QString::fromUtf8(e.what());
                }
            });
        }
        for (QThread* counter : counters)
            counter->start();
        for (QThread* counter : counters) {
            counter->wait();
            delete counter;
        }
    }
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join('\n')));

    const qint64 booked = 2 * kTimesEach * kAmount;
    if (task == QLatin1String("pay")) {
        QCOMPARE(fixture::number(env, "select count(*) from TablePrice"), 2 * kTimesEach);
        QCOMPARE(fixture::number(env, "select sum(price) from TablePrice"), booked);
        QCOMPARE(fixture::number(env, "select mandeh from TableTamirat where id=:j", {{"j", job}}),
                 kPrice - booked);
        QCOMPARE(fixture::number(env, "select amount from TableTamirkar where id=:a", {{"a", account}}),
                 kWallet - booked);
        // The books and the journal tell the same story.
        QCOMPARE(fixture::number(env, "select sum(wallet_change) from TableRooznameh where tamirkar_id=:a",
                                 {{"a", account}}),
                 kWallet - booked);
    } else {
        // The fixture's job holds code 1; every intake got a code of its own.
        QCOMPARE(fixture::number(env, "select count(*) from TableTamirat"), 2 * kTimesEach + 1);
        QCOMPARE(fixture::number(env, "select count(distinct code) from TableTamirat"), 2 * kTimesEach + 1);
        QCOMPARE(fixture::number(env, "select max(code) from TableTamirat"), 2 * kTimesEach + 1);
    }
}

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.value(1) == QLatin1String("--counter"))
        return runAsCounter(args);
    TestCounters test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_counters.moc"
