/*
 * Turns a paginated document into PDF operators without a painter. For each page, placed elements
 * become text, line and rectangle operators in one string, which is compressed through std::async
 * and written to the file once the next page is ready. Page writer and glyph setter share one set
 * of faces, which gathers the glyphs used, so the fonts and the resources naming them are written
 * only after the last page. A page that needs a painter, a stop asked for by the progress callback
 * or a failed write ends the export early, and the file is then removed.
 */
#include "print/glyphpdf.h"

#include "print/glyphsetter.h"
#include "print/pdffaces.h"
#include "print/pdffile.h"
#include "print/textshape.h"

#include <QFile>
#include <charconv>
#include <cmath>
#include <future>
#include <string>

namespace report {
namespace {

// A PDF's device: 600 dots to the inch, as the printer's PDF writer draws.
constexpr double kDotsPerInch = 600;
constexpr double kDotsPerMm = kDotsPerInch / 25.4;
// Comes to 0.12, which put() writes exactly. A resolution whose factor needs more than two
// decimals would be rounded in the page matrix and shift everything on the page.
constexpr double kPointsPerDot = 72 / kDotsPerInch;

// A page's operators are many short pieces of text, gathered where appending costs least.
using Operators = std::string;

// Numbers with two decimals at most, each followed by a space.
template <typename Bytes> void put(Bytes& out, double value)
{
    // Rounding comes before the sign test, so -0.004 becomes 0 and not "-0", while -0.25 becomes
    // -25 and keeps its sign although its whole part is 0. -3.05 gives "-3.05 " and 2.5 gives "2.5
    // ".
    long long hundredths = std::llround(value * 100);
    if (hundredths < 0) {
        out += '-';
        hundredths = -hundredths;
    }
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, hundredths / 100).ptr;
    out.append(digits, end - digits);
    if (const int fraction = int(hundredths % 100)) {
        out += '.';
        out += char('0' + fraction / 10);
        if (fraction % 10)
            out += char('0' + fraction % 10);
    }
    out += ' ';
}

// Two-byte glyph code as four hex digits, for use between < and >: glyph 300 gives "012C". Bits
// above the low 16 are dropped.
void putGlyph(Operators& out, quint32 glyph)
{
    static const char hex[] = "0123456789ABCDEF";
    const char digits[4] = {hex[(glyph >> 12) & 15], hex[(glyph >> 8) & 15], hex[(glyph >> 4) & 15],
                            hex[glyph & 15]};
    out.append(digits, 4);
}

void putBox(Operators& out, const QRectF& box)
{
    put(out, box.x());
    put(out, box.y());
    put(out, box.width());
    put(out, box.height());
    out += "re ";
}

// Writes one page at a time, remembering which font is set and whether a text object is open so
// that neither is repeated needlessly. After a false return the operators gathered so far are
// incomplete and must be thrown away.
class PageWriter
{
public:
    PageWriter(const Document& document, PdfFaces& faces)
        : m_document(document), m_faces(faces), m_setter(faces)
    {}

    // False when the page holds what only a painter can draw.
    bool write(const Page& page, int number, int count, Operators& out)
    {
        // Every page's content starts with no font chosen, so the first text has to name its font
        // again even if the last page ended with the same one.
        m_face = -1;
        const PageMarks marks = pageMarks(m_document, number, count);
        const double pageHeight = m_document.page.sizeMm().height() * kDotsPerMm * kPointsPerDot;
        // The matrix scales dots to points and turns the y axis over, since PDF counts up from the
        // bottom and the layout counts down from the top. On a page 841.89 points high, y = 1000
        // dots lands at 841.89 - 120 = 721.89.
        out += "q ";
        put(out, kPointsPerDot);
        out += "0 0 ";
        put(out, -kPointsPerDot);
        out += "0 ";
        put(out, pageHeight);
        out += "cm\n";
        put(out, lineWidth(kDotsPerMm));
        out += "w 2 J 2 j 0 G 0 g\n";
        const double left = m_document.page.marginsMm.left();
        for (const Placement& placement : placements(m_document, page)) {
            for (const Element& element : placement.band.elements) {
                if (!writeElement(element, toDevice(element.mm, left, placement.topMm, kDotsPerMm), marks,
                                  out))
                    return false;
            }
        }
        endText(out);
        out += "Q\n";
        return true;
    }

private:
    bool writeElement(const Element& element, const QRectF& box, const PageMarks& marks, Operators& out)
    {
        // Paths may not be drawn inside a text object. The chosen font outlives ET, so m_face
        // stays valid here.
        if (element.kind != Element::Kind::Text)
            endText(out);
        switch (element.kind) {
        case Element::Kind::Text:
            writeText(element, box, marks, out);
            return true;
        case Element::Kind::Line:
            put(out, box.left());
            put(out, box.top());
            out += "m ";
            put(out, box.right());
            put(out, box.bottom());
            out += "l S\n";
            return true;
        case Element::Kind::Rect:
            return writeRect(element, box, out);
        case Element::Kind::Picture:
            return false;
        }
        return false;
    }

    static bool writeRect(const Element& element, const QRectF& box, Operators& out)
    {
        // Only a fully opaque or fully absent fill can be written with plain colour operators;
        // anything between sends the whole document to the painter.
        const int alpha = element.fill.alpha();
        if (alpha != 0 && alpha != 255)
            return false;
        if (alpha == 0 && !element.frame)
            return true;
        if (alpha == 0) {
            putBox(out, box);
            out += "S\n";
            return true;
        }
        // The saved state keeps the fill colour from reaching later texts, which rely on the black
        // set at the top of the page. No font is chosen inside, so m_face still holds after Q.
        out += "q ";
        put(out, element.fill.redF());
        put(out, element.fill.greenF());
        put(out, element.fill.blueF());
        out += "rg ";
        putBox(out, box);
        out += element.frame ? "B Q\n" : "f Q\n";
        return true;
    }

    void writeText(const Element& element, const QRectF& box, const PageMarks& marks, Operators& out)
    {
        const QString content = shownText(element, marks);
        if (content.isEmpty())
            return;
        const double pixels = element.points * kMmPerPoint * kDotsPerMm;
        bool clip = false;
        // The list belongs to the setter and is cleared by its next set(), so it is written out
        // before another text is set.
        const QVector<SetGlyph>& glyphs = m_setter.set(
            {content, pixels, box.width(), box.height(), int(element.align), element.bold, element.wrap}, box,
            &clip);
        if (glyphs.isEmpty())
            return;
        if (!clip) {
            beginText(out);
            putGlyphs(glyphs, out);
            return;
        }
        // Saving the state and setting a clip path are not allowed between BT and ET, so an open
        // text object is closed first.
        endText(out);
        out += "q ";
        putBox(out, box);
        out += "W n\n";
        beginText(out);
        putGlyphs(glyphs, out);
        endText(out);
        out += "Q\n";
        // The font chosen inside ends with the saved state.
        m_face = -1;
    }

    // The texts of a page stand in as few text objects as its lines and boxes allow.
    void beginText(Operators& out)
    {
        if (!m_inText)
            out += "BT\n";
        m_inText = true;
    }

    void endText(Operators& out)
    {
        if (m_inText)
            out += "ET\n";
        m_inText = false;
    }

    // Each run on one baseline in one font is a single string of glyphs, moved
    // only where shaping placed a glyph elsewhere than its advance.
    void putGlyphs(const QVector<SetGlyph>& glyphs, Operators& out)
    {
        for (int i = 0; i < glyphs.size();) {
            const SetGlyph& first = glyphs.at(i);
            // The size is compared as well as the face, because Tf sets both at once.
            if (first.face != m_face || first.pixels != m_pixels) {
                m_face = first.face;
                m_pixels = first.pixels;
                out += "/F";
                put(out, m_face);
                put(out, m_pixels);
                out += "Tf\n";
            }
            // Turns the glyphs upright again under the flipped page matrix. Tm is absolute, so a
            // run does not depend on where the previous one ended.
            out += "1 0 0 -1 ";
            put(out, first.x);
            put(out, first.y);
            out += "Tm [<";
            putGlyph(out, first.glyph);
            // Advances are in thousandths of the font size, so this is where a PDF reader's own
            // pen stands after the glyph.
            double pen = first.x + m_faces.advance(m_face, first.glyph) * m_pixels / 1000;
            int next = i + 1;
            for (; next < glyphs.size(); ++next) {
                const SetGlyph& glyph = glyphs.at(next);
                if (glyph.face != m_face || glyph.pixels != m_pixels || glyph.y != first.y)
                    break;
                // The pen stays within a thousandth of the font's size from where shaping put the glyph.
                const double move = (pen - glyph.x) * 1000 / m_pixels;
                // TJ subtracts its numbers, so a positive move goes left: at 100 dots, with the
                // pen at 250 and the glyph due at 248, it writes 20. Smaller differences leave the
                // pen uncorrected, so they add up until they are worth a move.
                if (std::abs(move) >= 1) {
                    out += "> ";
                    put(out, move);
                    out += '<';
                    pen = glyph.x;
                }
                putGlyph(out, glyph.glyph);
                pen += m_faces.advance(m_face, glyph.glyph) * m_pixels / 1000;
            }
            out += ">] TJ\n";
            i = next;
        }
    }

    const Document& m_document;
    PdfFaces& m_faces;
    GlyphSetter m_setter;
    bool m_inText = false;
    // Index into the shared faces and number of the /F resource name; -1 makes the next run choose
    // its font.
    int m_face = -1;
    double m_pixels = 0;
};

GlyphPdf writeFile(PdfFile& file, const Document& document, const PageProgress& progress)
{
    if (!file.open())
        return GlyphPdf::Failed;
    // Numbers are taken first because pages refer to their parent and resources, whose contents
    // are known only at the end.
    const int catalog = file.reserve();
    const int pageTree = file.reserve();
    const int resources = file.reserve();
    const int info = file.reserve();
    const QSizeF sizeMm = document.page.sizeMm();
    QByteArray pageDictionary =
        "<< /Type /Page /Parent " + QByteArray::number(pageTree) + " 0 R /MediaBox [0 0 ";
    put(pageDictionary, sizeMm.width() * kDotsPerMm * kPointsPerDot);
    put(pageDictionary, sizeMm.height() * kDotsPerMm * kPointsPerDot);
    pageDictionary += "] /Resources " + QByteArray::number(resources) + " 0 R /Contents ";

    PdfFaces faces;
    PageWriter writer(document, faces);
    const QVector<Page> pages = paginate(document);
    QByteArray kids;
    // A page's contents are packed while the next page is made.
    std::future<QByteArray> packing;
    int packingObject = 0;
    // Waits for the pending contents and writes them. get() empties the future, so a second call,
    // or one before the first page, writes nothing and succeeds.
    const auto packed = [&]() { return !packing.valid() || file.object(packingObject, packing.get()); };
    size_t pageSize = 0;
    for (int i = 0; i < pages.size(); ++i) {
        if (progress && !progress(i, int(pages.size())))
            return GlyphPdf::Stopped;
        Operators content;
        // Neighbouring pages tend to be about equally long, so the last size spares most regrowth.
        content.reserve(pageSize);
        // The faces are asked after each page, since writing it may have brought in a new font.
        if (!writer.write(pages.at(i), i + 1, int(pages.size()), content) || !faces.embeddable())
            return GlyphPdf::NeedsPainter;
        pageSize = content.size();
        const int contentObject = file.reserve();
        const int pageObject = file.reserve();
        // The previous page's contents must be written before packing and packingObject are
        // overwritten below.
        if (!packed() ||
            !file.object(pageObject, pageDictionary + QByteArray::number(contentObject) + " 0 R >>"))
            return GlyphPdf::Failed;
        // Packed on the spot when no thread can be had.
        packing = std::async([data = std::move(content)] {
            return flateStream(QByteArray(), QByteArrayView(data.data(), qsizetype(data.size())), 1);
        });
        packingObject = contentObject;
        kids += QByteArray::number(pageObject) + " 0 R ";
    }
    // The last page's contents are still pending when the loop ends.
    if (!packed())
        return GlyphPdf::Failed;

    QByteArray fonts;
    for (int face = 0; face < faces.count(); ++face) {
        // A face's objects need consecutive numbers starting at first, so the whole block is
        // reserved before they are made. Their count must not exceed kObjectsPerFace, or they
        // would run into the next face's numbers.
        const int first = file.reserve();
        for (int i = 1; i < PdfFaces::kObjectsPerFace; ++i)
            file.reserve();
        const QVector<QByteArray> objects = faces.objects(face, first);
        for (int i = 0; i < objects.size(); ++i) {
            if (!file.object(first + i, objects.at(i)))
                return GlyphPdf::Failed;
        }
        // The name must match the /F and face index that putGlyphs writes.
        fonts += "/F" + QByteArray::number(face) + ' ' + QByteArray::number(first) + " 0 R ";
    }
    const bool written =
        file.object(resources, "<< /Font << " + fonts + ">> /ProcSet [/PDF /Text] >>") &&
        file.object(pageTree, "<< /Type /Pages /Kids [ " + kids + "] /Count " +
                                  QByteArray::number(pages.size()) + " >>") &&
        file.object(catalog, "<< /Type /Catalog /Pages " + QByteArray::number(pageTree) + " 0 R >>") &&
        file.object(info, "<< /Creator (Nurvex) /Producer (Nurvex) >>") && file.finish(catalog, info);
    return written ? GlyphPdf::Written : GlyphPdf::Failed;
}

} // namespace

GlyphPdf writeGlyphPdf(const Document& document, const QString& path, const PageProgress& progress)
{
    GlyphPdf outcome;
    {
        // The inner scope destroys the PdfFile before the removal below, as some systems refuse to
        // delete a file that is still open.
        PdfFile file(path);
        outcome = writeFile(file, document, progress);
    }
    // A stopped or failed export leaves no half-written file behind.
    if (outcome != GlyphPdf::Written)
        QFile::remove(path);
    return outcome;
}

} // namespace report
