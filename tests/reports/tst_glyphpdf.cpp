/*
 * Checks that text written to a PDF looks and reads as it should. Each sample is set by the glyph
 * setter and also laid out whole, and the two lists of glyphs are compared one by one for shape,
 * size and place. Other tests write small documents and extract their text again, or ask pdffonts
 * which fonts a file of several pages holds. The glyph comparison depends on both lists being
 * sorted by the same rule first, as the two ways of setting may yield glyphs in different orders.
 */
#include "core/bidi.h"
#include "pdftext.h"
#include "print/glyphsetter.h"
#include "print/pdffaces.h"
#include "print/reportrenderer.h"
#include "print/textshape.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>

namespace {

// Positions are in dots at 600 to the inch, about 23.6 to the millimetre.
constexpr double kDotsPerMm = 600 / 25.4;

// Glyphs from left to right; marks that take no room in the order of their glyph numbers.
void sortByPlace(QVector<report::SetGlyph>& glyphs)
{
    // Places are compared in tenths of a dot, so tiny rounding differences cannot swap two glyphs.
    // At 100.02 and 100.04 both round to 1000 and the glyph number decides; at 100.02 and 100.31
    // the place does. Without this a mark and its letter could come in a different order in the
    // two lists.
    std::stable_sort(glyphs.begin(), glyphs.end(), [](const report::SetGlyph& a, const report::SetGlyph& b) {
        return qRound(a.x * 10) != qRound(b.x * 10) ? a.x < b.x : a.glyph < b.glyph;
    });
}

// The glyphs a painter draws for the text, from left to right.
QVector<report::SetGlyph> paintedGlyphs(const report::TextKey& key, const QRectF& box, bool* clip)
{
    const std::unique_ptr<report::Shape> shape = report::shapeOf(key);
    *clip = shape->overflows;
    const double top = report::textTop(box, key.align, shape->height);
    QVector<report::SetGlyph> glyphs;
    // Run positions are relative to the layout, so the box's left edge and the top found from the
    // alignment are added to bring them to the same origin as the setter's glyphs. The leading
    // zero is a field the comparison does not look at.
    for (const QGlyphRun& run : shape->layout.glyphRuns()) {
        for (int i = 0; i < run.glyphIndexes().size(); ++i)
            glyphs.append({0, run.rawFont().pixelSize(), run.glyphIndexes().at(i),
                           box.left() + run.positions().at(i).x(), top + run.positions().at(i).y()});
    }
    sortByPlace(glyphs);
    return glyphs;
}

report::Document oneColumn(const QStringList& lines, DigitSystem digits = DigitSystem::Latin)
{
    report::Document document;
    document.digits = digits;
    document.page.size = QPageSize(QPageSize::A5);
    document.page.orientation = QPageLayout::Portrait;
    // A5 is 148 by 210 mm; margins of 10 leave 128 by 190, which is the width given to the text.
    // At 12 mm a row, 15 rows fit on a page.
    document.page.marginsMm = QMarginsF(10, 10, 10, 10);
    document.rowCount = int(lines.size());
    document.rowHeightMm = 12;
    // The lines are captured by value because the rows are asked for later, when the caller's list
    // may be gone.
    document.row = [lines](int index) {
        report::Band band;
        band.heightMm = 12;
        band.text({0, 0, 128, 10}, lines.at(index), 12);
        return band;
    };
    return document;
}

} // namespace

class TestGlyphPdf : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void piecesSetATextAsTheWholeLayoutDoes_data();
    void piecesSetATextAsTheWholeLayoutDoes();
    void textsReadBackAsWritten_data();
    void textsReadBackAsWritten();
    void fontsAreEmbeddedOnceWithTheirMeaning();
};

void TestGlyphPdf::piecesSetATextAsTheWholeLayoutDoes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("widthMm");
    QTest::addColumn<int>("align");
    QTest::addColumn<bool>("bold");
    // Tells whether the setter is expected to build the text from pieces or leave it to a whole
    // layout. The column only pins that choice; the glyphs must match the painted ones in either
    // case, so a text that moves from one way to the other needs its flag changed here and nothing
    // else.
    QTest::addColumn<bool>("composes");
    const int right = Qt::AlignRight | Qt::AlignVCenter;
    const int centre = Qt::AlignHCenter | Qt::AlignVCenter;
    const int left = Qt::AlignLeft | Qt::AlignVCenter;
    QTest::newRow("words") << QStringLiteral("علی رضایی") << 40.0 << right << true << true;
    QTest::newRow("date") << QStringLiteral("1403/05/12") << 30.0 << centre << true << true;
    QTest::newRow("amount") << QStringLiteral("2,300,000") << 30.0 << left << false << true;
    QTest::newRow("persian digits") << QStringLiteral("۱۴۰۳/۰۵/۱۲") << 30.0 << centre << true << true;
    QTest::newRow("numbers between words")
        << QStringLiteral("صفحه 12 از 527") << 40.0 << left << true << true;
    QTest::newRow("two numbers side by side") << QStringLiteral("12 345") << 40.0 << right << true << true;
    QTest::newRow("caption with colon")
        << QStringLiteral("تاریخ چاپ: 1405/09/24") << 60.0 << left << true << true;
    QTest::newRow("zero-width non-joiner")
        << QStringLiteral("می‌خواهم کتاب‌ها") << 40.0 << right << false << true;
    QTest::newRow("two spaces") << QStringLiteral("علی  رضا") << 40.0 << right << true << true;
    QTest::newRow("account and customer") << bidi::pair(QStringLiteral("همکار 93"), QStringLiteral("سارا 34"))
                                          << 45.0 << centre << true << true;
    // Too long for 30 mm at the full 12 points, so the smaller size has to agree as well as the
    // places.
    QTest::newRow("set smaller to fit")
        << QStringLiteral("گزارش کارکرد سال 1405 از تاریخ 1405/01/01") << 30.0 << right << true << true;
    QTest::newRow("latin letters") << QStringLiteral("گوشی Samsung A50") << 40.0 << right << true << false;
    // Digits that touch a word are not composed, while the samples above with a space between word
    // and number are.
    QTest::newRow("digits joined to a word") << QStringLiteral("علی40") << 40.0 << right << true << false;
    QTest::newRow("brackets") << QStringLiteral("علی (رضا)") << 40.0 << right << true << false;
    QTest::newRow("minus sign") << QStringLiteral("-5000") << 40.0 << right << true << false;
    QTest::newRow("line break") << QStringLiteral("علی\u2028رضا") << 40.0 << right << true << false;
    QTest::newRow("leading space") << QStringLiteral(" علی") << 40.0 << right << true << false;
    QTest::newRow("isolated latin name")
        << bidi::pair(QStringLiteral("Nour Co."), QStringLiteral("سارا")) << 45.0 << centre << true << false;
    QTest::newRow("isolated digits alone")
        << bidi::pair(QStringLiteral("12 34"), QStringLiteral("سارا")) << 45.0 << centre << true << false;
}

// Whatever way a text is set, the PDF must show what the preview and the printer show.
void TestGlyphPdf::piecesSetATextAsTheWholeLayoutDoes()
{
    QFETCH(QString, text);
    QFETCH(double, widthMm);
    QFETCH(int, align);
    QFETCH(bool, bold);
    QFETCH(bool, composes);
    report::PdfFaces faces;
    report::GlyphSetter setter(faces);
    QCOMPARE(setter.composes(text), composes);

    const QRectF box(200, 300, widthMm * kDotsPerMm, 8 * kDotsPerMm);
    // The size goes from points to dots: 12 points are a sixth of an inch, 100 dots at 600 to the
    // inch. Width and height come from the same box the glyphs are placed in, so both ways fit the
    // text to equal room.
    const report::TextKey key{
        text, 12 * report::kMmPerPoint * kDotsPerMm, box.width(), box.height(), align, bold, false};
    bool clip = false;
    QVector<report::SetGlyph> set = setter.set(key, box, &clip);
    sortByPlace(set);
    bool paintedClip = true;
    const QVector<report::SetGlyph> painted = paintedGlyphs(key, box, &paintedClip);
    QCOMPARE(clip, paintedClip);
    // Equal counts come first, since the loop uses one index for both lists.
    QCOMPARE(set.size(), painted.size());
    for (int i = 0; i < set.size(); ++i) {
        // Built before the checks so that a failure shows both glyphs in full, not just the value
        // that differed.
        const QString where =
            QStringLiteral("glyph %1 of %2: %3 at %4,%5 size %6; painted %7 at %8,%9 size %10")
                .arg(i)
                .arg(set.size())
                .arg(set.at(i).glyph)
                .arg(set.at(i).x)
                .arg(set.at(i).y)
                .arg(set.at(i).pixels)
                .arg(painted.at(i).glyph)
                .arg(painted.at(i).x)
                .arg(painted.at(i).y)
                .arg(painted.at(i).pixels);
        QVERIFY2(set.at(i).glyph == painted.at(i).glyph, qPrintable(where));
        QVERIFY2(qAbs(set.at(i).pixels - painted.at(i).pixels) < 0.01, qPrintable(where));
        // A hundredth of a dot at 600 dots an inch.
        QVERIFY2(qAbs(set.at(i).x - painted.at(i).x) < 0.01, qPrintable(where));
        QVERIFY2(qAbs(set.at(i).y - painted.at(i).y) < 0.01, qPrintable(where));
    }
}

void TestGlyphPdf::textsReadBackAsWritten_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<DigitSystem>("digits");
    QTest::addColumn<QString>("read");
    const auto latin = DigitSystem::Latin;
    // Lam and alef are usually drawn as one joined glyph, which must still read back as two
    // letters.
    QTest::newRow("lam and alef joined")
        << QStringLiteral("کلاس لاله") << latin << QStringLiteral("کلاس لاله");
    QTest::newRow("persian letters") << QStringLiteral("گچ پژو یک") << latin << QStringLiteral("گچ پژو یک");
    QTest::newRow("date and amount") << QStringLiteral("1403/05/12 2,300,000") << latin
                                     << QStringLiteral("1403/05/12 2,300,000");
    QTest::newRow("date beside words")
        << QStringLiteral("تحویل 1403/05/12 ساعت 10") << latin << QStringLiteral("تحویل 1403/05/12 ساعت 10");
    // The one sample that reads back changed: the document's digit setting turns the typed 2500
    // into Persian digits, and the copied text must match what is seen.
    QTest::newRow("persian digits") << QStringLiteral("مبلغ 2500 تومان") << DigitSystem::Persian
                                    << QStringLiteral("مبلغ ۲۵۰۰ تومان");
    QTest::newRow("latin name") << QStringLiteral("گوشی Samsung") << latin << QStringLiteral("گوشی Samsung");
}

// What a person copies out of the PDF, or searches for, is the text the shop wrote.
void TestGlyphPdf::textsReadBackAsWritten()
{
    QFETCH(QString, text);
    QFETCH(DigitSystem, digits);
    QFETCH(QString, read);
    QCOMPARE(pdftext::text(oneColumn({text}, digits)), read);
}

void TestGlyphPdf::fontsAreEmbeddedOnceWithTheirMeaning()
{
    QStringList lines;
    // Every line mixes Persian and Latin letters, so each page needs both faces.
    for (int i = 0; i < 60; ++i)
        lines << QStringLiteral("مشتری %1 گوشی Samsung").arg(i);
    const report::Document document = oneColumn(lines);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("many.pdf"));
    QVERIFY(report::writePdf(document, pdf));
    // Sixty rows at 15 to a page make four pages, enough to show a font being embedded again for
    // each page.
    QCOMPARE(pdftext::filePageCount(pdf), 4);
    QProcess fonts;
    fonts.start(QStringLiteral("pdffonts"), {pdf});
    // This also fails when pdffonts is not installed, because a process that did not start never
    // finishes.
    QVERIFY(fonts.waitForFinished(60000));
    // Below the two heading lines, one line per font: type, encoding, embedded, subset, readable, object.
    const QStringList rows =
        QString::fromUtf8(fonts.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts).mid(2);
    QVERIFY2(rows.size() >= 2, qPrintable(rows.join('\n')));
    QSet<QString> objects;
    for (const QString& row : rows) {
        // Fields are counted from the right because a font type such as "CID TrueType" contains a
        // space and shifts those on the left. The last two are the object's number and generation,
        // so embedded, subset and to-Unicode stand fifth, fourth and third from the end. The
        // length check keeps these indexes in range.
        const QStringList fields = row.simplified().split(' ');
        QVERIFY2(fields.size() >= 7, qPrintable(row));
        QVERIFY2(fields.at(fields.size() - 5) == QStringLiteral("yes"), qPrintable(row)); // embedded
        QVERIFY2(fields.at(fields.size() - 4) == QStringLiteral("yes"), qPrintable(row)); // subset
        QVERIFY2(fields.at(fields.size() - 3) == QStringLiteral("yes"), qPrintable(row)); // to Unicode
        objects.insert(fields.at(fields.size() - 2));
    }
    // Every page names the same few fonts: the Persian face and the one for Latin letters.
    QCOMPARE(objects.size(), rows.size());
    // With a font embedded anew on each of the four pages there would be more rows than this.
    QVERIFY2(rows.size() <= 3, qPrintable(rows.join('\n')));
}

QTEST_MAIN(TestGlyphPdf)
#include "tst_glyphpdf.moc"
