#include "core/solardate.h"

#include <QtTest>

class TestSolarDate : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void knownDays_data();
    void knownDays();
    void invalidTexts_data();
    void invalidTexts();
    void keysFollowDateOrder();
    void monthLengths();
};

void TestSolarDate::knownDays_data()
{
    QTest::addColumn<QDate>("gregorian");
    QTest::addColumn<QString>("solarText");
    QTest::addColumn<qint64>("key");
    QTest::newRow("shop's example") << QDate(2024, 11, 8) << "1403/08/18" << qint64(14030818);
    QTest::newRow("Nowruz 1403") << QDate(2024, 3, 20) << "1403/01/01" << qint64(14030101);
    QTest::newRow("leap day of 1403") << QDate(2025, 3, 20) << "1403/12/30" << qint64(14031230);
    QTest::newRow("Nowruz 1404") << QDate(2025, 3, 21) << "1404/01/01" << qint64(14040101);
    QTest::newRow("last day of 1401") << QDate(2023, 3, 20) << "1401/12/29" << qint64(14011229);
    QTest::newRow("first of Mehr 1402") << QDate(2023, 9, 23) << "1402/07/01" << qint64(14020701);
}

void TestSolarDate::knownDays()
{
    QFETCH(QDate, gregorian);
    QFETCH(QString, solarText);
    QFETCH(qint64, key);
    QCOMPARE(solar::text(gregorian), solarText);
    QCOMPARE(solar::toGregorian(solarText), std::optional<QDate>(gregorian));
    QCOMPARE(solar::dateKey(solarText), std::optional<qint64>(key));
}

void TestSolarDate::invalidTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << "";
    QTest::newRow("unpadded") << "1403/8/18";
    QTest::newRow("month 13") << "1403/13/01";
    QTest::newRow("day 32") << "1403/01/32";
    QTest::newRow("31 Mehr") << "1403/07/31";
    QTest::newRow("30 Esfand of a common year") << "1402/12/30";
    QTest::newRow("dashes") << "1403-08-18";
    QTest::newRow("letters") << "14a3/08/18";
    QTest::newRow("trailing text") << "1403/08/188";
}

void TestSolarDate::invalidTexts()
{
    QFETCH(QString, text);
    QVERIFY(!solar::isValid(text));
    QVERIFY(!solar::dateKey(text).has_value());
}

void TestSolarDate::keysFollowDateOrder()
{
    const QStringList ordered = {"1402/09/30", "1402/10/01", "1402/12/29", "1403/01/01", "1403/08/18"};
    for (int i = 1; i < ordered.size(); ++i)
        QVERIFY2(*solar::dateKey(ordered.at(i - 1)) < *solar::dateKey(ordered.at(i)), qPrintable(ordered.at(i)));
}

void TestSolarDate::monthLengths()
{
    QCOMPARE(solar::daysInMonth(1403, 1), 31);
    QCOMPARE(solar::daysInMonth(1403, 7), 30);
    QCOMPARE(solar::daysInMonth(1403, 12), 30);
    QCOMPARE(solar::daysInMonth(1402, 12), 29);
    QCOMPARE(solar::monthName(7), QStringLiteral("مهر"));
}

QTEST_APPLESS_MAIN(TestSolarDate)
#include "tst_solardate.moc"
