#include "core/digits.h"
#include "digitcheck.h"

#include <QtTest>

class TestDigits : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void shown_data();
    void shown();
};

void TestDigits::shown_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("persian");
    QTest::addColumn<QString>("latin");
    QTest::newRow("empty") << ""
                           << ""
                           << "";
    QTest::newRow("amount") << "1,234,567"
                            << "۱٬۲۳۴٬۵۶۷"
                            << "1,234,567";
    QTest::newRow("negative amount") << "-800,000"
                                     << "-۸۰۰٬۰۰۰"
                                     << "-800,000";
    QTest::newRow("amount shown in Persian") << "۱٬۲۳۴"
                                             << "۱٬۲۳۴"
                                             << "1,234";
    QTest::newRow("date keeps its slashes") << "1403/08/18"
                                            << "۱۴۰۳/۰۸/۱۸"
                                            << "1403/08/18";
    QTest::newRow("time keeps its colon") << "09:05"
                                          << "۰۹:۰۵"
                                          << "09:05";
    QTest::newRow("decimal") << "2.5"
                             << "۲٫۵"
                             << "2.5";
    QTest::newRow("Persian decimal") << "۲٫۵"
                                     << "۲٫۵"
                                     << "2.5";
    QTest::newRow("phone") << "09121234567"
                           << "۰۹۱۲۱۲۳۴۵۶۷"
                           << "09121234567";
    QTest::newRow("phone with its country code") << "+989121234567"
                                                 << "+۹۸۹۱۲۱۲۳۴۵۶۷"
                                                 << "+989121234567";
    QTest::newRow("Arabic-Indic digits typed") << "٠٩١٢"
                                               << "۰۹۱۲"
                                               << "0912";
    // A comma or full stop of a sentence is no separator of a number.
    QTest::newRow("free text, digits of both kinds") << "کد ۱۵۲, رسید 3. تماس: 0912"
                                                     << "کد ۱۵۲, رسید ۳. تماس: ۰۹۱۲"
                                                     << "کد 152, رسید 3. تماس: 0912";
    QTest::newRow("comma at the ends") << ",12,"
                                       << ",۱۲,"
                                       << ",12,";
    QTest::newRow("Persian comma of a sentence stays") << "۱، ۲"
                                                       << "۱، ۲"
                                                       << "1، 2";
    QTest::newRow("no digits") << "تعمیرگاه نور"
                               << "تعمیرگاه نور"
                               << "تعمیرگاه نور";
    QTest::newRow("Latin letters stay") << "Samsung A52"
                                        << "Samsung A۵۲"
                                        << "Samsung A52";
}

void TestDigits::shown()
{
    QFETCH(QString, text);
    QFETCH(QString, persian);
    QFETCH(QString, latin);
    const QString inPersian = shownDigits(text, DigitSystem::Persian);
    const QString inLatin = shownDigits(text, DigitSystem::Latin);
    QCOMPARE(inPersian, persian);
    QCOMPARE(inLatin, latin);
    QCOMPARE(foreignDigits(inPersian, DigitSystem::Persian), QString());
    QCOMPARE(foreignDigits(inLatin, DigitSystem::Latin), QString());
    // Either way back gives the other: showing never loses a digit or a separator.
    QCOMPARE(shownDigits(inPersian, DigitSystem::Latin), latin);
    QCOMPARE(shownDigits(inLatin, DigitSystem::Persian), persian);
}

QTEST_APPLESS_MAIN(TestDigits)
#include "tst_digits.moc"
