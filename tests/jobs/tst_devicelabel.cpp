/*
 * Checks device labels on two levels: receipt::deviceLabel called directly on a job built by hand,
 * and the register's own command run on stored jobs with the saved label settings. Both produce a
 * report::Document, which is examined without a printer by measuring its elements, extracting its
 * text and decoding its barcodes. For the register, showDeviceLabels is given a RecordingPreview,
 * which keeps the documents and parent windows it receives. The settings must be saved before the
 * command runs, because size and printer name are expected from them.
 */
#include "data/shopsettings.h"
#include "barcodereader.h"
#include "jobfixture.h"
#include "jobs/receipt/devicelabel.h"
#include "jobs/ui/receiptscreens.h"
#include "jobs/receipt/jobbarcode.h"
#include "pdftext.h"
#include "recordingpreview.h"

#include <QItemSelectionModel>
#include <QTableView>
#include <QtTest>

using receipt::LabelSize;

// QTest carries column values through Qt's meta-type system, which needs to know the enum before
// addColumn and QFETCH use it. The macro has to stay outside any namespace or class.
Q_DECLARE_METATYPE(receipt::LabelSize)

class TestDeviceLabel : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void barcodeNamesYearAndCode();
    void fitsAndScansAtEverySize_data();
    void fitsAndScansAtEverySize();
    void storedSizeNames_data();
    void storedSizeNames();
    void registerPrintsTheSelectedJobs_data();
    void registerPrintsTheSelectedJobs();
};

namespace {

// Too long for any of the sizes, so it forces the cut. fitsAndScansAtEverySize compares the
// customer with this constant to decide whether an ellipsis must appear.
const QString kLongName = QStringLiteral("محمدحسین عبدالرحیم‌زاده خراسانی اصفهانی");

// Only the customer varies; account and device names are long in every case, so even the
// short-name rows put a crowded label to the test.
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
    // Spaces around the code are dropped, since they would otherwise end up inside the barcode.
    QCOMPARE(receipt::barcodeText(QStringLiteral("1405"), QStringLiteral(" 1250 ")), QStringLiteral("1405-1250"));
}

void TestDeviceLabel::fitsAndScansAtEverySize_data()
{
    QTest::addColumn<LabelSize>("size");
    QTest::addColumn<QSizeF>("paperMm");
    QTest::addColumn<QString>("customer");
    // A continuous roll has no label height of its own; the test expects a page 30 mm long for it.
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
    // The row's tag becomes part of the file name with its spaces replaced, as in
    // "label-50x25,-short-name".
    saveDocumentShots(label, QStringLiteral("label-%1").arg(QLatin1String(QTest::currentDataTag())).replace(' ', '-'),
                      300);
    // A label printer prints 203 or 300 dots per inch.
    for (double dpi : {203.0, 300.0})
        QCOMPARE(barcodereader::decode(label, dpi), QStringList{QStringLiteral("1405-1250")});

    // Element positions are held against the page less its margins, with the origin at the corner
    // where the margins end. Margins of 2 mm on both sides of a 50 mm label, for example, would
    // leave 46 mm.
    const QRectF printable(0, 0, paperMm.width() - label.page.marginsMm.left() - label.page.marginsMm.right(),
                           paperMm.height() - label.page.marginsMm.top() - label.page.marginsMm.bottom());
    QCOMPARE(label.rowCount, 1);
    // Header and row are stacked on the same page, so their heights must fit together and not just
    // singly.
    QVERIFY(label.header.heightMm + label.rowHeightMm <= printable.height());
    for (const report::Element& element : label.header.elements + label.row(0).elements)
        QVERIFY2(printable.contains(element.mm), qPrintable(element.text));

    const QString text = pdftext::text(label);
    // Of the phone number 09121234567 only the last four digits, 4567, are required on the label.
    for (const QString& phrase : {QStringLiteral("1405-1250"), QStringLiteral("4567"), QStringLiteral("1405/09/25")})
        QVERIFY2(text.contains(phrase), qPrintable(text));
    // A line too long is cut at its end with an ellipsis; its start, the name, stays.
    for (const QString& start : {customer.section(QLatin1Char(' '), 0, 0), QStringLiteral("گوشی سامسونگ")})
        QVERIFY2(text.contains(start), qPrintable(text));
    if (customer == kLongName)
        QVERIFY2(text.contains(QStringLiteral("...")) || text.contains(QStringLiteral("…")), qPrintable(text));
}

void TestDeviceLabel::storedSizeNames_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<LabelSize>("size");
    // The rows come from labelChoices itself, so a size added there is tested without a change
    // here.
    for (const receipt::LabelChoice& choice : receipt::labelChoices())
        QTest::addRow("%s", qPrintable(choice.stored)) << choice.stored << choice.size;
    // Empty or unknown names fall back to 50x25, while spaces around a known name are ignored.
    QTest::newRow("never chosen") << QString() << LabelSize::Mm50x25;
    QTest::newRow("a name from elsewhere") << "100x150" << LabelSize::Mm50x25;
    QTest::newRow("kept with spaces") << " 62 " << LabelSize::Mm62Continuous;
}

void TestDeviceLabel::storedSizeNames()
{
    QFETCH(QString, stored);
    QFETCH(LabelSize, size);
    QCOMPARE(receipt::labelSizeOf(stored), size);
}

// Row r holds code 5 - r. The rows are selected in the order 4, 0, 2 but the pages are expected as
// 5, 3, 1: labels follow the list, not the order of selection.
void TestDeviceLabel::registerPrintsTheSelectedJobs_data()
{
    QTest::addColumn<QList<int>>("selectedRows");
    QTest::addColumn<bool>("byKey");
    QTest::addColumn<QStringList>("scanned");
    // The list shows the highest code first: rows 0, 2 and 4 are jobs 5, 3 and 1.
    QTest::newRow("three selected, by the button")
        << QList<int>{4, 0, 2} << false << QStringList{"1403-5", "1403-3", "1403-1"};
    QTest::newRow("the current job alone, by the key") << QList<int>{1} << true << QStringList{"1403-4"};
}

// One preview holds a label a page for every selected job, at the size and for
// the printer of the settings; a scanner reads each page's job.
void TestDeviceLabel::registerPrintsTheSelectedJobs()
{
    QFETCH(QList<int>, selectedRows);
    QFETCH(bool, byKey);
    QFETCH(QStringList, scanned);
    JobEnv env;
    for (int code = 1; code <= 5; ++code)
        addJob(env, {{"code", code}, {"customer", kLongName}, {"devicename", "لپ تاپ"}, {"phone", "09120000000"}});
    // Printing after an intake is switched off here, which must not stop printing on request from
    // the register.
    saveLabelSettings(env.sql(), LabelSettings{"40x30", "Zebra GK420d", false});
    RecordingPreview preview;
    // The screen holds a reference to preview, so preview has to exist for as long as the register
    // may open it.
    env.screens.add("DeviceLabels",
                    [&](AppContext& ctx, QWidget* parent) { receipt::showDeviceLabels(ctx, parent, preview); });
    JobRegister reg(env.ctx);
    reg.show();
    // A key that works as a shortcut only fires in the active window, so the F12 case needs this
    // wait.
    QVERIFY(QTest::qWaitForWindowActive(&reg));
    auto* grid = reg.findChild<QTableView*>("DBGrid1");
    // Making a row current can replace the selection, so it comes first; the loop then adds rows
    // without clearing the earlier ones.
    grid->setCurrentIndex(reg.jobs()->index(selectedRows.first(), 0));
    for (int row : selectedRows)
        grid->selectionModel()->select(reg.jobs()->index(row, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
    if (byKey)
        QTest::keyClick(&reg, Qt::Key_F12);
    else
        click(reg, "SpeedButton12");

    QCOMPARE(preview.documents.size(), 1);
    const report::Document& labels = preview.documents.first();
    QCOMPARE(labels.page.sizeMm(), QSizeF(40, 30));
    QCOMPARE(labels.page.printerName, QStringLiteral("Zebra GK420d"));
    QCOMPARE(pdftext::pageCount(labels), int(scanned.size()));
    QCOMPARE(barcodereader::decode(labels, 300), scanned);
    QCOMPARE(preview.parents.first(), &reg);
}

QTEST_MAIN(TestDeviceLabel)
#include "tst_devicelabel.moc"
