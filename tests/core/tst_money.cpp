#include "core/money.h"

#include <QtTest>

class TestMoney : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void text_data();
    void text();
    void format_data();
    void format();
    void parse_data();
    void parse();
    void regroup_data();
    void regroup();
};

void TestMoney::text_data()
{
    QTest::addColumn<qint64>("amount");
    QTest::addColumn<QString>("expected");
    QTest::newRow("zero is empty") << qint64(0) << "";
    QTest::newRow("below a thousand") << qint64(999) << "999";
    QTest::newRow("thousand") << qint64(1000) << "1,000";
    QTest::newRow("million") << qint64(1234567) << "1,234,567";
    QTest::newRow("negative") << qint64(-800000) << "-800,000";
    QTest::newRow("beyond 32 bits") << qint64(3000000000) << "3,000,000,000";
    QTest::newRow("largest") << std::numeric_limits<qint64>::max() << "9,223,372,036,854,775,807";
    QTest::newRow("smallest") << std::numeric_limits<qint64>::min() << "-9,223,372,036,854,775,808";
}

void TestMoney::text()
{
    QFETCH(qint64, amount);
    QFETCH(QString, expected);
    QCOMPARE(money::text(amount), expected);
    QCOMPARE(money::textOrZero(amount), amount == 0 ? QStringLiteral("0") : expected);
}

void TestMoney::format_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<bool>("formats");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain digits") << "1234" << true << "1,234";
    QTest::newRow("badly grouped paste") << "12,34,5" << true << "12,345";
    QTest::newRow("zero disappears") << "0" << true << "";
    QTest::newRow("leading zeros") << "0012" << true << "12";
    QTest::newRow("negative") << "-1234567" << true << "-1,234,567";
    QTest::newRow("empty fails") << "" << false << "";
    QTest::newRow("only separators fail") << ",," << false << "";
    QTest::newRow("stray percent fails") << "12%" << false << "";
    QTest::newRow("apostrophe fails") << "1'2" << false << "";
    QTest::newRow("overflow fails") << "99999999999999999999" << false << "";
    QTest::newRow("shown in Persian digits") << "۱٬۲۳۴۵" << true << "12,345";
}

void TestMoney::format()
{
    QFETCH(QString, input);
    QFETCH(bool, formats);
    QFETCH(QString, expected);
    const auto result = money::format(input);
    QCOMPARE(result.has_value(), formats);
    if (formats)
        QCOMPARE(*result, expected);
}

void TestMoney::parse_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("parses");
    QTest::addColumn<qint64>("expected");
    QTest::newRow("empty is zero") << "" << true << qint64(0);
    QTest::newRow("blanks are zero") << "   " << true << qint64(0);
    QTest::newRow("grouped") << "1,234,567" << true << qint64(1234567);
    QTest::newRow("untrimmed") << " 800,000 " << true << qint64(800000);
    QTest::newRow("negative") << "-1,000" << true << qint64(-1000);
    QTest::newRow("above 32 bits") << "2,147,483,648" << true << qint64(2147483648);
    QTest::newRow("percent") << "%" << false << qint64(0);
    QTest::newRow("fraction") << "1.5" << false << qint64(0);
    QTest::newRow("letters") << "12a" << false << qint64(0);
    // An amount as the Persian setting shows it, saved back unchanged.
    QTest::newRow("Persian digits and separators") << "۱٬۲۳۴" << true << qint64(1234);
    QTest::newRow("Persian negative") << "-۱٬۰۰۰٬۰۰۰" << true << qint64(-1000000);
    QTest::newRow("Arabic-Indic digits") << "٩٨٧" << true << qint64(987);
    QTest::newRow("separators of both kinds") << "1,۲۳۴٬567" << true << qint64(1234567);
    QTest::newRow("Persian decimal") << "۱٫۵" << false << qint64(0);
}

void TestMoney::parse()
{
    QFETCH(QString, field);
    QFETCH(bool, parses);
    QFETCH(qint64, expected);
    const auto result = money::parse(field);
    QCOMPARE(result.has_value(), parses);
    if (parses)
        QCOMPARE(*result, expected);
}

void TestMoney::regroup_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("caret");
    QTest::addColumn<bool>("changes");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("newCaret");
    QTest::newRow("fourth digit at end") << "1234" << 4 << true << "1,234" << 5;
    QTest::newRow("third digit at end") << "123" << 3 << true << "123" << 3;
    QTest::newRow("2 after first digit of 1,234") << "12,234" << 2 << true << "12,234" << 2;
    QTest::newRow("digit into the middle") << "1,2534" << 4 << true << "12,534" << 4;
    QTest::newRow("deleting a digit") << "1,34" << 1 << true << "134" << 0;
    QTest::newRow("zero typed into empty") << "0" << 1 << true << "" << 0;
    QTest::newRow("percent stays as typed") << "1,234%" << 6 << false << "" << 0;
    QTest::newRow("everything deleted") << "" << 0 << false << "" << 0;
}

void TestMoney::regroup()
{
    QFETCH(QString, typed);
    QFETCH(int, caret);
    QFETCH(bool, changes);
    QFETCH(QString, shown);
    QFETCH(int, newCaret);
    const auto result = money::regroup(typed, caret);
    QCOMPARE(result.has_value(), changes);
    if (changes) {
        QCOMPARE(result->text, shown);
        QCOMPARE(result->caret, newCaret);
    }
}

QTEST_APPLESS_MAIN(TestMoney)
#include "tst_money.moc"
