#include "barcodereader.h"
#include "jobs/receipt/devicelabel.h"
#include "jobs/receipt/jobbarcode.h"
#include "pdftext.h"

#include <QtTest>

using receipt::LabelSize;

Q_DECLARE_METATYPE(receipt::LabelSize)

class TestDeviceLabel : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void barcodeNamesYearAndCode();
    void fitsAndScansAtEverySize_data();
    void fitsAndScansAtEverySize();
};

namespace {

const QString kLongName = QStringLiteral("محمدحسین عبدالرحیم‌زاده خراسانی اصفهانی");

receipt::Job labelledJob(const QString& customer)
{
    receipt::Job job;
    job.code = QStringLiteral("1250");
    job.customer = customer;
    job.accountName = QStringLiteral("تعمیرگاه مرکزی موبایل و تبلت ستاره شمال");
    job.deviceName = QStringLiteral("گوشی سامسونگ گلکسی اس بیست و چهار اولترا");
    job.dateReceived = QStringLiteral("1405/09/25");
    job.phone = QStringLiteral("09121234567");
    job.barcode = receipt::barcodeText(QStringLiteral("1405"), job.code);
    return job;
}

} // namespace

void TestDeviceLabel::barcodeNamesYearAndCode()
{
    QCOMPARE(receipt::barcodeText(QStringLiteral("1405"), QStringLiteral(" 1250 ")), QStringLiteral("1405-1250"));
}

void TestDeviceLabel::fitsAndScansAtEverySize_data()
{
    QTest::addColumn<LabelSize>("size");
    QTest::addColumn<QSizeF>("paperMm");
    QTest::addColumn<QString>("customer");
    const QList<std::tuple<const char*, LabelSize, QSizeF>> sizes = {
        {"50x25", LabelSize::Mm50x25, {50, 25}},
        {"40x30", LabelSize::Mm40x30, {40, 30}},
        {"62 continuous", LabelSize::Mm62Continuous, {62, 30}},
    };
    for (const auto& [name, size, paper] : sizes) {
        QTest::addRow("%s, short name", name) << size << paper << QStringLiteral("علی");
        QTest::addRow("%s, long name", name) << size << paper << kLongName;
    }
}

// A scanner reads the label, and nothing on it leaves the label's printable part.
void TestDeviceLabel::fitsAndScansAtEverySize()
{
    QFETCH(LabelSize, size);
    QFETCH(QSizeF, paperMm);
    QFETCH(QString, customer);
    const report::Document label = receipt::deviceLabel(labelledJob(customer), size);
    QCOMPARE(label.page.sizeMm(), paperMm);
    QCOMPARE(pdftext::pageCount(label), 1);
    // A label printer prints 203 or 300 dots per inch.
    for (double dpi : {203.0, 300.0})
        QCOMPARE(barcodereader::decode(label, dpi), QStringList{QStringLiteral("1405-1250")});

    const QRectF printable(0, 0, paperMm.width() - label.page.marginsMm.left() - label.page.marginsMm.right(),
                           paperMm.height() - label.page.marginsMm.top() - label.page.marginsMm.bottom());
    QVERIFY(label.header.heightMm <= printable.height());
    for (const report::Element& element : label.header.elements)
        QVERIFY2(printable.contains(element.mm), qPrintable(element.text));

    const QString text = pdftext::text(label);
    for (const QString& phrase : {QStringLiteral("1405-1250"), QStringLiteral("4567"), QStringLiteral("1405/09/25")})
        QVERIFY2(text.contains(phrase), qPrintable(text));
    // A line too long is cut at its end with an ellipsis; its start, the name, stays.
    for (const QString& start : {customer.section(QLatin1Char(' '), 0, 0), QStringLiteral("گوشی سامسونگ")})
        QVERIFY2(text.contains(start), qPrintable(text));
    if (customer == kLongName)
        QVERIFY2(text.contains(QStringLiteral("...")) || text.contains(QStringLiteral("…")), qPrintable(text));
}

QTEST_MAIN(TestDeviceLabel)
#include "tst_devicelabel.moc"
