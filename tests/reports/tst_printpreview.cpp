/*
 * Tests the print preview from the window down to the files it writes. Small builders make report
 * documents; PrintPreview::open shows one at a given zoom, and the tests work the window through
 * its named actions, child widgets and printer. What is seen or saved is then compared with a
 * second rendering of the same document, or with expected texts and picture sizes. The function
 * passed to PrintPreview answers the question for a file name, so no file dialog opens; an empty
 * answer means cancel. Comparing the preview with the PDF needs the pdftoppm program.
 */
#include "jobs/receipt/receipt.h"
#include "pdftext.h"
#include "print/pagedpreview.h"
#include "print/reportrenderer.h"
#include "print/tableexport.h"
#include "print/tabularlayout.h"
#include "reports/chart/performancechart.h"
#include "reports/debtors/debtorsreport.h"
#include "reports/ui/reportpreview.h"
#include "testenv.h"

#include <QAction>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QProgressDialog>
#include <QSet>
#include <QSpinBox>
#include <QtTest>
#include <zip.h>

namespace {

// Names the document a data row wants, because a document itself can be built only once the test
// has its TestEnv.
enum class Paper { Receipt, Debtors, Chart };

// Twenty-five debtors fill three A5 pages: twelve rows a page, the summary after the last.
report::Document debtorsDocument(TestEnv& env)
{
    QVector<DebtorsReport::Row> rows;
    // Each row carries the amount both as a number and as printed text: for i = 7 they are 7000
    // and "7,000".
    for (int i = 1; i <= 25; ++i)
        rows.append({QStringLiteral("بدهکار%1").arg(i), i * 1000, QStringLiteral("%1,000").arg(i)});
    return DebtorsReport(env.state.FiscalYear, env.sql()).document(rows);
}

report::Document paper(TestEnv& env, Paper kind)
{
    switch (kind) {
    case Paper::Receipt: {
        receipt::Job job;
        job.customer = QStringLiteral("علی");
        job.repairDate = QStringLiteral("1403/08/10");
        job.price = QStringLiteral("150,000");
        // The three remaining shop fields are left empty.
        return receipt::document(job, receipt::Shop{QStringLiteral("تعمیرگاه نمونه"), {}, {}, {}});
    }
    case Paper::Debtors:
        return debtorsDocument(env);
    case Paper::Chart: {
        PerformanceChart chart(env.state.FiscalYear, env.state.ShopName, env.sql());
        // No jobs are needed: an empty year still gives a chart of one page.
        chart.build(PerformanceChart::kWholeYear, PerformanceChart::Profit::Gross);
        return chart.document(chart.bars(), PerformanceChart::kWholeYear);
    }
    }
    // Reached only by a value outside the enum; the three kinds return above.
    return {};
}

// Runs the pending events after show(), so that layout and first painting are over before a test
// reads the zoom, the page count or the rows fetched. The pointer returned is the caller's own
// window; ownership does not move.
report::PagedPreview* shown(report::PagedPreview& window)
{
    window.show();
    QCoreApplication::processEvents();
    return &window;
}

// Returns the unpacked bytes of one entry, or nothing when the archive or the entry cannot be
// opened, so a broken file makes the caller's comparison fail.
QByteArray zipEntry(const QString& path, const char* name)
{
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, nullptr);
    if (!archive)
        return {};
    QByteArray content;
    zip_stat_t stat;
    if (zip_stat(archive, name, 0, &stat) == 0) {
        if (zip_file_t* entry = zip_fopen(archive, name, 0)) {
            content.resize(qsizetype(stat.size));
            // The buffer is first made as large as the entry claims to be, then cut to what was
            // really read. zip_fread gives -1 on failure, which qMax turns into an empty result.
            content.resize(qsizetype(qMax<zip_int64_t>(0, zip_fread(entry, content.data(), stat.size))));
            zip_fclose(entry);
        }
    }
    // Closes the archive without writing anything back.
    zip_discard(archive);
    return content;
}

// The texts of every `element` of an XML part, in document order.
QStringList elementTexts(const QByteArray& xml, const QString& element)
{
    QStringList texts;
    QXmlStreamReader reader(xml);
    // atEnd() also turns true on an XML error, so a damaged part ends the loop with the texts
    // found up to there. Names are compared with their prefix, which is why Word's texts are asked
    // for as "w:t".
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && reader.qualifiedName() == element)
            texts << reader.readElementText();
    }
    return texts;
}

// Puts the headings first and then the cells row by row, the order in which the Excel and Word
// files are expected to hold them.
QStringList flattened(const report::Table& table)
{
    QStringList cells = table.headings;
    for (int row = 0; row < table.rowCount; ++row)
        cells << table.row(row);
    return cells;
}

// A report of the given length whose cells can be foretold: row 2 reads 102, "رضا علی2" and
// "12,500". The tests count on 19 rows to a page.
report::Document workTable(int rows)
{
    report::TabularLayout layout;
    layout.page.size = QPageSize::A4;
    layout.page.orientation = QPageLayout::Landscape;
    layout.page.marginsMm = QMarginsF(1, 5, 1, 5);
    layout.columns = {{14.7, QStringLiteral("ردیف"), 12},
                      {25.0, QStringLiteral("کد دستگاه"), 11},
                      {41.9, QStringLiteral("نام مشتری"), 11},
                      {33.1, QStringLiteral("مبلغ تعمیر"), 11}};
    layout.title = QStringLiteral("گزارش کارکرد");
    // Begins with a space, which the Word export is expected to leave out.
    layout.periodLine = QStringLiteral(" کارکرد از تاریخ: 1403/08/01 تا تاریخ: 1403/08/18");
    // Columns are counted from 0, so the sum belongs to the amount, the fourth one.
    layout.sums.insert(3, report::totalText(0));
    QVector<QStringList> cells;
    // Three cells for four columns: the first column, the row number, is filled in by
    // tabularDocument, as the text export shows with "2" in front of "102".
    for (int i = 1; i <= rows; ++i)
        cells.append(
            {QString::number(100 + i), QStringLiteral("رضا علی%1").arg(i), QStringLiteral("12,500")});
    return report::tabularDocument(layout, cells);
}

// Captions joined to Latin values, the way the receipts and reports print them.
report::Document mixedTexts()
{
    report::Document document;
    document.page.size = QPageSize::A5;
    document.page.orientation = QPageLayout::Landscape;
    document.page.marginsMm = QMarginsF(1, 1, 1, 1);
    report::Band& band = document.header;
    band.heightMm = 140;
    constexpr auto left = Qt::AlignLeft | Qt::AlignVCenter;
    constexpr auto right = Qt::AlignRight | Qt::AlignVCenter;
    // Rectangles are left, top, width and height in millimetres, counted from inside the margins.
    // They do not overlap, so ink found in one box can be put down to one text.
    band.text({6, 8, 90, 8}, QStringLiteral("تاریخ تحویل: 1405/09/24"), 12, left)
        .text({110, 8, 90, 8}, QStringLiteral("مبلغ تعمیر: 2,300,000 تومان"), 12, right)
        .text({6, 24, 194, 8}, QStringLiteral("گزارش کارکرد سال 1405 از تاریخ 1405/01/01"), 12,
              Qt::AlignHCenter | Qt::AlignVCenter)
        .text({110, 40, 90, 8}, QStringLiteral("کد دستگاه: 1234 - نام مشتری: علی"), 12, right)
        .text({6, 56, 194, 30},
              QStringLiteral("تعویض برد اصلی و باتری به مبلغ 450,000 تومان، تست در تاریخ 1405/09/20 "
                             "و تحویل با گارانتی سه ماهه برای مشتری"),
              12, Qt::AlignRight | Qt::AlignTop, true);
    return document;
}

// The page in sight as the preview window draws it, zoomed to `dotsPerInch`.
QImage previewPage(report::PagedPreview& window, double dotsPerInch)
{
    // The window is shown first so that the page widget is laid out before its resolution is read.
    // A missing widget gives a null image, which the caller checks for.
    shown(window);
    auto* view = window.findChild<QWidget*>(QStringLiteral("pageView"));
    if (!view)
        return {};
    // Zoom 1 draws at the widget's own resolution, so on a 96 dpi screen 150 dots per inch need a
    // factor of 1.5625.
    window.setZoomFactor(dotsPerInch / view->logicalDpiX());
    return view->grab().toImage();
}

QImage pdfPage(const QString& pdf, double dotsPerInch, const QString& stem)
{
    // -singlefile makes the program write exactly "stem.png", with no page number added. Its exit
    // code is not looked at: if it fails or is not installed, there is no picture to load and the
    // caller sees a null image.
    QProcess::execute(QStringLiteral("pdftoppm"),
                      {QStringLiteral("-r"), QString::number(dotsPerInch), QStringLiteral("-png"),
                       QStringLiteral("-singlefile"), QStringLiteral("-f"), QStringLiteral("1"), pdf, stem});
    return QImage(stem + QStringLiteral(".png"));
}

// Which columns of a text box carry ink, and the ink's top and bottom row.
struct Ink
{
    // One entry per pixel column, counted from the left edge of the box and not of the page.
    QVector<bool> columns;
    int top = 0;
    int bottom = -1;
};

Ink inkIn(const QImage& page, const QRect& box)
{
    Ink ink;
    ink.columns.fill(false, box.width());
    // Both limits start at the wrong end and are moved by the first dark pixel. With no ink at
    // all, bottom stays at -1, above top, and that is how the caller recognises an empty box.
    ink.top = box.bottom();
    for (int x = box.left(); x <= box.right(); ++x) {
        for (int y = box.top(); y <= box.bottom(); ++y) {
            // Only pixels darker than middle grey count, so the pale rims of smoothed letters do
            // not widen the ink. The box has to lie within the page, because pixel() has no value
            // for points outside it.
            if (qGray(page.pixel(x, y)) < 128) {
                ink.columns[x - box.left()] = true;
                ink.top = qMin(ink.top, y);
                ink.bottom = qMax(ink.bottom, y);
            }
        }
    }
    return ink;
}

// The first column inked in `a` with no ink in `b` within `tolerance` either side; -1 when none.
int strayColumn(const Ink& a, const Ink& b, int tolerance)
{
    // With a tolerance of 2, ink in column 10 of the first picture is matched by ink anywhere from
    // column 8 to 12 of the second. Neighbours beyond either end of the box are skipped.
    for (int x = 0; x < a.columns.size(); ++x) {
        if (!a.columns.at(x))
            continue;
        bool near = false;
        for (int d = -tolerance; d <= tolerance && !near; ++d)
            near = x + d >= 0 && x + d < b.columns.size() && b.columns.at(x + d);
        if (!near)
            return x;
    }
    return -1;
}

} // namespace

// Needed for the Paper column of the data table. It stands after the unnamed namespace because the
// macro works only at global scope.
Q_DECLARE_METATYPE(Paper)

class TestPrintPreview : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void opensAtZoomWithEveryPage_data();
    void opensAtZoomWithEveryPage();
    void freshWindowEachTime();
    void makesOnlyThePageInSight();
    void printsTheSamePagesAsThePdf();
    void previewShowsTheTextsWhereThePdfHasThem();
    void exportsEachFormat_data();
    void exportsEachFormat();
    void exportsOnlyWhatTheDocumentHas();
    void exportFailureAndCancel();
    void progressOfUnknownTotalWaitsASecond();
};

void TestPrintPreview::opensAtZoomWithEveryPage_data()
{
    // The page counts come from the builders: 25 debtors at twelve a page make 12 + 12 + 1, hence
    // three pages.
    QTest::addColumn<Paper>("kind");
    QTest::addColumn<int>("zoom");
    QTest::addColumn<int>("pages");
    QTest::newRow("receipt at 100 %") << Paper::Receipt << 100 << 1;
    QTest::newRow("debtors at 94 %") << Paper::Debtors << 94 << 3;
    QTest::newRow("chart at 94 %") << Paper::Chart << 94 << 1;
}

void TestPrintPreview::opensAtZoomWithEveryPage()
{
    QFETCH(Paper, kind);
    QFETCH(int, zoom);
    QFETCH(int, pages);
    TestEnv env;
    // The name chooser answers with an empty text, as if cancelled; nothing is saved in this test.
    report::PrintPreview preview(env.messages,
                                 [](QWidget*, const QString&, const QString&) { return QString(); });
    const auto dialog = preview.open(paper(env, kind), zoom, nullptr);
    report::PagedPreview* view = shown(*dialog);
    // Still the chosen zoom once the window is up: nothing fitted it to the window.
    QCOMPARE(view->zoomFactor(), zoom / 100.0);
    QCOMPARE(view->pageCount(), pages);
    QCOMPARE(view->currentPage(), 1);
    QCOMPARE(dialog->printer()->pageLayout().orientation(), QPageLayout::Landscape);
    QVERIFY(dialog->isVisible());
}

// Two windows are open at the same time, and the second document is shorter, so a document or
// printer shared between them would change the first window's page count.
void TestPrintPreview::freshWindowEachTime()
{
    TestEnv env;
    report::PrintPreview preview(env.messages,
                                 [](QWidget*, const QString&, const QString&) { return QString(); });
    // Forty rows at 19 a page fill two pages and leave two rows for a third.
    const auto first = preview.open(workTable(40), 100, nullptr);
    QCOMPARE(shown(*first)->pageCount(), 3);
    const auto second = preview.open(workTable(1), 100, nullptr);
    QCOMPARE(shown(*second)->pageCount(), 1);
    QVERIFY(first->printer() != second->printer());
    // The earlier window keeps its own document.
    QCOMPARE(first->pageCount(), 3);
}

void TestPrintPreview::makesOnlyThePageInSight()
{
    TestEnv env;
    report::Document document = workTable(20000);
    QSet<int> made;
    // A copy of the original row function is taken before the member is replaced. The new function
    // calls that copy; calling document.row instead would never end.
    const auto row = document.row;
    // Notes the index of each row asked for. The set lives outside the window, because the
    // function keeps a reference to it, and a row fetched twice counts once.
    document.row = [&made, row](int index) {
        made.insert(index);
        return row(index);
    };
    report::PrintPreview preview(env.messages,
                                 [](QWidget*, const QString&, const QString&) { return QString(); });
    const auto dialog = preview.open(document, 100, nullptr);
    shown(*dialog);
    // Nineteen rows to an A4 landscape page.
    QCOMPARE(dialog->pageCount(), 1053);
    // Twenty thousand rows make 1052 full pages and a rest, yet opening the window may fetch no
    // more than the first page's rows.
    QCOMPARE(made.size(), 19);
    QVERIFY(made.contains(0) && made.contains(18));

    made.clear();
    dialog->findChild<QAction*>(QStringLiteral("lastPage"))->trigger();
    QCOMPARE(dialog->currentPage(), 1053);
    QCOMPARE(dialog->findChild<QSpinBox*>(QStringLiteral("pageNumber"))->value(), 1053);
    // 1052 * 19 = 19988 is the first row of the last page, which leaves twelve rows. None of the
    // rows in between may have been fetched on the way.
    QCOMPARE(made,
             (QSet<int>{19988, 19989, 19990, 19991, 19992, 19993, 19994, 19995, 19996, 19997, 19998, 19999}));
    auto* view = dialog->findChild<QWidget*>(QStringLiteral("pageView"));
    // The same page drawn directly, at the widget's resolution because the zoom is 100 %.
    const QImage last =
        report::pageImage(document, report::paginate(document).last(), 1053, 1053, view->logicalDpiX());
    // Images are equal only if their pixel formats agree too, hence the conversion.
    QCOMPARE(view->grab().toImage().convertToFormat(QImage::Format_RGB32), last);

    QTest::keyClick(dialog.get(), Qt::Key_PageUp);
    QCOMPARE(dialog->currentPage(), 1052);
    dialog->findChild<QAction*>(QStringLiteral("firstPage"))->trigger();
    // Already on the first page, so this step back must change nothing.
    dialog->findChild<QAction*>(QStringLiteral("previousPage"))->trigger();
    QCOMPARE(dialog->currentPage(), 1);
    dialog->findChild<QAction*>(QStringLiteral("nextPage"))->trigger();
    QCOMPARE(dialog->currentPage(), 2);
}

void TestPrintPreview::printsTheSamePagesAsThePdf()
{
    TestEnv env;
    const report::Document document = workTable(40);
    report::PrintPreview preview(env.messages,
                                 [](QWidget*, const QString&, const QString&) { return QString(); });
    const auto dialog = preview.open(document, 100, nullptr);
    shown(*dialog);
    // What the print button does once the user has picked a printer: here one writing PDF.
    const QString printed = env.dir.filePath(QStringLiteral("printed.pdf"));
    // Changed on the window's own printer, which printDocument() then uses without asking for one.
    dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
    dialog->printer()->setOutputFileName(printed);
    QVERIFY(dialog->printDocument());
    QCOMPARE(pdftext::filePageCount(printed), 3);
    const QString expected = pdftext::text(document);
    // The last row has to be in the expected text; two texts both cut short would otherwise
    // compare as equal.
    QVERIFY(expected.contains(QStringLiteral("علی40")));
    QCOMPARE(pdftext::fileText(printed), expected);
}

void TestPrintPreview::previewShowsTheTextsWhereThePdfHasThem()
{
    TestEnv env;
    const report::Document document = mixedTexts();
    report::PrintPreview preview(env.messages,
                                 [](QWidget*, const QString&, const QString&) { return QString(); });
    const auto dialog = preview.open(document, 100, nullptr);
    // Both pictures are made at the same resolution, so one box in pixels fits the two of them.
    constexpr double dotsPerInch = 150;
    const QImage shown = previewPage(*dialog, dotsPerInch);
    const QString pdf = env.dir.filePath(QStringLiteral("page.pdf"));
    QVERIFY(report::writePdf(document, pdf));
    const QImage printed = pdfPage(pdf, dotsPerInch, env.dir.filePath(QStringLiteral("page")));
    QVERIFY(!shown.isNull() && !printed.isNull());
    // Page sizes in millimetres seldom come out as whole pixels, so rounding may differ by one.
    QVERIFY2(qAbs(shown.width() - printed.width()) <= 1, qPrintable(QString::number(shown.width())));
    // With the variable set to an existing folder, both pictures are saved there to be looked at
    // by eye.
    if (qEnvironmentVariableIsSet("NURVEX_WINDOW_SHOTS")) {
        shown.save(qEnvironmentVariable("NURVEX_WINDOW_SHOTS") + QStringLiteral("/preview-page.png"));
        printed.save(qEnvironmentVariable("NURVEX_WINDOW_SHOTS") + QStringLiteral("/pdf-page.png"));
    }

    // Ink where the other picture has none, beyond a third of a millimetre, is a
    // word moved, a space lost or a run in another order.
    const double dotsPerMm = dotsPerInch / 25.4;
    // 150 / 25.4 gives about 5.9 dots per millimetre, so 0.3 mm becomes 1.77, rounded to 2 pixels.
    const int tolerance = qRound(0.3 * dotsPerMm);
    const QPointF margin(document.page.marginsMm.left(), document.page.marginsMm.top());
    for (const report::Element& element : document.header.elements) {
        const QRectF mm = element.mm.translated(margin);
        // The box is moved by the margins, turned into pixels and drawn in by one on every side,
        // so a rounded edge takes in no neighbouring ink. The first text, 6 mm from the left,
        // starts at 7 mm with the margin, about pixel 41.
        const QRect box =
            QRectF(mm.topLeft() * dotsPerMm, mm.size() * dotsPerMm).toRect().adjusted(1, 1, -1, -1);
        const Ink paper = inkIn(printed, box);
        const Ink screen = inkIn(shown, box);
        // Without ink on paper there would be nothing to compare, and two empty boxes would pass.
        QVERIFY2(paper.bottom > paper.top, qPrintable(element.text));
        const auto where = [&](int column) {
            return qPrintable(QStringLiteral("%1: %2 mm from the box's left")
                                  .arg(element.text)
                                  .arg(column / dotsPerMm, 0, 'f', 1));
        };
        // The comparison is made in both directions, because ink missing on one side shows up only
        // when searching from the other.
        const int onScreenOnly = strayColumn(screen, paper, tolerance);
        QVERIFY2(onScreenOnly < 0, where(onScreenOnly));
        const int onPaperOnly = strayColumn(paper, screen, tolerance);
        QVERIFY2(onPaperOnly < 0, where(onPaperOnly));
        // Columns cannot tell a text that moved up or down, so the upper and lower limits are
        // compared as well.
        QVERIFY2(qAbs(screen.top - paper.top) <= tolerance && qAbs(screen.bottom - paper.bottom) <= tolerance,
                 qPrintable(element.text));
    }
}

void TestPrintPreview::exportsEachFormat_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("suffix");
    // The action's object name is "export" followed by the kind, and the empty second column means
    // a file name typed without a suffix.
    for (const char* kind : {"PDF", "PNG", "BMP", "JPEG", "TIFF", "Text", "CSV", "Excel", "Word"})
        QTest::newRow(kind) << QStringLiteral("export") + QLatin1String(kind) << QString();
    // The suffix names no picture format, so the format has to come from the chosen action and not
    // from the file name.
    QTest::newRow("typed suffix kept") << "exportPNG"
                                       << ".picture";
}

void TestPrintPreview::exportsEachFormat()
{
    QFETCH(QString, action);
    QFETCH(QString, suffix);
    TestEnv env;
    const report::Document document = workTable(2);
    QStringList asked;
    const QString chosen = env.dir.filePath(QStringLiteral("report") + suffix);
    // Stands in for the file dialog: it notes caption and filter and answers with the chosen path.
    report::PrintPreview preview(env.messages, [&](QWidget*, const QString& caption, const QString& filter) {
        asked << caption + QLatin1Char('|') + filter;
        return chosen;
    });
    const auto dialog = preview.open(document, 100, nullptr);
    auto* export_ = dialog->findChild<QAction*>(action);
    QVERIFY2(export_, qPrintable(action));
    export_->trigger();
    QCOMPARE(asked.size(), 1);
    QVERIFY(env.messages.shown.isEmpty());

    // Any file beginning with "report" is listed, so a second file left beside the wanted one
    // would be noticed.
    const QStringList written = QDir(env.dir.path()).entryList({QStringLiteral("report*")}, QDir::Files);
    QCOMPARE(written.size(), 1);
    const QString path = env.dir.filePath(written.first());
    // A name typed without a suffix gets the format's own.
    if (!suffix.isEmpty())
        QCOMPARE(path, chosen);
    else
        QVERIFY2(asked.first().contains(QStringLiteral("*.") + QFileInfo(path).suffix()), qPrintable(path));

    // Drops the six letters of "export": "exportCSV" becomes "CSV".
    const QString kind = action.mid(6);
    const QByteArray bom("\xEF\xBB\xBF");
    if (kind == QLatin1String("PDF")) {
        QCOMPARE(pdftext::fileText(path), pdftext::text(document));
    } else if (kind == QLatin1String("Text")) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QVERIFY(bytes.startsWith(bom));
        // Skips the three bytes of the byte order mark before splitting into lines.
        const QStringList lines = QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"));
        // One heading line, two rows and the empty piece after the last line break.
        QCOMPARE(lines.size(), 4);
        QCOMPARE(lines.at(0), QStringLiteral("ردیف\tکد دستگاه\tنام مشتری\tمبلغ تعمیر"));
        QCOMPARE(lines.at(2), QStringLiteral("2\t102\tرضا علی2\t12,500"));
        QCOMPARE(lines.at(3), QString());
    } else if (kind == QLatin1String("CSV")) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), bom + report::csvText(document.table).toUtf8());
    } else if (kind == QLatin1String("Excel")) {
        const QByteArray sheet = zipEntry(path, "xl/worksheets/sheet1.xml");
        // The texts are looked for in the sheet itself, so the cells must hold them directly and
        // not through a shared table of strings.
        QCOMPARE(elementTexts(sheet, QStringLiteral("t")), flattened(document.table));
        QVERIFY(sheet.contains("rightToLeft=\"1\""));
        // A workbook's parts find one another through these two entries; without them the sheet
        // may be correct and still not be reached.
        QVERIFY(zipEntry(path, "xl/_rels/workbook.xml.rels").contains("worksheets/sheet1.xml"));
        QVERIFY(zipEntry(path, "[Content_Types].xml").contains("/xl/workbook.xml"));
    } else if (kind == QLatin1String("Word")) {
        const QByteArray body = zipEntry(path, "word/document.xml");
        const QStringList expected =
            QStringList{QStringLiteral("گزارش کارکرد"),
                        QStringLiteral("کارکرد از تاریخ: 1403/08/01 تا تاریخ: 1403/08/18")} +
            flattened(document.table);
        QCOMPARE(elementTexts(body, QStringLiteral("w:t")), expected);
        QVERIFY(body.contains("<w:bidiVisual/>"));
        QVERIFY(body.contains("w:orient=\"landscape\""));
        QVERIFY(zipEntry(path, "_rels/.rels").contains("word/document.xml"));
    } else {
        // Pictures: one A4 landscape page at 200 dots per inch, the grey heading band where it is printed.
        QImage image(path);
        // The image is loaded back from the file, "report.picture" included, so what was written
        // must be a readable picture.
        QVERIFY2(!image.isNull(), qPrintable(path));
        // A4 is 297 by 210 mm: 297 / 25.4 * 200 = 2338.6 and 210 / 25.4 * 200 = 1653.5, both
        // rounded up.
        QCOMPARE(image.size(), QSize(2339, 1654));
        // Takes a point 100 mm from the left and 21 mm below the 5 mm top margin, which is pixel
        // (787, 205). The slack of 6 allows for formats such as JPEG that do not keep colours
        // exactly.
        const QColor grey = image.pixelColor(qRound(100 / 25.4 * 200), qRound((5 + 21) / 25.4 * 200));
        QVERIFY2(qAbs(grey.red() - 207) <= 6 && qAbs(grey.blue() - 207) <= 6, qPrintable(grey.name()));
    }
}

void TestPrintPreview::exportsOnlyWhatTheDocumentHas()
{
    TestEnv env;
    QString chosen;
    // The chooser reads the variable when it is called, so the name can be set after the windows
    // are opened.
    report::PrintPreview preview(env.messages,
                                 [&](QWidget*, const QString&, const QString&) { return chosen; });
    const auto receipt = preview.open(paper(env, Paper::Receipt), 100, nullptr);
    for (const char* picture : {"exportPDF", "exportPNG", "exportBMP", "exportJPEG", "exportTIFF"})
        QVERIFY2(receipt->findChild<QAction*>(QLatin1String(picture)), picture);
    // The receipt has no table to save as one.
    for (const char* table : {"exportText", "exportCSV", "exportExcel", "exportWord"})
        QVERIFY2(!receipt->findChild<QAction*>(QLatin1String(table)), table);

    // A longer report gives one picture per page.
    const auto debtors = preview.open(debtorsDocument(env), 94, nullptr);
    chosen = env.dir.filePath(QStringLiteral("debtors.tiff"));
    debtors->findChild<QAction*>(QStringLiteral("exportTIFF"))->trigger();
    // The page number goes between name and suffix, counted from 1. The plain name that was chosen
    // is not written at all, and neither is a fourth page.
    for (int page = 1; page <= 3; ++page) {
        const QImage image(env.dir.filePath(QStringLiteral("debtors-%1.tiff").arg(page)));
        QCOMPARE(image.size(), QSize(1654, 1165)); // A5 landscape at 200 dots per inch
    }
    QVERIFY(!QFile::exists(chosen));
    QVERIFY(!QFile::exists(env.dir.filePath(QStringLiteral("debtors-4.tiff"))));
}

void TestPrintPreview::exportFailureAndCancel()
{
    TestEnv env;
    QString chosen;
    int asked = 0;
    report::PrintPreview preview(env.messages, [&](QWidget*, const QString&, const QString&) {
        ++asked;
        return chosen;
    });
    const auto dialog = preview.open(workTable(2), 100, nullptr);
    // Three kinds of writer are tried, and each goes through a cancel first and then a failure.
    for (const char* action : {"exportPDF", "exportCSV", "exportExcel"}) {
        // An empty name is a cancel: nothing is written and no message appears.
        chosen.clear();
        dialog->findChild<QAction*>(QLatin1String(action))->trigger();
        QVERIFY(env.messages.shown.isEmpty());
        // The folder does not exist, so the file cannot be created and exactly one message must
        // say so.
        chosen = env.dir.filePath(QStringLiteral("missing/folder/report"));
        dialog->findChild<QAction*>(QLatin1String(action))->trigger();
        QCOMPARE(env.messages.shown, QStringList{QStringLiteral("ذخیره فایل انجام نشد")});
        // Cleared so that the next action's cancel starts with no messages.
        env.messages.clear();
    }
    // Three actions, each asked twice.
    QCOMPARE(asked, 6);
    QCOMPARE(QDir(env.dir.path()).entryList({QStringLiteral("report*")}), QStringList());
}

// Reading rows tells how many it has read, not how many there will be: its
// window must still wait a second before it comes, and then take a cancel.
void TestPrintPreview::progressOfUnknownTotalWaitsASecond()
{
    QWidget parent;
    parent.show();
    // The function returned takes the count so far and the total, with 0 for a total not known,
    // and answers false once the user has cancelled.
    const report::PageProgress progress = report::progressWindow(&parent, QStringLiteral("در حال خواندن"));
    auto* window = parent.findChild<QProgressDialog*>(QStringLiteral("pageProgress"));
    QVERIFY(window);
    QVERIFY(progress(0, 0));
    QVERIFY(progress(4096, 0));
    QVERIFY(!window->isVisible());
    // Busy without a break for the event loop, as a long reading is.
    QThread::msleep(1100);
    // No event loop ran during the sleep, so a timer could not have brought up the window; this
    // call has to notice that the second is over.
    QVERIFY(progress(8192, 0));
    QVERIFY(window->isVisible());
    window->cancel();
    // The cancel is reported by the next call, which is how a long reading learns that it should
    // stop.
    QVERIFY(!progress(12288, 0));
}

QTEST_MAIN(TestPrintPreview)
#include "tst_printpreview.moc"
