/*
 * Runs money operations through the services and reads TableRooznameh back with plain SQL, so the
 * checks do not lean on the code that wrote the rows. Shop sets up one fixed position and turns an
 * Op into a service call, which lets the tests expect exact figures. RandomShop instead keeps one
 * database going through many steps and compares sums from the journal with the wallets and
 * payments. Both select a job in env.state and reload its paid sum and wallet before booking,
 * because bookings are built from that state. A failed write surfaces as DbError, which the
 * failure tests expect and the random run counts.
 */
#include "accounts/accountcustomers.h"
#include "accounts/journal.h"
#include "accounts/payments.h"
#include "accounts/ui/ledgerstate.h"
#include "accounts/wallet.h"
#include "accountsfixture.h"
#include "data/database.h"
#include "jobs/deliveryservice.h"
#include "jobs/returnservice.h"

#include <QRandomGenerator>
#include <QtTest>

using namespace fixture;

// The money journal: one row per movement in the movement's own transaction,
// rows that cannot be rewritten, balances carried in when it starts, and a
// long random run whose journal replays to every wallet and paid sum.
class TestJournal : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The first pair checks the content of the rows, the next two pairs check what happens when
    // the journal cannot be written or someone tries to alter it, and the last two tests check
    // whole sets of balances.
    void oneRowPerMovement_data();
    void oneRowPerMovement();
    void failedJournalWriteUndoesTheMovement_data();
    void failedJournalWriteUndoesTheMovement();
    void rowsAreNeverRewritten_data();
    void rowsAreNeverRewritten();
    void carriedBalances();
    void randomRunReplays();
};

namespace {

// Each value is one branch of Shop::run(). The failure test names its rows by the integer value,
// so a change of order renames those rows.
enum class Op {
    Received,
    Discount,
    FromWallet,
    DeleteWalletPayment,
    Raise,
    Lower,
    Return,
    Deliver,
    DeleteCustomer
};

// A customer holding 100,000 with a job of 300,000 on which 40,000 was received.
struct Shop
{
    explicit Shop(TestEnv& env) : env(env)
    {
        setUserOf(env.sql(), "سارا");
        // The clock is fixed so that date and time can be compared exactly. This day is 1403/08/18
        // in the Persian calendar, the same date that the bookings pass as text; raising or
        // lowering a wallet passes no date at all.
        env.clock.current = QDateTime(QDate(2024, 11, 8), QTime(9, 30, 5));
        account = addAccount(env, AccountRow("تعمیرگاه نور").wallet(100000));
        job = addJob(env, JobRow::priced(300000).account(account, "تعمیرگاه نور"));
        // Goes into the payments table without a journal row, as do the customer and the job, so a
        // test finds only the rows of the movement it runs.
        addPayment(env, PaymentRow(job).kind(payments::Received).amount(40000).on("1403/08/01"));
    }

    // Runs one movement through the program's own services.
    void run(Op op)
    {
        // The state is selected and reloaded for each movement, so a booking sees the sums now in
        // the tables: 40000 paid and 100000 in the wallet right after construction.
        SharedState& state = env.state;
        state.SelectedId = job;
        state.SelectedAccountId = account;
        state.JobPrice = 300000;
        const payments::Ledger ledger(env.sql());
        ledgerstate::reloadPaidSum(state, ledger);
        ledgerstate::reloadWallet(state, ledger);
        const auto book = [&](int kind, const QString& amount) {
            state.PaymentKind = kind;
            // A discount is booked under edit mode 2, the other two kinds under 1.
            state.EditMode = kind == payments::Discount ? 2 : 1;
            // A refusal comes back as a value, not as an exception. None of the amounts used here
            // should be refused, so a refusal fails the test with its message.
            if (const auto refused = ledger.add(ledgerstate::booking(state, amount, "1403/08/18")))
                QFAIL(qPrintable(refused->message));
        };
        switch (op) {
        case Op::Received:
            book(payments::Received, "10,000");
            break;
        case Op::Discount:
            book(payments::Discount, "5,000");
            break;
        case Op::FromWallet:
            book(payments::FromWallet, "30,000");
            break;
        case Op::DeleteWalletPayment:
            // Inserted directly, so neither the wallet nor the journal knows of this payment.
            // Deleting it then leaves a single journal row, and giving the 20000 back takes the
            // wallet from 100000 to 120000.
            env.exec("insert into TablePrice(id_tamirat, tamirkar_id, typeprice, price, st_price)"
                     " values (:j, :a, 2, 20000, '20,000')",
                     {{"j", job}, {"a", account}});
            // Takes the id of the payment just inserted, not that of the 40000 received earlier.
            ledger.remove(state.SelectedId, state.SelectedAccountId, lastId(env, "TablePrice"));
            break;
        case Op::Raise:
            wallet::raiseOrLower(env.sql(), account, "7,000", +1);
            break;
        case Op::Lower:
            wallet::raiseOrLower(env.sql(), account, "7,000", -1);
            break;
        case Op::Return:
            // Puts 25000 on the customer's account and takes the job's earlier payment away, which
            // is why this one operation expects two journal rows.
            ReturnService(env.sql()).save(job, {"1403/08/18", "قطعه نبود"}, {account, 25000});
            break;
        case Op::Deliver: {
            // Removes the opening payment first, so the paid sum of 0 given to the service on the
            // next line agrees with the table.
            env.exec("delete from TablePrice");
            DeliveredJob delivered{job, account, 300000, 0};
            // save() gives back something only when it refuses, so an empty result is the success
            // wanted here.
            QVERIFY(!DeliveryService(env.sql()).save(delivered, {"12,000", "1403/08/18", ""}));
            break;
        }
        case Op::DeleteCustomer:
            // Empties the wallet and detaches the job before the removal, because a customer who
            // still has jobs is refused. These statements run outside the service's transaction
            // and stay in effect even if the removal fails.
            env.exec("update TableTamirkar set amount=0, str_amount='0'");
            env.exec("update TableTamirat set tamirkar_id=null, tamirkar_name=''");
            env.exec("delete from TablePrice");
            AccountCustomers(env.sql()).remove(account, "تعمیرگاه نور");
            break;
        }
    }

    TestEnv& env;
    QString account;
    QString job;
};

// The journal's rows as "kind/payment kind/amount/paid change/wallet change/balance".
QStringList journalRows(TestEnv& env)
{
    // Ordering by id gives the rows in the order they were written. A column without a value
    // leaves its place empty, so "3//7000/0/7000/107000" is a movement with no payment kind.
    QStringList rows;
    QSqlQuery query = env.exec("select * from TableRooznameh order by id");
    while (query.next())
        rows << QStringLiteral("%1/%2/%3/%4/%5/%6")
                    .arg(columnText(query, "kind"), columnText(query, "typeprice"),
                         columnText(query, "price"), columnText(query, "paid_change"),
                         columnText(query, "wallet_change"), columnText(query, "balance"));
    return rows;
}

} // namespace

// Lets a QVariant carry Op, which the test table needs for addColumn and QFETCH. The macro must
// stand outside any namespace and before the first use of the type in a table.
Q_DECLARE_METATYPE(Op)

void TestJournal::oneRowPerMovement_data()
{
    QTest::addColumn<Op>("op");
    QTest::addColumn<QStringList>("rows");
    // Money received raises the paid sum by 10000 and leaves the wallet at its opening 100000, so
    // the wallet change is 0.
    QTest::newRow("money received") << Op::Received << QStringList{"1/0/10000/10000/0/100000"};
    // A discount counts towards the paid sum just as money does, so the paid change is 5000.
    QTest::newRow("discount") << Op::Discount << QStringList{"1/1/5000/5000/0/100000"};
    // The same 30000 appears twice with opposite signs: added to what is paid on the job and taken
    // from the wallet, leaving 100000 - 30000 = 70000.
    QTest::newRow("paid from the wallet") << Op::FromWallet << QStringList{"1/2/30000/30000/-30000/70000"};
    QTest::newRow("wallet payment deleted")
        << Op::DeleteWalletPayment << QStringList{"2/2/20000/-20000/20000/120000"};
    // Changing a wallet by hand concerns no job, so the paid change is 0 and the payment kind is
    // empty.
    QTest::newRow("wallet raised by hand") << Op::Raise << QStringList{"3//7000/0/7000/107000"};
    QTest::newRow("wallet lowered by hand") << Op::Lower << QStringList{"4//7000/0/-7000/93000"};
    // The transfer is written first and lifts the wallet to 125000. The removed payment of 40000
    // then lowers only the paid sum, so its row repeats the balance of 125000.
    QTest::newRow("return: transfer and the removed row")
        << Op::Return << QStringList{"5//25000/0/25000/125000", "6/0/40000/-40000/0/125000"};
    QTest::newRow("counter payment at delivery") << Op::Deliver << QStringList{"7//12000/12000/0/100000"};
    // The deletion is recorded even though no money moves; run() has emptied the wallet
    // beforehand, so its figures are zero.
    QTest::newRow("customer deleted") << Op::DeleteCustomer << QStringList{"8//0/0/0/0"};
}

void TestJournal::oneRowPerMovement()
{
    QFETCH(Op, op);
    QFETCH(QStringList, rows);
    TestEnv env;
    Shop shop(env);

    shop.run(op);

    QCOMPARE(journalRows(env), rows);
    // A second query covers the columns that journalRows() leaves out. It looks at the first row,
    // which is enough for the return's two rows since their figures were compared above.
    QSqlQuery row = env.exec("select * from TableRooznameh order by id");
    QVERIFY(row.next());
    QCOMPARE(columnText(row, "ddate"), QStringLiteral("1403/08/18"));
    // The same date as a whole number, year, month and day run together: 1403/08/18 becomes
    // 14030818.
    QCOMPARE(columnInt(row, "dd"), 14030818);
    QCOMPARE(columnText(row, "ttime"), QStringLiteral("09:30:05"));
    QCOMPARE(columnText(row, "username"), QStringLiteral("سارا"));
    QCOMPARE(columnText(row, "fiscal_year"), QStringLiteral("1403"));
    QCOMPARE(columnText(row, "tamirkar_id"), shop.account);
    QCOMPARE(columnText(row, "tamirkar_name"), QStringLiteral("تعمیرگاه نور"));
    // Changing a wallet by hand and deleting a customer belong to no job, so their job id and job
    // code must be empty.
    const bool aboutAJob = op != Op::Raise && op != Op::Lower && op != Op::DeleteCustomer;
    QCOMPARE(columnText(row, "id_tamirat"), aboutAJob ? shop.job : QString());
    QCOMPARE(columnText(row, "code"), aboutAJob ? QStringLiteral("1") : QString());
}

void TestJournal::failedJournalWriteUndoesTheMovement_data()
{
    QTest::addColumn<Op>("op");
    // Discount and Lower are left out because run() sends them through the same calls as Received
    // and Raise.
    for (Op op : {Op::Received, Op::FromWallet, Op::DeleteWalletPayment, Op::Raise, Op::Return, Op::Deliver,
                  Op::DeleteCustomer})
        QTest::newRow(QByteArray::number(int(op)).constData()) << op;
}

void TestJournal::failedJournalWriteUndoesTheMovement()
{
    QFETCH(Op, op);
    TestEnv env;
    Shop shop(env);
    // Set after the Shop is built, so the starting position is complete and just the movement
    // under test meets the failing insert.
    failWrites(env, "TableRooznameh", "INSERT");
    const auto wallets = [&] { return number(env, "select sum(amount) from TableTamirkar"); };
    // For a customer deletion run() itself sets the wallets to zero, so there is no earlier sum to
    // compare and the test ends before this value would be used.
    const qint64 walletsBefore = op == Op::DeleteCustomer ? 0 : wallets();
    const qint64 rowsBefore = number(env, "select count(*) from TablePrice");

    // The error has to come out of the service. If it were swallowed, the caller would take the
    // movement for done.
    QVERIFY_THROWS_EXCEPTION(DbError, shop.run(op));

    QCOMPARE(number(env, "select count(*) from TableRooznameh"), 0);
    // The customer must still be there, which for DeleteCustomer proves that the removal was
    // rolled back with its journal row.
    QCOMPARE(number(env, "select count(*) from TableTamirkar"), 1);
    // What follows compares wallets and payments, which run() changed for this operation before
    // calling the service; those changes are not part of what is undone.
    if (op == Op::DeleteCustomer)
        return;
    QCOMPARE(wallets(), walletsBefore);
    // For these two operations run() alters TablePrice itself before the service starts, one row
    // more for the first and none left for the second, so the count taken earlier does not apply.
    if (op != Op::DeleteWalletPayment && op != Op::Deliver)
        QCOMPARE(number(env, "select count(*) from TablePrice"), rowsBefore);
    QCOMPARE(number(env, "select price from TableTamirat"), 300000);
}

void TestJournal::rowsAreNeverRewritten_data()
{
    QTest::addColumn<QString>("statement");
    // Both statements have no condition and would hit the whole table. They are plain SQL, so the
    // refusal has to come from the database and not from the program's own journal code.
    QTest::newRow("update") << "update TableRooznameh set price=1";
    QTest::newRow("delete") << "delete from TableRooznameh";
}

void TestJournal::rowsAreNeverRewritten()
{
    QFETCH(QString, statement);
    TestEnv env;
    Shop shop(env);
    // A row has to exist first, since on an empty table neither statement would have anything to
    // change.
    shop.run(Op::Received);
    QVERIFY_THROWS_EXCEPTION(DbError, runSql(env.sql(), statement));
    QCOMPARE(journalRows(env), QStringList{"1/0/10000/10000/0/100000"});
}

// A shop upgrading from a version without the journal: its wallets and the
// paid sums of the year it opens start the journal.
void TestJournal::carriedBalances()
{
    TestEnv env;
    // A common file of version 1 had none of the later tables.
    for (const char* table :
         {"TableRooznameh", "shop_identity", "TableSms", "TableSmsPart", "TableSmsIn", "TableSmsInPart"})
        env.exec(QStringLiteral("drop table %1").arg(QLatin1String(table)));
    for (const char* column :
         {"sms_answer", "label_size", "label_printer", "label_after_intake", "persian_digits"})
        env.exec(QStringLiteral("alter table TableSettings drop column %1").arg(QLatin1String(column)));
    // Recording version 1 makes the file count as an old one when the year is opened below. It
    // comes after the drops, so the recorded version and the tables agree.
    enginedetails::setSchemaVersion(env, enginedetails::Kind::Common, 1);
    const QString holder = addAccount(env, AccountRow("دارنده").wallet(45000));
    // A wallet without a balance must not get a journal row.
    addAccount(env, AccountRow("بی موجودی"));
    const QString job = addJob(env, JobRow::priced(90000));
    // The two payments of this job are carried as one row with their sum, 30000 + 5000 = 35000.
    addPayment(env, PaymentRow(job).kind(payments::Received).amount(30000).on("1403/08/01"));
    addPayment(env, PaymentRow(job).kind(payments::Discount).amount(5000).on("1403/08/01"));
    // A job without payments must leave no row either.
    addJob(env, JobRow::priced(1000));

    env.openYear("1403");
    journal::carryYear(env.sql());
    // The repeated call must add nothing; a second carry would double every carried sum when the
    // journal is replayed.
    journal::carryYear(env.sql());

    // The wallet row carries 45000 as both its change and its balance. The job row has a paid
    // change but no balance, because it stands for no wallet.
    QCOMPARE(journalRows(env), (QStringList{"0//45000/0/45000/45000", "0//35000/35000/0/"}));
    QCOMPARE(scalar(env.sql(), "select tamirkar_id from TableRooznameh where wallet_change<>0").toString(),
             holder);
    QCOMPARE(scalar(env.sql(), "select id_tamirat from TableRooznameh where paid_change<>0").toString(), job);
}

namespace {

// A random shop day after day: every operation a user can do with money, with
// failures injected at single writes in the middle of operations.
class RandomShop
{
public:
    // The seed is fixed, so each run makes the same draws in the same order. Adding or removing a
    // single draw shifts everything after it. The customers start without a balance because adding
    // them writes no journal row, and a starting sum could not be replayed.
    explicit RandomShop(TestEnv& env) : m_env(env), m_random(15)
    {
        for (const char* name : {"نور", "پارس", "امید", "مهر", "سینا"})
            m_accounts << addAccount(m_env, AccountRow(QString::fromUtf8(name)));
    }

    void step()
    {
        // About 15 steps in 100 run with one kind of write set to fail. The step fails only if its
        // operation comes to that write, so there are fewer failures than injections.
        const bool inject = m_random.bounded(100) < 15;
        if (inject)
            injectFailure();
        // A database error is a normal outcome here; the operation must then have left no trace,
        // which the next checkReplay() shows. Refusals are return values and are not counted.
        try {
            operate();
        } catch (const DbError&) {
            ++failures;
        }
        // Runs after a failure as well as after a success, because the catch has already handled
        // the error. Without it the failure would stay active in the following steps.
        if (inject)
            enginedetails::stopFailing(m_env, m_failing);
    }

    // Every wallet and every job paid sum, from the tables and from the journal.
    void checkReplay() const
    {
        // The coalesce turns a customer without journal rows into 0, which must equal a wallet
        // that was never touched.
        QSqlQuery wallets =
            m_env.exec("select t.id, t.amount, (select coalesce(sum(wallet_change), 0) from TableRooznameh r"
                       " where r.tamirkar_id=t.id) as replayed from TableTamirkar t");
        while (wallets.next())
            QCOMPARE(columnInt(wallets, "replayed"), columnInt(wallets, "amount"));
        // The paid sum is added up from the payments that exist now, so a deleted payment must be
        // matched by a negative paid change in the journal.
        QSqlQuery jobs = m_env.exec(
            "select j.id, (select coalesce(sum(price), 0) from TablePrice p where p.id_tamirat=j.id) as paid,"
            " (select coalesce(sum(paid_change), 0) from TableRooznameh r where r.fiscal_year='1403'"
            " and r.id_tamirat=j.id) as replayed from TableTamirat j");
        while (jobs.next())
            QCOMPARE(columnInt(jobs, "replayed"), columnInt(jobs, "paid"));
        // A deleted customer's journal ends at zero.
        QCOMPARE(number(m_env, "select count(*) from (select tamirkar_id from TableRooznameh"
                               " where tamirkar_id not in (select id from TableTamirkar)"
                               " group by tamirkar_id having sum(wallet_change)<>0) as unsettled"),
                 0);
    }

    // Steps that ended in a DbError. The test reads it at the end to prove that failures really
    // took place.
    int failures = 0;

private:
    // One row of `from`, chosen by the run's own generator so that a failing run repeats.
    QString anyRow(const QString& from, const QVariantMap& params = {})
    {
        // Counts the matching rows, then draws an offset from 0 to count - 1. Ordering by id keeps
        // the same offset on the same row when the run is repeated. With no match it returns an
        // empty string and uses no draw. The text in `from` becomes part of the SQL, so values go
        // through params, where the name n is taken by the offset.
        const qint64 count = scalar(m_env.sql(), "select count(*) " + from, params).toLongLong();
        if (count == 0)
            return QString();
        QVariantMap at = params;
        at.insert("n", m_random.bounded(int(count)));
        return scalar(m_env.sql(), "select id " + from + " order by id limit 1 offset :n", at).toString();
    }

    QString anyAccount() { return m_accounts.at(m_random.bounded(int(m_accounts.size()))); }

    // Gives 1 to upTo + 2000, so some amounts go over the limit and test the refusals: for 50000
    // the range is 1 to 52000. With nothing left, as on a fully paid job, it gives 1000, which is
    // over the limit too.
    qint64 amount(qint64 upTo) { return upTo <= 0 ? 1000 : 1 + qint64(m_random.bounded(int(upTo + 2000))); }

    void injectFailure()
    {
        // The draw below uses the number of entries, so a new entry also needs a larger bound.
        static const char* const writes[] = {"INSERT ON TablePrice",    "DELETE ON TablePrice",
                                             "UPDATE ON TableTamirkar", "DELETE ON TableTamirkar",
                                             "UPDATE ON TableTamirat",  "INSERT ON TableRooznameh"};
        // Kept in a field because step() must name the same write to stop the failure.
        m_failing = QLatin1String(writes[m_random.bounded(6)]);
        enginedetails::failWrites(m_env, m_failing);
    }

    // The shared state as the register sets it for the job's payments window.
    void selectJob(const QString& job)
    {
        SharedState& state = m_env.state;
        QSqlQuery row = m_env.exec("select * from TableTamirat where id=:j", {{"j", job}});
        // The caller passes an id just read from the table, so the row is there. A job without an
        // account customer gives an empty account id.
        row.next();
        state.SelectedId = job;
        state.SelectedAccountId = columnText(row, "tamirkar_id");
        state.JobPrice = columnInt(row, "price");
        const payments::Ledger ledger(m_env.sql());
        // The reloads come last because they work from the ids set above.
        ledgerstate::reloadPaidSum(state, ledger);
        ledgerstate::reloadWallet(state, ledger);
    }

    void operate()
    {
        // One draw from 0 to 99 decides the operation by its band: below 3 a new customer, below
        // 10 a new job, below 45 a payment, then removing a payment, changing a wallet, a return,
        // a delivery, a change of customer, and from 95 on a customer's deletion. The bands follow
        // each other, so moving one limit changes the share of two operations.
        const int choice = m_random.bounded(100);
        if (choice < 3) {
            m_accounts << addAccount(m_env, AccountRow(QStringLiteral("تازه %1").arg(m_accounts.size())));
            return;
        }
        const QString job = anyRow("from TableTamirat");
        // The first job has to come from here, because everything below needs one; an empty table
        // therefore leads to a new job whatever was drawn.
        if (choice < 10 || job.isEmpty()) {
            // One job in four, on average, has no account customer. Prices run from 10000 to
            // 509000 in steps of 1000.
            const bool walkIn = m_random.bounded(4) == 0;
            addJob(m_env, JobRow::priced(1000 * (10 + m_random.bounded(500)))
                              .account(walkIn ? QString() : anyAccount()));
            return;
        }
        selectJob(job);
        SharedState& state = m_env.state;
        const payments::Ledger ledger(m_env.sql());
        if (choice < 45) {
            // Draws one of the three payment kinds, 0 to 2.
            state.PaymentKind = m_random.bounded(3);
            state.EditMode = state.PaymentKind == payments::Discount ? 2 : 1;
            // The amount is drawn around what is still owed and may exceed it. A refusal is as
            // good an outcome as a booking, so the result is not looked at; in both cases the
            // journal must agree afterwards.
            ledger.add(ledgerstate::booking(state, QString::number(amount(state.JobPrice - state.JobPaidSum)),
                                            "1403/08/18"));
        } else if (choice < 58) {
            const QString payment = anyRow("from TablePrice where id_tamirat=:j", {{"j", job}});
            if (!payment.isEmpty())
                ledger.remove(state.SelectedId, state.SelectedAccountId, payment);
        } else if (choice < 70) {
            // Lowering may ask for more than the wallet holds; that is refused and must leave
            // wallet and journal unchanged.
            wallet::raiseOrLower(m_env.sql(), anyAccount(), QString::number(amount(50000)),
                                 m_random.bounded(2) ? 1 : -1);
        } else if (choice < 78) {
            const qint64 refundable = ledger.refundableSum(job);
            // Without an account customer there is no wallet to put money in, so the credit is 0.
            // Otherwise it may be above what can be refunded.
            const qint64 credit = state.SelectedAccountId.isEmpty() ? 0 : amount(refundable);
            ReturnService(m_env.sql())
                .save(job, {"1403/08/18", "قطعه نبود"}, {state.SelectedAccountId, credit});
        } else if (choice < 86) {
            DeliveredJob delivered{job, state.SelectedAccountId, state.JobPrice, state.JobPaidSum};
            DeliveryService(m_env.sql())
                .save(delivered, {QString::number(amount(state.JobPrice)), "1403/08/18", ""});
        } else if (choice < 95) {
            // An intake edit gives the job another account customer, or none.
            const QString account = m_random.bounded(5) == 0 ? QString() : anyAccount();
            // An empty QVariant binds SQL null, which leaves the job without a customer. Payments
            // already booked stay on the job, so later operations meet jobs whose customer changed
            // along the way.
            m_env.exec("update TableTamirat set tamirkar_id=:a where id=:j",
                       {{"a", account.isEmpty() ? QVariant() : QVariant(account)}, {"j", job}});
        } else {
            const QString account = anyAccount();
            const QString name =
                scalar(m_env.sql(), "select name from TableTamirkar where id=:a", {{"a", account}})
                    .toString();
            // remove() returns an empty text on success and a message when it refuses. The id
            // leaves the list only on success, and a DbError skips this line, so the list keeps to
            // the customers still in the table.
            if (AccountCustomers(m_env.sql()).remove(account, name).isEmpty())
                m_accounts.removeAll(account);
            // The list must not stay empty, because anyAccount() picks from it without checking.
            if (m_accounts.isEmpty())
                m_accounts << addAccount(m_env, AccountRow(QStringLiteral("تازه")));
        }
    }

    TestEnv& m_env;
    QRandomGenerator m_random;
    // The write last chosen to fail; it has meaning only within a step that injects a failure.
    QString m_failing;
    QStringList m_accounts;
};

} // namespace

void TestJournal::randomRunReplays()
{
    TestEnv env;
    // Commits need not reach the disk for this run; it is about what they hold.
    if (!env.db.onServer()) {
        // These are SQLite statements, one for each of the two attached databases, so they are
        // skipped on a database server. They give up durability after a power loss, not the atomic
        // rollback that the run tests.
        env.exec("PRAGMA main.synchronous = OFF");
        env.exec("PRAGMA common.synchronous = OFF");
    }
    RandomShop shop(env);
    for (int i = 1; i <= 1500; ++i) {
        shop.step();
        // Fifteen full checks over the run; checking after every step would read all the tables
        // 1500 times.
        if (i % 100 == 0)
            shop.checkReplay();
        // A failed comparison leaves only checkReplay(), not this loop. Asking here stops the run
        // and names the step; since checks come every 100 steps, the fault lies somewhere in the
        // last hundred.
        if (QTest::currentTestFailed())
            QFAIL(qPrintable(QStringLiteral("books disagree with the journal after operation %1").arg(i)));
    }
    // About 225 of the 1500 steps have a failure injected. These last three checks keep the run
    // from passing without having done much: enough failures, enough journal rows and enough kinds
    // of them.
    QVERIFY2(shop.failures > 50, "the run must include failed operations");
    QVERIFY(number(env, "select count(*) from TableRooznameh") > 500);
    // The rows expected in oneRowPerMovement use the kinds 1 to 8, and a run this long should
    // write them all.
    QVERIFY(number(env, "select count(distinct kind) from TableRooznameh") >= 8);
}

// Starts a QCoreApplication without a GUI, as no window is opened here.
QTEST_GUILESS_MAIN(TestJournal)
#include "tst_journal.moc"
