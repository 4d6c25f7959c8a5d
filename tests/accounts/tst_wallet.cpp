/*
 * Checks the two wallet operations: changing an account's balance by hand, and checking how much
 * of a job's payments may go back into the wallet. Each data row runs in its own TestEnv with
 * accounts, a job and payments added through the fixture helpers. The first operation is judged by
 * what it stores, the second by the Transfer it returns and by the stored balance staying as it
 * was.
 */
#include "accounts/payments.h"
#include "accounts/wallet.h"
#include "accountsfixture.h"

#include <QtTest>

using namespace fixture;

// Lets the enum travel through QVariant, which the data columns and QFETCH depend on.
Q_DECLARE_METATYPE(wallet::Outcome)

class TestWallet : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void byHand_data();
    void byHand();
    void transfer_data();
    void transfer();
};

// Every row starts from 100,000. The text column tells a refusal from a change by nothing: a
// refused amount leaves the fixture's ungrouped "100000", while an accepted blank rewrites it as
// "100,000".
void TestWallet::byHand_data()
{
    QTest::addColumn<QString>("amount");
    QTest::addColumn<int>("sign");
    QTest::addColumn<wallet::Outcome>("outcome");
    QTest::addColumn<qint64>("balance");
    QTest::addColumn<QString>("balanceText");
    using O = wallet::Outcome;
    QTest::newRow("raise") << "25,000" << 1 << O::Done << qint64(125000) << "125,000";
    // A balance of zero is stored as empty text, not as "0".
    QTest::newRow("lower to zero") << "100,000" << -1 << O::Done << qint64(0) << "";
    // 100,000 - 100,001 would be -1, so the change is refused and both columns keep their values.
    QTest::newRow("lower one toman more") << "100,001" << -1 << O::BelowZero << qint64(100000) << "100000";
    QTest::newRow("empty raises by nothing") << " " << 1 << O::Done << qint64(100000) << "100,000";
    QTest::newRow("empty lowers by nothing") << "" << -1 << O::Done << qint64(100000) << "100,000";
    QTest::newRow("letters") << "صد هزار" << 1 << O::NotWholeNumber << qint64(100000) << "100000";
    QTest::newRow("fraction") << "12.5" << 1 << O::NotWholeNumber << qint64(100000) << "100000";
    QTest::newRow("negative typed") << "-5" << 1 << O::NotWholeNumber << qint64(100000) << "100000";
    QTest::newRow("beyond 32 bits") << "3,000,000,000" << 1 << O::Done << qint64(3000100000)
                                    << "3,000,100,000";
}

void TestWallet::byHand()
{
    QFETCH(QString, amount);
    QFETCH(int, sign);
    QFETCH(wallet::Outcome, outcome);
    QFETCH(qint64, balance);
    QFETCH(QString, balanceText);
    TestEnv env;
    // This second account has the same balance, so an update that missed its id condition would
    // show up in the last check.
    addAccount(env, AccountRow("دیگری").wallet(100000));
    const QString id = addAccount(env, AccountRow("علی").wallet(100000));

    QCOMPARE(wallet::raiseOrLower(env.sql(), id, amount, sign), outcome);

    QCOMPARE(number(env, "select amount from TableTamirkar where id=:id", {{"id", id}}), balance);
    QCOMPARE(scalar(env.sql(), "select str_amount from TableTamirkar where id=:id", {{"id", id}}).toString(),
             balanceText);
    QCOMPARE(number(env, "select amount from TableTamirkar where id<>:id", {{"id", id}}), 100000);
}

void TestWallet::transfer_data()
{
    QTest::addColumn<bool>("hasAccount");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<wallet::Outcome>("outcome");
    QTest::addColumn<qint64>("chosen");
    using O = wallet::Outcome;
    QTest::newRow("all that was paid") << true << "150,000" << O::Done << qint64(150000);
    QTest::newRow("part of it") << true << "60,000" << O::Done << qint64(60000);
    QTest::newRow("nothing") << true << "" << O::Done << qint64(0);
    QTest::newRow("one toman more") << true << "150,001" << O::AbovePaid << qint64(0);
    // 200,000 equals everything booked on the job, but 50,000 of it is discount, so the limit
    // stays at 100,000 + 50,000 = 150,000.
    QTest::newRow("the discount is not money") << true << "200,000" << O::AbovePaid << qint64(0);
    QTest::newRow("not a number") << true << "60'000" << O::NotWholeNumber << qint64(0);
    // The amount itself would be allowed; the missing account alone causes the refusal.
    QTest::newRow("walk-in job") << false << "60,000" << O::NoAccount << qint64(0);
}

void TestWallet::transfer()
{
    QFETCH(bool, hasAccount);
    QFETCH(QString, amount);
    QFETCH(wallet::Outcome, outcome);
    QFETCH(qint64, chosen);
    TestEnv env;
    const QString id = addAccount(env, AccountRow("علی").wallet(20000));
    // A walk-in job is modelled by an empty account id, and the job row below is created with the
    // same value.
    env.state.SelectedAccountId = hasAccount ? id : QString();
    // 150,000 really paid (money and wallet), and a discount of 50,000 on top.
    env.state.SelectedId = addJob(env, JobRow::priced(300000).account(env.state.SelectedAccountId));
    addPayment(env,
               PaymentRow(env.state.SelectedId).kind(payments::Received).amount(100000).on("1403/08/01"));
    addPayment(env,
               PaymentRow(env.state.SelectedId).kind(payments::FromWallet).amount(50000).on("1403/08/01"));
    addPayment(env, PaymentRow(env.state.SelectedId).kind(payments::Discount).amount(50000).on("1403/08/01"));
    // This sum includes the discount: 100,000 + 50,000 + 50,000. It is not passed to
    // checkTransfer, which gets only the database, the two ids and the typed amount.
    env.state.JobPaidSum = 200000;

    const wallet::Transfer transfer =
        wallet::checkTransfer(env.sql(), env.state.SelectedId, env.state.SelectedAccountId, amount);

    QCOMPARE(transfer.outcome, outcome);
    QCOMPARE(transfer.amount, chosen);
    // The check books nothing: the return credits the wallet with its own save.
    QCOMPARE(number(env, "select amount from TableTamirkar"), 20000);
    // A successful check reports the balance before the transfer, 20,000 and not 20,000 plus the
    // amount; a refusal reports 0.
    QCOMPARE(transfer.balance, outcome == wallet::Outcome::Done ? 20000 : 0);
}

QTEST_GUILESS_MAIN(TestWallet)
#include "tst_wallet.moc"
