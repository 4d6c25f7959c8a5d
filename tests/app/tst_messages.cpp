#include "app/menu/windowplacement.h"
#include "app/messages.h"
#include "windowshot.h"

#include <QApplication>
#include <QDialog>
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
    void choiceKeepsItsOrderAndItsWayOut_data();
    void choiceKeepsItsOrderAndItsWayOut();
    void boxShowsItsTitleWholeOverItsWindow();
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

void TestMessages::choiceKeepsItsOrderAndItsWayOut_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("byDefault");
    QTest::addColumn<int>("answer");
    QTest::newRow("Enter presses the default") << int(Qt::Key_Return) << 1 << 1;
    QTest::newRow("Escape takes the way out") << int(Qt::Key_Escape) << 0 << 2;
}

// Three answers of the caller's own, first at the right as Persian reads.
void TestMessages::choiceKeepsItsOrderAndItsWayOut()
{
    QFETCH(int, key);
    QFETCH(int, byDefault);
    QFETCH(int, answer);
    const QStringList answers{QStringLiteral("تازه"), QStringLiteral("آوردن"), QStringLiteral("خروج")};
    QList<int> rightEdges;
    QTimer press;
    press.setInterval(20);
    connect(&press, &QTimer::timeout, this, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        press.stop();
        for (const QString& caption : answers)
            for (QAbstractButton* button : box->buttons())
                if (button->text() == caption)
                    rightEdges << button->mapToGlobal(button->rect().topRight()).x();
        QTest::keyClick(box, Qt::Key(key));
    });
    press.start();
    QtMessages messages;

    QCOMPARE(messages.choose(QStringLiteral("چگونه آغاز شود؟"), answers, byDefault, Messages::Icon::Warning),
             answer);
    QCOMPARE(rightEdges.size(), 3);
    QVERIFY2(
        rightEdges.at(0) > rightEdges.at(1) && rightEdges.at(1) > rightEdges.at(2),
        qPrintable(
            QStringLiteral("%1 %2 %3").arg(rightEdges.at(0)).arg(rightEdges.at(1)).arg(rightEdges.at(2))));
}

// A short message under the program's long title, opened from a dialog: the
// title bar keeps room for the whole title, and the box stands in the middle
// of the dialog, as the program's window placement leaves it.
void TestMessages::boxShowsItsTitleWholeOverItsWindow()
{
    WindowPlacement::install();
    QApplication::setApplicationDisplayName(QStringLiteral("مدیریت تعمیرات"));
    QDialog intake;
    intake.resize(700, 500);
    intake.setModal(true);
    intake.show();
    QApplication::setActiveWindow(&intake);
    QVERIFY(QTest::qWaitForWindowActive(&intake));
    QRect box;
    QString title;
    QFont font;
    QTimer close;
    close.setInterval(20);
    connect(&close, &QTimer::timeout, this, [&] {
        auto* shown = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!shown || !shown->isVisible())
            return;
        close.stop();
        box = shown->frameGeometry();
        saveWindowShot(*shown, "message-box");
        title = shown->windowTitle();
        font = shown->font();
        QTest::keyClick(shown, Qt::Key_Return);
    });
    close.start();

    QtMessages().show(QStringLiteral("ثبت شد"), Messages::Icon::None);

    QCOMPARE(title, QStringLiteral("مدیریت تعمیرات"));
    font.setBold(true);
    // Beside the title the window manager puts the box's icon and its buttons.
    QVERIFY2(box.width() >= QFontMetrics(font).horizontalAdvance(title) + 100,
             qPrintable(QString::number(box.width())));
    const QPoint offset = box.center() - intake.frameGeometry().center();
    QVERIFY2(offset.manhattanLength() <= 2,
             qPrintable(QStringLiteral("%1,%2").arg(offset.x()).arg(offset.y())));
}

QTEST_MAIN(TestMessages)
#include "tst_messages.moc"
