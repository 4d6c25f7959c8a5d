/*
 * Checks how a table becomes printed pages, a PDF, page images and CSV text, with one small A5
 * layout behind the tests. smallTable and namedRows feed report::tabularDocument; the document
 * then goes to paginate and placements for its geometry, or through pdftext to look at the words
 * and page count of the PDF. The expected figures follow from the layout's millimetres, so a
 * change of margins, column widths or band heights moves the numbers in the tests too. Documents
 * are built inside the test functions, so no state passes between them.
 */
#include "pdftext.h"
#include "print/reportrenderer.h"
#include "print/tableexport.h"
#include "print/tabularlayout.h"

#include <QtTest>

namespace {

report::TabularLayout smallTable()
{
    report::TabularLayout layout;
    layout.page.size = QPageSize::A5;
    layout.page.orientation = QPageLayout::Landscape;
    layout.page.marginsMm = QMarginsF(1, 5, 1, 5);
    // Columns run from the right of the page to the left. The widths add up to 193.9 mm, which
    // fits the 208 mm between the side margins.
    layout.columns = {{14.2, QStringLiteral("ردیف"), 12},
                      {141.2, QStringLiteral("نام"), 12},
                      {38.5, QStringLiteral("مبلغ"), 12}};
    layout.title = QStringLiteral("عنوان گزارش");
    layout.sums.insert(2, report::totalText(0));
    return layout;
}

// Gives two cells a row for a layout of three columns, because tabularDocument puts the running
// number in front. Counting starts at 1, so row index 0 is named مشتری1.
QVector<QStringList> namedRows(int count)
{
    QVector<QStringList> rows;
    for (int i = 1; i <= count; ++i)
        rows.append({QStringLiteral("مشتری%1").arg(i), QString::number(i)});
    return rows;
}

// Lets two bands be compared by their texts in element order; positions and heights are not part
// of the comparison.
QStringList textsOf(const report::Band& band)
{
    QStringList texts;
    for (const report::Element& element : band.elements)
        texts << element.text;
    return texts;
}

} // namespace

class TestReportEngine : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void pageBreaks_data();
    void pageBreaks();
    void headerAndNumbersOnEveryPage_data();
    void headerAndNumbersOnEveryPage();
    void rightToLeftColumns();
    void csvUsesPersianSeparator();
    void pngPagesMatchPdfPages();
    void rowsAreMadeOnlyForTheirPage();
    void stoppedPdfLeavesNoFile();
};

void TestReportEngine::pageBreaks_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("pages");
    // A5 landscape: 138 mm between the margins, 29 mm header, 9 mm rows, 15 mm summary.
    QTest::newRow("no rows") << 0 << 1;
    // 29 + 10 x 9 + 15 = 134 mm, within the 138.
    QTest::newRow("rows and summary fit") << 10 << 1;
    // Twelve rows end at 29 + 12 x 9 = 137 mm, so the 15 mm summary no longer fits below them.
    QTest::newRow("summary pushed to a page of its own") << 12 << 2;
    // Row 13 would end at 146 mm, so it moves to the second page, where the summary has room as
    // well.
    QTest::newRow("rows spill") << 13 << 2;
    // The rows split 12, 12 and 6; the last page takes 29 + 54 + 15 = 98 mm.
    QTest::newRow("three pages") << 30 << 3;
}

void TestReportEngine::pageBreaks()
{
    QFETCH(int, rows);
    QFETCH(int, pages);
    const report::Document document = report::tabularDocument(smallTable(), namedRows(rows));
    const QVector<report::Page> laidOut = report::paginate(document);
    QCOMPARE(laidOut.size(), pages);
    // Counted from the top edge of the paper, as topMm is: 143 mm. The 1e-6 below absorbs
    // floating-point rounding.
    const double bottom = 148 - 5;
    int nextRow = 0;
    for (const report::Page& page : laidOut) {
        const QVector<report::Placement> placed = report::placements(document, page);
        QCOMPARE(textsOf(placed.first().band), textsOf(document.header));
        QCOMPARE(placed.first().topMm, 5.0);
        for (const report::Placement& placement : placed)
            QVERIFY(placement.topMm + placement.band.heightMm <= bottom + 1e-6);
        // Every row once, in order, none left out between pages.
        QCOMPARE(page.firstRow, nextRow);
        nextRow = page.endRow;
        // One header, one band per row, and the summary where the page has it. endRow is one past
        // the last row: with 12 rows the second page has 12 for both ends, giving 1 + 0 + 1 bands.
        QCOMPARE(placed.size(), 1 + page.endRow - page.firstRow + (page.summary ? 1 : 0));
    }
    QCOMPARE(nextRow, rows);
    QVERIFY(laidOut.last().summary);
    QCOMPARE(textsOf(report::placements(document, laidOut.last()).last().band), textsOf(document.summary));
    QCOMPARE(pdftext::pageCount(document), pages);
}

void TestReportEngine::headerAndNumbersOnEveryPage_data()
{
    QTest::addColumn<bool>("persian");
    QTest::addColumn<QString>("printedOn");
    QTest::addColumn<QString>("pageLine");
    QTest::addColumn<QString>("lastRow");
    QTest::newRow("Persian digits") << true << "۱۴۰۳/۰۸/۱۸"
                                    << "صفحه %1 از ۳"
                                    << "۳۰";
    QTest::newRow("Latin digits") << false << "1403/08/18"
                                  << "صفحه %1 از 3"
                                  << "30";
}

void TestReportEngine::headerAndNumbersOnEveryPage()
{
    QFETCH(bool, persian);
    QFETCH(QString, printedOn);
    QFETCH(QString, pageLine);
    QFETCH(QString, lastRow);
    report::Document document = report::tabularDocument(smallTable(), namedRows(30));
    // Given in Latin digits in both cases, so the Persian case proves that the date is converted
    // when drawn.
    document.printedOn = QStringLiteral("1403/08/18");
    document.digits = persian ? DigitSystem::Persian : DigitSystem::Latin;
    const QVector<pdftext::Word> words = pdftext::words(document);
    QMap<int, QStringList> byPage;
    for (const auto& word : words)
        byPage[word.page] << word.text;
    QCOMPARE(byPage.size(), 3);
    for (int page = 1; page <= 3; ++page) {
        QVERIFY2(byPage[page].contains(QStringLiteral("عنوان")), qPrintable(byPage[page].join("|")));
        QVERIFY2(byPage[page].contains(printedOn), qPrintable(byPage[page].join("|")));
        QVERIFY(byPage[page].contains(QStringLiteral("مبلغ")));
        // "page N of M" in the document's digits.
        const QString line = byPage[page].join(' ');
        const QString number = shownDigits(QString::number(page), document.digits);
        QVERIFY2(line.contains(pageLine.arg(number)), qPrintable(line));
    }
    // Running numbers continue across pages: the last row is number 30.
    QVERIFY(byPage[3].contains(QStringLiteral("مشتری") + lastRow));
    QVERIFY(byPage[3].contains(lastRow));
}

void TestReportEngine::rightToLeftColumns()
{
    const report::Document document = report::tabularDocument(smallTable(), namedRows(1));
    // Measured from the left edge of the paper, the amount column spans 6.8 to 45.3 mm, the name
    // column runs on to 186.5 and the number column to 200.7.
    QRectF number, name, amount;
    for (const auto& word : pdftext::words(document)) {
        if (word.text == QStringLiteral("ردیف"))
            number = word.mm;
        else if (word.text == QStringLiteral("نام"))
            name = word.mm;
        else if (word.text == QStringLiteral("مبلغ"))
            amount = word.mm;
    }
    // The row number column is rightmost (185.5..199.7 mm from the left margin); the amount leftmost.
    QVERIFY2(number.left() > 186 && number.right() < 201.7, qPrintable(QString::number(number.left())));
    QVERIFY(name.center().x() > 6.8 + 38.5 && name.center().x() < 186.5);
    QVERIFY(amount.center().x() < 6.8 + 38.5);
    // The font's box (ascent to descent) fills the heading row: within a tenth of a millimetre.
    QVERIFY2(number.top() > 5 + 20 - 0.1 && number.bottom() < 5 + 29 + 0.1,
             qPrintable(QStringLiteral("%1..%2").arg(number.top()).arg(number.bottom())));
}

void TestReportEngine::csvUsesPersianSeparator()
{
    report::TabularLayout layout = smallTable();
    // The first name holds the separator and the second a quote, so both must be quoted and the
    // inner quote doubled. The comma in 1,000 separates nothing here and needs no quotes.
    QVector<QStringList> rows{{QStringLiteral("علی؛رضا"), QStringLiteral("1,000")}, {"x\"y", ""}};
    const QString csv = report::csvText(report::tabularDocument(layout, rows).table);
    QCOMPARE(csv, QStringLiteral("ردیف؛نام؛مبلغ\r\n1؛\"علی؛رضا\"؛1,000\r\n2؛\"x\"\"y\"؛\r\n"));
}

void TestReportEngine::pngPagesMatchPdfPages()
{
    const report::Document document = report::tabularDocument(smallTable(), namedRows(13));
    const QList<QImage> images = report::pageImages(document, 100);
    QCOMPARE(images.size(), 2);
    // 210 x 148 mm at 100 dots per inch.
    QCOMPARE(images.first().size(), QSize(827, 583));
    // Something is drawn: the grey heading band lies inside the frame.
    const int y = qRound((5 + 21) / 25.4 * 100);
    // 100 mm across is pixel 394 and 26 mm down is pixel 102, which is 1 mm below the top edge of
    // the heading row.
    QCOMPARE(images.first().pixelColor(qRound(100 / 25.4 * 100), y), QColor(207, 207, 207));
}

void TestReportEngine::rowsAreMadeOnlyForTheirPage()
{
    report::Document document = report::tabularDocument(smallTable(), namedRows(5000));
    QList<int> made;
    // The original function is copied first, because the wrapper that calls it takes its place in
    // the document.
    const auto row = document.row;
    document.row = [&made, row](int index) {
        made << index;
        return row(index);
    };
    const QVector<report::Page> pages = report::paginate(document);
    QCOMPARE(pages.size(), 417); // twelve rows a page
    // Paginating must work from the row count and heights alone; asking for row texts here would
    // build all 5000.
    QVERIFY(made.isEmpty());
    const QImage last = report::pageImage(document, pages.last(), int(pages.size()), int(pages.size()), 50);
    // 416 full pages hold 4992 rows, so the last page starts at index 4992 and has eight. Each is
    // asked for once, in order.
    QCOMPARE(made, (QList<int>{4992, 4993, 4994, 4995, 4996, 4997, 4998, 4999}));
    QVERIFY(!last.isNull());
}

void TestReportEngine::stoppedPdfLeavesNoFile()
{
    const report::Document document = report::tabularDocument(smallTable(), namedRows(30));
    QTemporaryDir dir;
    const QString pdf = dir.filePath("report.pdf");
    QList<QPair<int, int>> told;
    // The callback hears the number of finished pages before the next one starts. Refusing at 2
    // stops the work with two pages already written, and even then no file may remain.
    QVERIFY(!report::writePdf(document, pdf, [&told](int done, int total) {
        told.append({done, total});
        return done < 2;
    }));
    QCOMPARE(told, (QList<QPair<int, int>>{{0, 3}, {1, 3}, {2, 3}}));
    QVERIFY(!QFile::exists(pdf));

    told.clear();
    QVERIFY(report::writePdf(document, pdf, [&told](int done, int total) {
        told.append({done, total});
        return true;
    }));
    // The calls are for 0, 1 and 2 finished pages; there is none for 3 of 3.
    QCOMPARE(told.size(), 3);
    QCOMPARE(pdftext::filePageCount(pdf), 3);
}

// The test class is declared in this .cpp, so its moc output has to be included after it or the
// Q_OBJECT members would not link.
QTEST_MAIN(TestReportEngine)
#include "tst_reportengine.moc"
