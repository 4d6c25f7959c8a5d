#include "accounts/accountcustomers.h"
#include "accounts/journal.h"
#include "accounts/payments.h"
#include "accounts/settlement.h"
#include "accounts/ui/ledgerstate.h"
#include "accounts/wallet.h"
#include "accountsfixture.h"
#include "data/database.h"
#include "jobs/deliveryservice.h"
#include "jobs/intakeservice.h"
#include "jobs/job.h"
#include "jobs/jobsrepository.h"
#include "jobs/repairservice.h"
#include "jobs/returnservice.h"

#include <QApplication>
#include <QMutex>
#include <QProcess>
#include <QSet>
#include <QThread>
#include <QWaitCondition>
#include <QtTest>
#include <atomic>
#include <optional>
#include <stdexcept>
#include <utility>

// Several counters on one shop's server at the same moment: payments on one
// job from one wallet, and intakes taking new codes. Each counter has its own
// connection, first as threads of this program, then as programs of their own
// (this test started again with "--counter"). Nothing may be lost and no two
// jobs may share a new code. Then two different money steps on one job or one
// wallet, started together round after round: whichever comes first, the
// books must add up, and neither may hang, fail or have to start again.
class TestCounters : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void racingCounters_data();
    void racingCounters();
    void racingSteps_data();
    void racingSteps();
    void deadlockedStepStartsAgain_data();
    void deadlockedStepStartsAgain();
    void yearCarriedOnceByTwoCounters();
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

    // Books `amount` of `kind` on the job as the payments window would, the
    // window having read the job's price and paid sum before.
    std::optional<Refusal> payOnce(const QString& jobId, const QString& accountId, int kind, qint64 amount,
                                   qint64 priceSeen = kPrice, qint64 paidSeen = 0)
    {
        state.SelectedId = jobId;
        state.SelectedAccountId = accountId;
        state.PaymentKind = kind;
        state.EditMode = 1;
        state.JobPrice = priceSeen;
        state.JobPaidSum = paidSeen;
        state.AccountWallet = kWallet;
        return payments::Ledger(db.handle())
            .add(ledgerstate::booking(state, QString::number(amount), QStringLiteral("1403/08/18")));
    }

    // Pays kAmount from the account's wallet on the job, `times` times.
    void pay(const QString& jobId, const QString& accountId, int times)
    {
        for (int i = 0; i < times; ++i) {
            if (const auto refusal = payOnce(jobId, accountId, payments::FromWallet, kAmount))
                throw std::runtime_error(refusal->message.toStdString());
        }
    }

    // Takes in `times` devices, each with the code the dialog would propose.
    void takeIn(int times)
    {
        const IntakeService intake(db.handle());
        for (int i = 0; i < times; ++i) {
            const QString proposed = QString::number(JobsRepository(db.handle()).proposedCode());
            intake.create({proposed, QString(), QStringLiteral("گوشی"), QString(),
                           QStringLiteral("09120000000"), QStringLiteral("مشتری"),
                           QStringLiteral("1403/08/18"), QStringLiteral("صفحه"), proposed});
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

// The rows a race of two steps works on, booked through the program's own
// steps so that the books and the journal agree before the race.
struct Shop
{
    QString account;            // the wallet the steps book on
    QString longJob;            // a job owing enough for every round's payment
    QStringList roundJobs;      // one job per round, paid `prepaid` each
    QStringList bookedPayments; // one wallet payment per round on the long job
    QStringList roundAccounts;  // one empty wallet per round that no job names
    qint64 prepaid = 0;
};

constexpr int kRounds = 8;
constexpr qint64 kRoundPrice = 300'000;
constexpr qint64 kPrepaid = 120'000;
constexpr qint64 kBooked = 40'000;
constexpr qint64 kRaise = 7'000;
constexpr qint64 kFee = 450'000;
const QString kShopName = QStringLiteral("تعمیرگاه نور");

// What one counter's steps moved, as their answers tell it.
struct Tally
{
    qint64 wallet = 0;
    QHash<QString, qint64> paid;
    QHash<QString, qint64> price;
    QSet<QString> returned;
    QSet<QString> deletedJobs;
    QHash<QString, qint64> roundWallets;
    QSet<QString> deletedAccounts;

    void add(const Tally& other)
    {
        wallet += other.wallet;
        for (auto it = other.paid.cbegin(); it != other.paid.cend(); ++it)
            paid[it.key()] += it.value();
        price.insert(other.price);
        returned += other.returned;
        deletedJobs += other.deletedJobs;
        for (auto it = other.roundWallets.cbegin(); it != other.roundWallets.cend(); ++it)
            roundWallets[it.key()] += it.value();
        deletedAccounts += other.deletedAccounts;
    }
};

[[noreturn]] void refused(const QString& step, const QString& why)
{
    throw std::runtime_error((step + QStringLiteral(" refused: ") + why).toStdString());
}

using Step = std::function<void(Counter&, const Shop&, int round, Tally&)>;

// The money steps of the screens, one round each.
const QHash<QString, Step>& steps()
{
    static const QHash<QString, Step> byName{
        {"payLongJob",
         [](Counter& counter, const Shop& shop, int, Tally& tally) {
             if (const auto refusal =
                     counter.payOnce(shop.longJob, shop.account, payments::FromWallet, kAmount))
                 refused("payment", refusal->message);
             tally.wallet -= kAmount;
             tally.paid[shop.longJob] += kAmount;
         }},
        // The window opened before the other counter's step: what it read may be old by now.
        {"payRoundJob",
         [](Counter& counter, const Shop& shop, int round, Tally& tally) {
             const QString job = shop.roundJobs[round];
             const auto refusal =
                 counter.payOnce(job, shop.account, payments::FromWallet, kAmount, kRoundPrice, shop.prepaid);
             if (refusal && refusal->message != payments::kAboveOwed)
                 refused("payment", refusal->message);
             if (!refusal) {
                 tally.wallet -= kAmount;
                 tally.paid[job] += kAmount;
             }
         }},
        {"returnRoundJob",
         [](Counter& counter, const Shop& shop, int round, Tally& tally) {
             const QString job = shop.roundJobs[round];
             ReturnService(counter.db.handle())
                 .save(job, {QStringLiteral("1403/08/18"), QStringLiteral("قطعه نبود")},
                       {shop.account, shop.prepaid});
             tally.wallet += shop.prepaid;
             tally.returned << job;
         }},
        {"deleteBookedPayment",
         [](Counter& counter, const Shop& shop, int round, Tally& tally) {
             counter.state.SelectedId = shop.longJob;
             counter.state.SelectedAccountId = shop.account;
             payments::Ledger(counter.db.handle())
                 .remove(counter.state.SelectedId, counter.state.SelectedAccountId,
                         shop.bookedPayments[round]);
             tally.wallet += kBooked;
             tally.paid[shop.longJob] -= kBooked;
         }},
        {"deliverRoundJob",
         [](Counter& counter, const Shop& shop, int round, Tally& tally) {
             DeliveredJob job{shop.roundJobs[round], shop.account, kRoundPrice, shop.prepaid};
             const auto refusal = DeliveryService(counter.db.handle())
                                      .save(job, {QString::number(kRoundPrice), QStringLiteral("1403/08/18"),
                                                  QStringLiteral("تحویل شد")});
             if (refusal)
                 refused("delivery", refusal->message);
             // Money typed at delivery is taken only on a job nothing was paid on.
             if (!DeliveryService::belongsInPayments(job, {QString::number(kRoundPrice), {}, {}}))
                 tally.paid[job.id] += kRoundPrice;
         }},
        {"repairRoundJob",
         [](Counter& counter, const Shop& shop, int round, Tally& tally) {
             RepairService(counter.db.handle())
                 .save(shop.roundJobs[round], {QString::number(kFee), QStringLiteral("1000"),
                                               QStringLiteral("1403/08/18"), QStringLiteral("تعویض قطعه")});
             tally.price[shop.roundJobs[round]] = kFee;
         }},
        {"deleteRoundJob",
         [](Counter& counter, const Shop& shop, int round, Tally& tally) {
             if (JobsRepository(counter.db.handle()).deleteJob(shop.roundJobs[round]))
                 tally.deletedJobs << shop.roundJobs[round];
         }},
        {"raiseWallet",
         [](Counter& counter, const Shop& shop, int, Tally& tally) {
             const auto outcome =
                 wallet::raiseOrLower(counter.db.handle(), shop.account, QString::number(kRaise), 1);
             if (outcome != wallet::Outcome::Done)
                 refused("wallet raise", wallet::message(outcome));
             tally.wallet += kRaise;
         }},
        {"renameCustomer",
         [](Counter& counter, const Shop& shop, int round, Tally&) {
             const QString name =
                 kShopName + QStringLiteral(" %1-%2").arg(counter.db.handle().connectionName()).arg(round);
             const QString refusal =
                 AccountCustomers(counter.db.handle())
                     .edit(shop.account, QString(), {name, QStringLiteral("09120000000"), {}});
             if (!refusal.isEmpty())
                 refused("customer edit", refusal);
         }},
        {"raiseRoundAccount",
         [](Counter& counter, const Shop& shop, int round, Tally& tally) {
             const QString account = shop.roundAccounts[round];
             const auto outcome =
                 wallet::raiseOrLower(counter.db.handle(), account, QString::number(kRaise), 1);
             if (outcome == wallet::Outcome::Done)
                 tally.roundWallets[account] += kRaise;
             else if (outcome != wallet::Outcome::NoAccount)
                 refused("wallet raise", wallet::message(outcome));
         }},
        {"deleteRoundAccount",
         [](Counter& counter, const Shop& shop, int round, Tally& tally) {
             const QString account = shop.roundAccounts[round];
             const QString refusal =
                 AccountCustomers(counter.db.handle()).remove(account, QStringLiteral("مشتری %1").arg(round));
             if (refusal.isEmpty())
                 tally.deletedAccounts << account;
             else if (refusal != AccountCustomers::kHasMoney)
                 refused("customer deletion", refusal);
         }},
    };
    return byName;
}

// Lets both counters start each round at the same moment.
class StartLine
{
public:
    void arrive()
    {
        const QMutexLocker locked(&m_mutex);
        if (++m_arrived == 2) {
            m_arrived = 0;
            ++m_round;
            m_started.wakeAll();
            return;
        }
        const int round = m_round;
        while (round == m_round) {
            if (!m_started.wait(&m_mutex, QDeadlineTimer(30'000)))
                throw std::runtime_error("the other counter never came to the start of the round");
        }
    }

private:
    QMutex m_mutex;
    QWaitCondition m_started;
    int m_arrived = 0;
    int m_round = 0;
};

// Counts the steps the server gave up and that had to start again: with every
// step taking its locks in one order there is no deadlock to break.
std::atomic<int> g_startedAgain{0};
QtMessageHandler g_previousHandler = nullptr;

void countStartsAgain(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.contains(QLatin1String("starting again")))
        ++g_startedAgain;
    g_previousHandler(type, context, message);
}

// Runs `counter` for counters 0 and 1, each on a thread of its own, and gives
// back what they threw, one line each; a counter still waiting after two
// minutes ends the program. Steps that had to start again are counted meanwhile.
QStringList runTogether(const std::function<void(int)>& counter)
{
    QStringList failures;
    QMutex failuresLock;
    QList<QThread*> threads;
    for (int i = 0; i < 2; ++i) {
        threads << QThread::create([&, i] {
            try {
                counter(i);
            } catch (const std::exception& e) {
                const QMutexLocker locked(&failuresLock);
                failures << QString::fromUtf8(e.what());
            }
        });
    }
    g_startedAgain = 0;
    g_previousHandler = qInstallMessageHandler(countStartsAgain);
    for (QThread* thread : threads)
        thread->start();
    for (QThread* thread : threads) {
        if (!thread->wait(QDeadlineTimer(120'000))) {
            // Left running: ending the program is the only way out of a hung counter.
            qFatal("a counter is still waiting after two minutes");
        }
    }
    qInstallMessageHandler(g_previousHandler);
    qDeleteAll(threads);
    return failures;
}

Shop openShop(TestEnv& env, qint64 prepaid)
{
    Shop shop;
    shop.prepaid = prepaid;
    shop.account = addAccount(env, AccountRow(kShopName));
    if (wallet::raiseOrLower(env.sql(), shop.account, QString::number(kWallet), 1) != wallet::Outcome::Done)
        throw std::runtime_error("the wallet cannot be filled");
    shop.longJob = addJob(env, JobRow::priced(kPrice).account(shop.account, kShopName));
    Counter setup(env.db.server(), QStringLiteral("setup"));
    const auto book = [&](const QString& job, int kind, qint64 amount, qint64 price) {
        if (const auto refusal = setup.payOnce(job, shop.account, kind, amount, price, 0))
            throw std::runtime_error(refusal->message.toStdString());
        return fixture::lastId(env, QStringLiteral("TablePrice"));
    };
    for (int round = 0; round < kRounds; ++round) {
        shop.bookedPayments << book(shop.longJob, payments::FromWallet, kBooked, kPrice);
        const QString job = addJob(env, JobRow::priced(kRoundPrice).account(shop.account, kShopName));
        if (prepaid > 0)
            book(job, payments::Received, prepaid, kRoundPrice);
        shop.roundJobs << job;
        shop.roundAccounts << addAccount(env, AccountRow(QStringLiteral("مشتری %1").arg(round)));
    }
    // Every job starts with the remaining amount and status its payments give.
    for (const QString& job : QStringList{shop.longJob} + shop.roundJobs)
        calcu(env.sql(), job);
    return shop;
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
    const QString account = addAccount(env, AccountRow("تعمیرگاه نور"));
    // The wallet's money comes in through the books, as the program would put it there.
    QVERIFY(wallet::raiseOrLower(env.sql(), account, QString::number(kWallet), 1) == wallet::Outcome::Done);
    const QString job = addJob(env, JobRow::priced(kPrice).account(account, "تعمیرگاه نور"));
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
        failures = runTogether([&](int i) {
            Counter(server, QStringLiteral("counter-%1").arg(i)).run(task, job, account, kTimesEach);
        });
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

void TestCounters::racingSteps_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<qint64>("prepaid");
    QTest::newRow("return vs payment on one job") << "returnRoundJob"
                                                  << "payRoundJob" << kPrepaid;
    QTest::newRow("wallet payment on one job vs return crediting the wallet from another")
        << "payLongJob"
        << "returnRoundJob" << kPrepaid;
    QTest::newRow("payment delete vs payment add") << "deleteBookedPayment"
                                                   << "payLongJob" << qint64(0);
    QTest::newRow("delivery's counter payment vs payment") << "deliverRoundJob"
                                                           << "payRoundJob" << qint64(0);
    QTest::newRow("repair vs payment") << "repairRoundJob"
                                       << "payRoundJob" << kPrepaid;
    QTest::newRow("job deleted vs payment") << "deleteRoundJob"
                                            << "payRoundJob" << qint64(0);
    QTest::newRow("wallet raised by hand vs wallet payment") << "raiseWallet"
                                                             << "payLongJob" << qint64(0);
    QTest::newRow("customer edited vs wallet payment") << "renameCustomer"
                                                       << "payLongJob" << qint64(0);
    QTest::newRow("wallet raised vs customer deleted") << "raiseRoundAccount"
                                                       << "deleteRoundAccount" << qint64(0);
}

void TestCounters::racingSteps()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(qint64, prepaid);
    TestEnv env;
    const Shop shop = openShop(env, prepaid);
    const DatabaseServer server = env.db.server();

    StartLine startLine;
    Tally tallies[2];
    const QStringList stepNames{first, second};
    const QStringList failures = runTogether([&](int i) {
        Counter counter(server, QStringLiteral("counter-%1").arg(i));
        QStringList refusals;
        for (int round = 0; round < kRounds; ++round) {
            startLine.arrive();
            try {
                steps().value(stepNames[i])(counter, shop, round, tallies[i]);
            } catch (const std::exception& e) {
                refusals << QStringLiteral("round %1: %2").arg(round).arg(QString::fromUtf8(e.what()));
            }
        }
        if (!refusals.isEmpty())
            throw std::runtime_error(refusals.join('\n').toStdString());
    });
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join('\n')));
    QCOMPARE(g_startedAgain.load(), 0);

    Tally tally;
    tally.add(tallies[0]);
    tally.add(tallies[1]);
    const qint64 wallet = kWallet - kRounds * kBooked + tally.wallet;
    QCOMPARE(fixture::number(env, "select amount from TableTamirkar where id=:a", {{"a", shop.account}}),
             wallet);
    QCOMPARE(fixture::number(env, "select sum(wallet_change) from TableRooznameh where tamirkar_id=:a",
                             {{"a", shop.account}}),
             wallet);

    for (const QString& job : QStringList{shop.longJob} + shop.roundJobs) {
        const bool returned = tally.returned.contains(job);
        const qint64 paidBefore = job == shop.longJob ? kRounds * kBooked : prepaid;
        const qint64 paid = returned ? 0 : paidBefore + tally.paid.value(job);
        const qint64 price =
            returned ? 0 : tally.price.value(job, job == shop.longJob ? kPrice : kRoundPrice);
        const QVariantMap ofJob{{"j", job}};
        QCOMPARE(
            fixture::number(env, "select coalesce(sum(price), 0) from TablePrice where id_tamirat=:j", ofJob),
            paid);
        QCOMPARE(fixture::number(env,
                                 "select coalesce(sum(paid_change), 0) from TableRooznameh"
                                 " where id_tamirat=:j",
                                 ofJob),
                 paid);
        if (tally.deletedJobs.contains(job)) {
            // Only a job nothing was paid on goes, and no payment lands on it afterwards.
            QCOMPARE(paid, 0);
            QCOMPARE(fixture::number(env, "select count(*) from TableTamirat where id=:j", ofJob), 0);
            continue;
        }
        QCOMPARE(fixture::number(env, "select price from TableTamirat where id=:j", ofJob), price);
        QCOMPARE(fixture::number(env, "select mandeh from TableTamirat where id=:j", ofJob), price - paid);
        // No job is ever paid above its price.
        QVERIFY2(price - paid >= 0,
                 qPrintable(QStringLiteral("job %1 paid %2 of %3").arg(job).arg(paid).arg(price)));
        const QString status = returned        ? jobstatus::kUnrepairable
                               : price == paid ? settlement::kSettled
                                               : settlement::kDebtor;
        QCOMPARE(scalar(env.sql(), "select status from TableTamirat where id=:j", ofJob).toString(), status);
    }

    for (const QString& account : shop.roundAccounts) {
        const QVariantMap ofAccount{{"a", account}};
        const bool deleted = tally.deletedAccounts.contains(account);
        // Money raised on a wallet that was deleted after all would be lost.
        QVERIFY2(!deleted || tally.roundWallets.value(account) == 0,
                 qPrintable(QStringLiteral("wallet %1 raised, then deleted").arg(account)));
        QCOMPARE(fixture::number(env, "select count(*) from TableTamirkar where id=:a", ofAccount),
                 deleted ? 0 : 1);
        QCOMPARE(fixture::number(env,
                                 "select coalesce(sum(wallet_change), 0) from TableRooznameh"
                                 " where tamirkar_id=:a",
                                 ofAccount),
                 tally.roundWallets.value(account));
        if (!deleted)
            QCOMPARE(fixture::number(env, "select amount from TableTamirkar where id=:a", ofAccount),
                     tally.roundWallets.value(account));
    }
}

// Two steps that take the same two wallets in opposite orders: the server
// gives one of them up, and that one starts again and gets through.
void TestCounters::deadlockedStepStartsAgain_data()
{
    QTest::addColumn<bool>("insideAnother");
    QTest::newRow("a step of its own") << false;
    // Only the outer step could start again from its beginning.
    QTest::newRow("a step inside another transaction") << true;
}

void TestCounters::deadlockedStepStartsAgain()
{
    QFETCH(bool, insideAnother);
    TestEnv env;
    const QStringList accounts{addAccount(env, AccountRow("الف")), addAccount(env, AccountRow("ب"))};
    const DatabaseServer server = env.db.server();
    StartLine startLine;
    const QStringList failures = runTogether([&](int i) {
        Counter counter(server, QStringLiteral("counter-%1").arg(i));
        const QSqlDatabase db = counter.db.handle();
        std::optional<Transaction> outer;
        if (insideAnother)
            outer.emplace(db);
        bool firstAttempt = true;
        retryOnConflict(db, [&] {
            Transaction tx(db);
            runSql(db, "update TableTamirkar set amount=amount+1 where id=:a", {{"a", accounts[i]}});
            if (std::exchange(firstAttempt, false))
                startLine.arrive();
            runSql(db, "update TableTamirkar set amount=amount+1 where id=:a", {{"a", accounts[1 - i]}});
            tx.commit();
        });
        if (outer)
            outer->commit();
    });
    // The server gives up one of the two; the other gets through at once.
    QCOMPARE(g_startedAgain.load(), insideAnother ? 0 : 1);
    QCOMPARE(failures.size(), insideAnother ? 1 : 0);
    if (insideAnother)
        QVERIFY2(failures.first().contains(QLatin1String("deadlock")), qPrintable(failures.first()));
    const qint64 each = insideAnother ? 1 : 2;
    for (const QString& account : accounts)
        QCOMPARE(fixture::number(env, "select amount from TableTamirkar where id=:a", {{"a", account}}),
                 each);
}

// Two counters opening at once a year the journal does not know yet: its
// paid sums are carried in once, not once by each.
void TestCounters::yearCarriedOnceByTwoCounters()
{
    TestEnv env;
    QStringList jobs;
    for (int i = 1; i <= 20; ++i) {
        jobs << addJob(env, JobRow::priced(kRoundPrice));
        addPayment(env, PaymentRow(jobs.last()).kind(payments::Received).amount(i * 1000).on("1403/08/01"));
    }
    const DatabaseServer server = env.db.server();
    StartLine startLine;
    const QStringList failures = runTogether([&](int i) {
        Counter counter(server, QStringLiteral("counter-%1").arg(i));
        startLine.arrive();
        journal::carryYear(counter.db.handle());
    });
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join('\n')));
    QCOMPARE(fixture::number(env, "select count(*) from TableRooznameh where kind=:opening",
                             {{"opening", int(journal::Kind::Opening)}}),
             jobs.size());
    for (const QString& job : jobs)
        QCOMPARE(fixture::number(env, "select sum(paid_change) from TableRooznameh where id_tamirat=:j",
                                 {{"j", job}}),
                 fixture::number(env, "select sum(price) from TablePrice where id_tamirat=:j", {{"j", job}}));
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
