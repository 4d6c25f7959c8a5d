/*
 * Exercises the contact dialog Formcall, which shows the phones for a job and can text the shop's
 * bank card to them. fill() takes a job id, reads the customer from the job, looks up the account
 * customer by name and fills five read-only boxes. A click on SpeedButton5 asks for consent and
 * then sends through the modem. The environment answers the question from a prepared list and
 * records what was asked and sent, so the answers must be set before the click.
 */
#include "data/sql.h"
#include "jobs/ui/formcall.h"
#include "shoprows.h"
#include "testenv.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using Sent = QList<QPair<QString, QString>>;

class TestReceiptContact : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void fill_data();
    void fill();
    void cardDetails_data();
    void cardDetails();
};

void TestReceiptContact::fill_data()
{
    QTest::addColumn<QString>("account");
    QTest::addColumn<QStringList>("expected"); // Edit4, Edit5, Edit1, Edit2, Edit3
    QTest::newRow("account customer")
        << "رضا" << QStringList{"علی", "09121111111", "رضا", "09122222222", "0211234"};
    // No account customer on the job leaves the last three boxes empty.
    QTest::newRow("walk-in") << "" << QStringList{"علی", "09121111111", "", "", ""};
    // Stored as "رضا", kept on the job with a tatweel: the same name under the search rule.
    QTest::newRow("account customer spelled otherwise")
        << "رضـا" << QStringList{"علی", "09121111111", "رضـا", "09122222222", "0211234"};
    // The name is still shown, as it is stored on the job; the two phones need a matching account
    // and stay empty.
    QTest::newRow("account customer no longer registered")
        << "حسن" << QStringList{"علی", "09121111111", "حسن", "", ""};
}

void TestReceiptContact::fill()
{
    QFETCH(QString, account);
    QFETCH(QStringList, expected);
    TestEnv env;
    // The stored phones have blanks around them here and on the job below, and the expected texts
    // have none.
    addAccount(env, AccountRow("رضا").phone1(" 09122222222 ").phone2("0211234"));
    const QString id = addJob(env, {{"customer", " علی"}, {"phone", "09121111111 "}, {"tamirkar_name", account}});
    Formcall dialog(env.ctx);
    QVERIFY(dialog.fill(id));
    QStringList shown;
    for (const char* name : {"Edit4", "Edit5", "Edit1", "Edit2", "Edit3"}) {
        auto* edit = dialog.findChild<QLineEdit*>(name);
        QVERIFY(edit && edit->isReadOnly());
        shown << edit->text();
    }
    QCOMPARE(shown, expected);
    QCOMPARE(dialog.windowTitle(), QString("اطلاعات تماس"));
    // An id without a job makes fill() return false and clears what the earlier call had filled
    // in, so no old customer stays on show.
    QVERIFY(!dialog.fill("12345"));
    QCOMPARE(dialog.findChild<QLineEdit*>("Edit4")->text(), QString());
}

void TestReceiptContact::cardDetails_data()
{
    QTest::addColumn<QString>("card");
    QTest::addColumn<QList<bool>>("answers");
    QTest::addColumn<QString>("customerPhone");
    QTest::addColumn<QString>("accountMobile");
    QTest::addColumn<int>("questions");
    QTest::addColumn<int>("opens");
    QTest::addColumn<Sent>("sent");
    const QString text = "6037991122334455-محمد رضایی";
    // The order of the two messages counts, because the sent list is compared as a whole.
    QTest::newRow("both numbers: two identical messages, account customer first")
        << "6037991122334455" << QList<bool>{true} << "09121111111"
        << "09122222222" << 1 << 1 << Sent{{"09122222222", text}, {"09121111111", text}};
    // The account customer's 0212222 gets no message, while 09121111111 does.
    QTest::newRow("only the customer's mobile") << "6037991122334455" << QList<bool>{true} << "09121111111"
                                                << "0212222" << 1 << 1 << Sent{{"09121111111", text}};
    // The modem is opened once even though there turns out to be no number to send to.
    QTest::newRow("neither number: nothing sent, nothing said")
        << "6037991122334455" << QList<bool>{true} << "021111"
        << "" << 1 << 1 << Sent{};
    QTest::newRow("answered no") << "6037991122334455" << QList<bool>{false} << "09121111111"
                                 << "09122222222" << 1 << 0 << Sent{};
    QTest::newRow("no card number: not even asked") << "" << QList<bool>{} << "09121111111"
                                                    << "09122222222" << 0 << 0 << Sent{};
}

void TestReceiptContact::cardDetails()
{
    QFETCH(QString, card);
    QFETCH(QList<bool>, answers);
    QFETCH(QString, customerPhone);
    QFETCH(QString, accountMobile);
    QFETCH(int, questions);
    QFETCH(int, opens);
    QFETCH(Sent, sent);
    TestEnv env;
    env.state.CardNumber = card;
    env.state.CardHolder = "محمد رضایی";
    env.messages.answers = answers;
    addAccount(env, AccountRow("رضا").phone1(accountMobile));
    const qint64 id =
        addJob(env, {{"customer", "علی"}, {"phone", customerPhone}, {"tamirkar_name", "رضا"}}).toLongLong();
    Formcall dialog(env.ctx);
    dialog.fill(QString::number(id));
    dialog.show();
    dialog.findChild<QPushButton*>("SpeedButton5")->click();
    QCOMPARE(env.messages.asked.size(), questions);
    // The question's text is looked at only if one was asked, since first() needs a non-empty
    // list.
    if (questions)
        QCOMPARE(env.messages.asked.first(),
                 QString("آیا میخواهید اطلاعات کارت بانکی را برای این مشتری ارسال کنید؟"));
    QCOMPARE(env.gsm.opens, opens);
    QCOMPARE(env.gsm.sent, sent);
    // The dialog leaves the modem open after sending.
    QCOMPARE(env.gsm.closes, 0);
    QCOMPARE(env.messages.shown, QStringList());
    QCOMPARE(dialog.windowTitle(), QString("اطلاعات تماس"));
    QVERIFY(dialog.isVisible());
}

QTEST_MAIN(TestReceiptContact)
#include "tst_receiptcontact.moc"
