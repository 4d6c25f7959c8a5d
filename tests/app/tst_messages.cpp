#include "app/messages.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

// The real question box: Enter presses the button the caller chose, so a
// question whose Yes is hard to undo cannot be answered by a stray Enter.
class TestMessages : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void enterGivesTheChosenAnswer_data();
    void enterGivesTheChosenAnswer();
};

void TestMessages::enterGivesTheChosenAnswer_data()
{
    QTest::addColumn<Messages::Answer>("byDefault");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QString>("focused");
    QTest::newRow("yes by default") << Messages::Answer::Yes << true << "بله";
    QTest::newRow("no by default") << Messages::Answer::No << false << "خیر";
}

void TestMessages::enterGivesTheChosenAnswer()
{
    QFETCH(Messages::Answer, byDefault);
    QFETCH(bool, answer);
    QFETCH(QString, focused);
    QString defaultCaption;
    bool seen = false;
    // Pressed once the box is up, from inside its event loop.
    QTimer enter;
    enter.setInterval(20);
    connect(&enter, &QTimer::timeout, this, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        enter.stop();
        seen = true;
        defaultCaption = box->defaultButton() ? box->defaultButton()->text() : QString();
        QTest::keyClick(box, Qt::Key_Return);
    });
    enter.start();
    QtMessages messages;

    QCOMPARE(messages.ask(QStringLiteral("پرونده های تازه ساخته شود؟"), Messages::Icon::Warning, byDefault),
             answer);
    QVERIFY(seen);
    QCOMPARE(defaultCaption, focused);
}

QTEST_MAIN(TestMessages)
#include "tst_messages.moc"
