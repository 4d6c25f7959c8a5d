#include "core/searchtext.h"

#include <QtTest>

namespace {

// The halves of 😀, each of which a search box can hold alone.
const QChar kHighHalf(0xD83D);
const QChar kLowHalf(0xDE00);

} // namespace

// The matching rule as pairs: a stored spelling and a typed spelling that
// must meet (or must not), and what a pasted search text is cut down to.
class TestSearchText : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void pairs_data();
    void pairs();
    void keyIsStable();
    void everyCharacterKeysToItsOwnKey();
    void typed_data();
    void typed();
};

void TestSearchText::pairs_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("same");
    QTest::newRow("Persian digits") << "0123456789"
                                    << "۰۱۲۳۴۵۶۷۸۹" << true;
    QTest::newRow("Arabic-Indic digits") << "0123456789"
                                         << "٠١٢٣٤٥٦٧٨٩" << true;
    QTest::newRow("Arabic yeh") << "علی"
                                << "علي" << true;
    QTest::newRow("alef maksura") << "علی"
                                  << "على" << true;
    QTest::newRow("Arabic kaf") << "کریم"
                                << "كريم" << true;
    QTest::newRow("teh marbuta") << "فاطمه"
                                 << "فاطمة" << true;
    QTest::newRow("alef with hamza above") << "احمد"
                                           << "أحمد" << true;
    QTest::newRow("alef with hamza below") << "اسلام"
                                           << "إسلام" << true;
    QTest::newRow("waw with hamza") << "موسسه"
                                    << "مؤسسه" << true;
    QTest::newRow("tatweel ignored") << "محمد"
                                     << "محـــمد" << true;
    QTest::newRow("diacritics ignored") << "محمد"
                                        << "مُحَمَّد" << true;
    QTest::newRow("superscript alef ignored") << "رحمن"
                                              << "رحمٰن" << true;
    QTest::newRow("last diacritic of the block ignored") << "ab"
                                                         << "a\u065Fb" << true;
    QTest::newRow("non-joiner is a space") << "می رود"
                                           << "می\u200Cرود" << true;
    QTest::newRow("Latin either case") << "lcd samsung"
                                       << "LCD SamSung" << true;
    QTest::newRow("NUL and controls dropped") << "ab" << QString::fromUtf8("a\0\x01\tb", 5) << true;
    QTest::newRow("percent stays itself") << "50%"
                                          << "50%" << true;
    QTest::newRow("percent is not a digit") << "500"
                                            << "50%" << false;
    QTest::newRow("underscore stays itself") << "5_0"
                                             << "500" << false;
    QTest::newRow("apostrophe stays itself") << "o'neil"
                                             << "oneil" << false;
    QTest::newRow("space is not removed") << "میرود"
                                          << "می رود" << false;
    QTest::newRow("alef madda is its own letter") << "آب"
                                                  << "اب" << false;
    QTest::newRow("teh is not teh marbuta") << "ت"
                                            << "ة" << false;
    QTest::newRow("non-Latin letters keep their case") << "ä"
                                                       << "Ä" << false;

    // What a Persian typist pastes or types and expects to find, and what
    // they would not expect to find.
    QTest::newRow("letters copied from a PDF") << "محمد"
                                               << "\uFEE3\uFEA4\uFEE4\uFEAA" << true;
    QTest::newRow("Persian letters copied from a PDF") << "پیک"
                                                       << "\uFB58\uFBFF\uFB8F" << true;
    QTest::newRow("lam-alef ligature from a PDF") << "سلام"
                                                  << "\uFEB3\uFEFC\uFEE1" << true;
    QTest::newRow("Allah ligature") << "عبدالله"
                                    << "عبد\uFDF2" << true;
    QTest::newRow("Rial sign") << "50 ریال"
                               << "50 \uFDFC" << true;
    QTest::newRow("right-to-left marks around") << "علی"
                                                << "\u200Fعلی\u200F" << true;
    QTest::newRow("left-to-right mark inside a phone") << "09121234567"
                                                       << "0912\u200E1234567" << true;
    QTest::newRow("embedding and isolate marks") << "کاوه 12"
                                                 << "\u202Bکاوه\u202C \u20661۲\u2069" << true;
    QTest::newRow("Arabic letter mark") << "علی"
                                        << "عل\u061Cی" << true;
    QTest::newRow("zero-width joiner is nothing") << "محمد"
                                                  << "مح\u200Dمد" << true;
    QTest::newRow("zero-width space is nothing") << "محمد"
                                                 << "مح\u200Bمد" << true;
    QTest::newRow("soft hyphen is nothing") << "samsung"
                                            << "sam\u00ADsung" << true;
    QTest::newRow("no-break space is a space") << "علی رضایی"
                                               << "علی\u00A0رضایی" << true;
    QTest::newRow("narrow no-break space is a space") << "می رود"
                                                      << "می\u202Fرود" << true;
    QTest::newRow("run of spaces is one") << "علی رضایی"
                                          << "علی    رضایی" << true;
    QTest::newRow("non-joiner beside a space is one space") << "می رود"
                                                            << "می\u200C رود" << true;
    QTest::newRow("spaces at the ends") << "علی"
                                        << "  علی\u00A0 " << true;
    QTest::newRow("heh with yeh above") << "خانه"
                                        << "خانۀ" << true;
    QTest::newRow("heh with hamza above") << "خانه"
                                          << "خانهٔ" << true;
    QTest::newRow("both spellings of the ezafe heh") << "خانۀ"
                                                     << "خانهٔ" << true;
    QTest::newRow("half an emoji is nothing") << "ab" << QString("a") + kHighHalf + "b" << true;
    QTest::newRow("an emoji stays") << "گوشی 😀"
                                    << "گوشی 😀" << true;
    QTest::newRow("kaf is not gaf") << "کل"
                                    << "گل" << false;
    QTest::newRow("beh is not peh") << "بدر"
                                    << "پدر" << false;
    QTest::newRow("zain is not zhe") << "مزه"
                                     << "مژه" << false;
    QTest::newRow("yeh with hamza is its own letter") << "مسئول"
                                                      << "مسیول" << false;
    QTest::newRow("non-joiner is not nothing") << "میرود"
                                               << "می\u200Cرود" << false;
    QTest::newRow("lam-alef is not lam") << "ل"
                                         << "\uFEFB" << false;
    QTest::newRow("half an emoji is not the emoji") << "😀" << QString(kHighHalf) << false;
    QTest::newRow("other half is not the emoji") << "😀" << QString(kLowHalf) << false;
}

void TestSearchText::pairs()
{
    QFETCH(QString, stored);
    QFETCH(QString, typed);
    QFETCH(bool, same);
    QCOMPARE(searchtext::key(stored) == searchtext::key(typed), same);
}

// Keys are compared with keys: keying twice must change nothing, or the SQL
// side (which keys the column) and a keyed parameter would part.
void TestSearchText::keyIsStable()
{
    const QString mixed = QString::fromUtf8("عليـ ۱٢ Ab\u200Cكأة\u064Bؤى") + QChar(0);
    const QString once = searchtext::key(mixed);
    QCOMPARE(once, QString::fromUtf8("علی 12 ab کاهوی"));
    QCOMPARE(searchtext::key(once), once);
}

// The database's function is built one character at a time from charKey; it
// only agrees with key() if what charKey gives is already keyed.
void TestSearchText::everyCharacterKeysToItsOwnKey()
{
    for (char32_t code = 1; code <= 0xFFFF; ++code) {
        const QChar c{char16_t(code)};
        if (c.isSurrogate())
            continue;
        const QString once = searchtext::charKey(c);
        for (const QChar part : once)
            QVERIFY2(searchtext::charKey(part) == QString(part), qPrintable(QString::number(code, 16)));
        const QString trimmed = once == QStringLiteral(" ") ? QString() : once;
        QVERIFY2(searchtext::key(QString(c)) == trimmed, qPrintable(QString::number(code, 16)));
    }
}

void TestSearchText::typed_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    QTest::newRow("trimmed") << "  رضا \t"
                             << "رضا";
    QTest::newRow("non-joiners at the ends trimmed") << "\u200Cرضا\u200C"
                                                     << "رضا";
    QTest::newRow("NUL inside dropped, the rest kept") << QString::fromUtf8("رض\0ا", 7) << "رضا";
    QTest::newRow("only controls") << QString::fromUtf8("\0\x1b", 2) << "";
    QTest::newRow("spaces of every kind at the ends") << "\u00A0\u200F رضا\u3000\u2028"
                                                      << "رضا";
    QTest::newRow("run of spaces inside") << "علی  \u00A0 رضا"
                                          << "علی رضا";
    QTest::newRow("a lone half of a pair") << QString(kHighHalf) << "";
    const QString paste(30000, QLatin1Char('x'));
    QTest::newRow("a 30,000-character paste is cut") << paste << paste.left(searchtext::kMaxLength);
}

void TestSearchText::typed()
{
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    QCOMPARE(searchtext::typedKey(typed), expected);
}

QTEST_GUILESS_MAIN(TestSearchText)
#include "tst_searchtext.moc"
