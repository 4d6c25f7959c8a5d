/*
 * Draws Code 128 symbols into white pictures and checks them two ways: a decoder must read the
 * text back, and one row of dots must show modules of equal width. Texts the symbology cannot
 * carry must give no bars at all. Both drawing tests go through one helper that paints at a chosen
 * width.
 */
#include "barcodereader.h"
#include "print/barcode.h"

#include <QImage>
#include <QPainter>
#include <QtTest>

class TestBarcode : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void scannerReadsTheText_data();
    void scannerReadsTheText();
    void everyModuleIsWholeDots();
    void refusesWhatCode128Lacks();
};

namespace {

QImage drawn(const barcode::Bars& bars, int width, int height = 120)
{
    // A new QImage holds undefined dots, so it is filled before painting.
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    barcode::paint(painter, QRectF(0, 10, width, height - 20), bars);
    return picture;
}

} // namespace

void TestBarcode::scannerReadsTheText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::newRow("a job of the year") << "1405-1250" << 700;
    QTest::newRow("the first job, narrow") << "1405-1" << 200;
    QTest::newRow("a long code") << "1405-1234567" << 500;
    QTest::newRow("letters too") << "JOB-1405-x" << 600;
}

void TestBarcode::scannerReadsTheText()
{
    QFETCH(QString, text);
    QFETCH(int, width);
    const std::optional<barcode::Bars> bars = barcode::code128(text);
    QVERIFY(bars);
    QCOMPARE(barcodereader::decode(drawn(*bars, width)), QStringList{text});
}

// A printer's dots are whole: bars of one width in modules must print equally wide.
void TestBarcode::everyModuleIsWholeDots()
{
    const std::optional<barcode::Bars> bars = barcode::code128(QStringLiteral("1405-1250"));
    QVERIFY(bars);
    const int width = 731; // not a multiple of the symbol's modules
    const QImage picture = drawn(*bars, width);
    // Ten light modules on each side are added before the division, which rounds down. Dots left
    // over may only widen the quiet zones, hence the "at least" below.
    const int module = width / (bars->modules + 20);
    QVERIFY(module >= 2);
    // Row 60 is the middle of the 120-dot picture, whose bars run from 10 to 110.
    const auto dark = [&picture](int x) { return qGray(picture.pixel(x, 60)) < 128; };
    QVector<int> runs{1};
    for (int x = 1; x < width; ++x) {
        if (dark(x) == dark(x - 1))
            ++runs.last();
        else
            runs << 1;
    }
    // Light at both ends, each a quiet zone of at least ten modules.
    QVERIFY(!dark(0) && !dark(width - 1));
    QVERIFY(runs.first() >= 10 * module && runs.last() >= 10 * module);
    // Every bar and gap between them is whole modules.
    runs = runs.mid(1, runs.size() - 2);
    // A blank picture is a single light run and passes the quiet zone checks; this count is what
    // fails it.
    QVERIFY(runs.size() > 20);
    for (int run : runs)
        QVERIFY2(run % module == 0, qPrintable(QStringLiteral("%1 dots, module %2").arg(run).arg(module)));
}

void TestBarcode::refusesWhatCode128Lacks()
{
    QVERIFY(!barcode::code128(QString()));
    QVERIFY(!barcode::code128(QStringLiteral("۱۴۰۵-۱۲")));
}

QTEST_MAIN(TestBarcode)
#include "tst_barcode.moc"
