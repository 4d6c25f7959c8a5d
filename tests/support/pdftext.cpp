/*
 * Turns a PDF into words and text in reading order. A document is first written to a temporary
 * PDF; from there both sources share one path: readGlyphs collects boxed pieces, lines groups and
 * orders them, joinedWords merges touching neighbours and joinedText adds the separators. Page
 * counts come straight from readGlyphs. Lengths are in millimetres, and the tolerances scale with
 * the height of a piece.
 */
#include "pdftext.h"

#include "print/reportrenderer.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <algorithm>

namespace pdftext {
namespace {

// A page 595 points wide comes to about 209.9 mm.
constexpr double kMmPerPoint = 25.4 / 72.0;

struct Glyphs
{
    QVector<Word> pieces;
    int pages = 0;
};

Glyphs readGlyphs(const QString& pdf)
{
    Glyphs glyphs;
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    process.waitForFinished(60000);
    QXmlStreamReader xml(QString::fromUtf8(process.readAllStandardOutput()));
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("page")) {
            ++glyphs.pages;
        } else if (xml.name() == QLatin1String("word")) {
            const auto at = [&](const char* name) {
                return xml.attributes().value(QLatin1String(name)).toDouble();
            };
            Word piece;
            // The box is read before the text, because readElementText moves the reader to the end
            // tag, where the attributes are gone.
            piece.mm = QRectF(QPointF(at("xMin"), at("yMin")) * kMmPerPoint,
                              QPointF(at("xMax"), at("yMax")) * kMmPerPoint);
            // The counter has already passed this page's start tag, so pages count from 1.
            piece.page = glyphs.pages;
            piece.text = xml.readElementText().normalized(QString::NormalizationForm_KC);
            glyphs.pieces << piece;
        }
    }
    return glyphs;
}

Glyphs readGlyphs(const report::Document& document)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("doc.pdf"));
    // A document that cannot be written reads as no words and zero pages.
    if (!report::writePdf(document, pdf))
        return {};
    // KEEP_PDF=path keeps a copy of the page for a person to look at.
    if (qEnvironmentVariableIsSet("KEEP_PDF"))
        QFile::copy(pdf, qEnvironmentVariable("KEEP_PDF"));
    return readGlyphs(pdf);
}

// Compares the vertical centres with a tolerance of 0.3 of the height of `a`: for a piece 5 mm
// high, centres less than 1.5 mm apart share a line. The result can depend on the order of the
// arguments when heights differ.
bool sameLine(const Word& a, const Word& b)
{
    return a.page == b.page && qAbs(a.mm.center().y() - b.mm.center().y()) < a.mm.height() * 0.3;
}

// Lines top to bottom, each holding its pieces from right to left.
QVector<QVector<Word>> lines(QVector<Word> pieces)
{
    std::stable_sort(pieces.begin(), pieces.end(), [](const Word& a, const Word& b) {
        return a.page != b.page ? a.page < b.page : a.mm.center().y() < b.mm.center().y();
    });
    QVector<QVector<Word>> result;
    for (const Word& piece : pieces) {
        // Each piece is measured against the first of its line, not the one before it, so small
        // vertical shifts cannot add up and pull two lines together.
        if (result.isEmpty() || !sameLine(result.last().first(), piece))
            result.append(QVector<Word>());
        result.last() << piece;
    }
    for (auto& line : result)
        std::sort(line.begin(), line.end(),
                  [](const Word& a, const Word& b) { return a.mm.right() > b.mm.right(); });
    return result;
}

// The gap must be under 0.06 of the right piece's height, 0.3 mm for one 5 mm high. Overlapping
// boxes give a negative gap and count as touching.
bool touching(const Word& right, const Word& left)
{
    return right.mm.left() - left.mm.right() < right.mm.height() * 0.06;
}

QVector<Word> joinedWords(const Glyphs& glyphs)
{
    QVector<Word> result;
    for (const auto& line : lines(glyphs.pieces)) {
        for (int i = 0; i < line.size(); ++i) {
            // Neighbours are compared as single pieces, not with the merged box, so a word grows
            // link by link. Text is appended in right-to-left order, the order lines() gives.
            if (i > 0 && touching(line.at(i - 1), line.at(i))) {
                result.last().text += line.at(i).text;
                result.last().mm |= line.at(i).mm;
            } else {
                result << line.at(i);
            }
        }
    }
    return result;
}

QString joinedText(const QVector<Word>& all)
{
    QString result;
    for (int i = 0; i < all.size(); ++i) {
        // A separator depends on the two words around it, so a page without words adds no "\f" of
        // its own: going from page 1 to page 3 gives just one.
        if (i > 0)
            result += all.at(i - 1).page != all.at(i).page ? QStringLiteral("\f")
                      : sameLine(all.at(i - 1), all.at(i)) ? QStringLiteral(" ")
                                                           : QStringLiteral("\n");
        result += all.at(i).text;
    }
    return result;
}

} // namespace

QVector<Word> words(const report::Document& document)
{
    return joinedWords(readGlyphs(document));
}

QString text(const report::Document& document)
{
    return joinedText(words(document));
}

int pageCount(const report::Document& document)
{
    return readGlyphs(document).pages;
}

QString fileText(const QString& pdf)
{
    return joinedText(joinedWords(readGlyphs(pdf)));
}

int filePageCount(const QString& pdf)
{
    return readGlyphs(pdf).pages;
}

} // namespace pdftext
