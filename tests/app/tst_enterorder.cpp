#include "app/input/buttonrow.h"
#include "app/input/enterorder.h"
#include "app/input/fields.h"

#include <QDialog>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// A small dialog as the screens build them: name, code, amount, kind, description, save.
struct SampleDialog
{
    SampleDialog()
    {
        name = new PersianEdit(&dialog);
        code = new DigitEdit(&dialog);
        amount = new MoneyEdit(&dialog);
        kind = new PickList(&dialog);
        kind->addItems({"a", "b"});
        account = new NameList(&dialog);
        save = new QPushButton("ذخیره", &dialog);
        order = new EnterOrder({name, code, amount, kind, account}, save, &dialog);
        QObject::connect(save, &QPushButton::clicked, [this] { ++saves; });
        dialog.show();
        QApplication::setActiveWindow(&dialog);
    }
    static void enter(QWidget* field) { QTest::keyClick(field, Qt::Key_Return); }

    QDialog dialog;
    PersianEdit* name;
    DigitEdit* code;
    MoneyEdit* amount;
    PickList* kind;
    NameList* account;
    QPushButton* save;
    EnterOrder* order;
    int saves = 0;
};

} // namespace

class TestEnterOrder : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void walksTheOrderAndSavesFromTheLast_data();
    void walksTheOrderAndSavesFromTheLast();
    void actionCanHoldTheFocus();
    void targetJumpsAhead();
    void descriptionKeepsItsEnter();
    void dialogKeys_data();
    void dialogKeys();
};

void TestEnterOrder::walksTheOrderAndSavesFromTheLast_data()
{
    QTest::addColumn<bool>("codeEnabled");
    QTest::addColumn<bool>("accountEnabled");
    QTest::addColumn<int>("entersToSave");
    QTest::newRow("all enabled") << true << true << 5;
    QTest::newRow("disabled field skipped") << false << true << 4;
    QTest::newRow("disabled last field: save from the one before") << true << false << 4;
}

void TestEnterOrder::walksTheOrderAndSavesFromTheLast()
{
    QFETCH(bool, codeEnabled);
    QFETCH(bool, accountEnabled);
    QFETCH(int, entersToSave);
    SampleDialog d;
    QVERIFY(QTest::qWaitForWindowActive(&d.dialog));
    d.code->setEnabled(codeEnabled);
    d.account->setEnabled(accountEnabled);
    d.name->setFocus();
    QList<QWidget*> expected;
    for (QWidget* field : QList<QWidget*>{d.code, d.amount, d.kind, d.account})
        if (field->isEnabled())
            expected << field;

    for (int press = 1; press <= entersToSave; ++press) {
        QWidget* focused = QApplication::focusWidget();
        // The name list's line edit holds the focus on behalf of the list.
        SampleDialog::enter(focused);
        if (press < entersToSave) {
            QWidget* now = QApplication::focusWidget();
            if (now && now->parentWidget() == d.account)
                now = d.account;
            QCOMPARE(now, expected.at(press - 1));
            QCOMPARE(d.saves, 0);
        }
    }
    QCOMPARE(d.saves, 1);
}

void TestEnterOrder::actionCanHoldTheFocus()
{
    SampleDialog d;
    QVERIFY(QTest::qWaitForWindowActive(&d.dialog));
    bool found = false;
    int lookups = 0;
    d.order->setAction(d.code, [&] {
        ++lookups;
        return found;
    });
    d.code->setFocus();
    SampleDialog::enter(d.code);
    QCOMPARE(lookups, 1);
    QCOMPARE(QApplication::focusWidget(), d.code);
    found = true;
    SampleDialog::enter(d.code);
    QCOMPARE(lookups, 2);
    QCOMPARE(QApplication::focusWidget(), d.amount);
}

void TestEnterOrder::targetJumpsAhead()
{
    SampleDialog d;
    QVERIFY(QTest::qWaitForWindowActive(&d.dialog));
    d.order->setTarget(d.name, d.kind);
    d.name->setFocus();
    SampleDialog::enter(d.name);
    QCOMPARE(QApplication::focusWidget(), d.kind);
    // Enter on a disabled target falls back to the next field of the order.
    d.kind->setEnabled(false);
    d.name->setFocus();
    SampleDialog::enter(d.name);
    QCOMPARE(QApplication::focusWidget(), d.code);
    QCOMPARE(d.saves, 0);
}

void TestEnterOrder::descriptionKeepsItsEnter()
{
    QDialog dialog;
    auto* amount = new MoneyEdit(&dialog);
    auto* description = new DescriptionEdit(&dialog);
    auto* save = new QPushButton("ذخیره", &dialog);
    new EnterOrder({amount, description}, save, &dialog);
    QSignalSpy saves(save, &QPushButton::clicked);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    amount->setFocus();
    QTest::keyClick(amount, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), description);
    QTest::keyClicks(description, "ab");
    QTest::keyClick(description, Qt::Key_Return);
    QTest::keyClicks(description, "c");
    QCOMPARE(description->toPlainText(), QStringLiteral("ab\nc"));
    QCOMPARE(saves.count(), 0);
}

// The keys of a dialog with save and cancel, from each kind of field: F2
// saves once (a description takes its own F2), Escape cancels, and Escape in
// a search box first empties the box.
void TestEnterOrder::dialogKeys_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("saves");
    QTest::addColumn<bool>("open");
    QTest::addColumn<QString>("searchAfter");
    QTest::newRow("F2 in a text field") << "name" << int(Qt::Key_F2) << 1 << true << "علی";
    QTest::newRow("F2 in a pick list") << "kind" << int(Qt::Key_F2) << 1 << true << "علی";
    QTest::newRow("F2 in a date") << "date" << int(Qt::Key_F2) << 1 << true << "علی";
    QTest::newRow("F2 in a description") << "description" << int(Qt::Key_F2) << 1 << true << "علی";
    QTest::newRow("Escape in a text field") << "name" << int(Qt::Key_Escape) << 0 << false << "علی";
    QTest::newRow("Escape in a search box") << "search" << int(Qt::Key_Escape) << 0 << true << "";
}

void TestEnterOrder::dialogKeys()
{
    QFETCH(QString, field);
    QFETCH(int, key);
    QFETCH(int, saves);
    QFETCH(bool, open);
    QFETCH(QString, searchAfter);
    QDialog dialog;
    auto* search = new PersianEdit(&dialog);
    search->setObjectName("search");
    search->setText("علی");
    clearsOnEscape(search);
    QSignalSpy edited(search, &QLineEdit::textEdited);
    (new PersianEdit(&dialog))->setObjectName("name");
    auto* kind = new PickList(&dialog);
    kind->setObjectName("kind");
    kind->addItems({"a", "b"});
    (new SolarDatePicker(&dialog))->setObjectName("date");
    auto* description = new DescriptionEdit(&dialog);
    description->setObjectName("description");
    auto* layout = new QVBoxLayout(&dialog);
    for (QWidget* child : dialog.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        layout->addWidget(child);
    auto* save = new QPushButton("ذخیره", &dialog);
    auto* cancel = new QPushButton("انصراف", &dialog);
    layout->addLayout(buttonrow::saveCancel(&dialog, save, cancel));
    QObject::connect(description, &DescriptionEdit::saveRequested, save, &QPushButton::click);
    QSignalSpy saved(save, &QPushButton::clicked);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    auto* target = dialog.findChild<QWidget*>(field);
    target->setFocus();

    QTest::keyClick(target, Qt::Key(key));

    QCOMPARE(saved.count(), saves);
    QCOMPARE(dialog.isVisible(), open);
    QCOMPARE(search->text(), searchAfter);
    // The list behind a search box hears the emptied box as typing.
    QCOMPARE(edited.count(), searchAfter.isEmpty() ? 1 : 0);
    if (field == "search") {
        QTest::keyClick(search, Qt::Key_Escape);
        QVERIFY2(!dialog.isVisible(), "Escape in an empty search box cancels");
    }
}

QTEST_MAIN(TestEnterOrder)
#include "tst_enterorder.moc"
