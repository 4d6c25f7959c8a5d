/*
 * Keeps the faces a PDF uses and writes each as an embedded font with only its used glyphs.
 * faceOf() gives a face its number, and the other methods take that number. Each face also records
 * what text its glyphs stand for, first from the font's own characters and then through learn(),
 * so that a reader can search and copy the text. objects() takes the glyphs marked as used at that
 * moment, so it belongs after the last text has been set.
 */
#include "print/pdffaces.h"

#include "print/pdffile.h"
#include "print/truetypesubset.h"

namespace report {
namespace {

// At least four hex digits, as the two-byte codes of the map need: 0x41 gives "0041". The value
// must not exceed 0xFFFF.
QByteArray hex16(quint32 value)
{
    return QByteArray::number(value, 16).toUpper().rightJustified(4, '0');
}

// Writes each UTF-16 unit in turn, so a glyph for two letters gets eight digits and a character
// beyond 0xFFFF its surrogate pair.
QByteArray utf16Hex(const QString& text)
{
    QByteArray result;
    for (QChar c : text)
        result += hex16(c.unicode());
    return result;
}

QByteArray toUnicodeMap(const QVector<QPair<quint32, QString>>& glyphs)
{
    QByteArray map = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                     "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                     "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                     "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    // A block of the map may hold at most 100 entries, so 250 glyphs go out as 100, 100 and 50.
    for (int from = 0; from < glyphs.size(); from += 100) {
        const int count = qMin(100, int(glyphs.size()) - from);
        map += QByteArray::number(count) + " beginbfchar\n";
        for (int i = from; i < from + count; ++i)
            map += '<' + hex16(glyphs.at(i).first) + "> <" + utf16Hex(glyphs.at(i).second) + ">\n";
        map += "endbfchar\n";
    }
    map += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    return map;
}

// Fixed notation, since PDF numbers allow no exponent.
QByteArray number(double value)
{
    return QByteArray::number(value, 'f', 2);
}

} // namespace

// Returns the number of the face, reading its tables only the first time. The key leaves out the
// size, so one embedded font serves the text of all sizes.
int PdfFaces::faceOf(const QRawFont& font)
{
    const QString key = font.familyName() + QLatin1Char('|') + font.styleName() + QLatin1Char('|') +
                        QString::number(font.weight()) + QLatin1Char('|') + QString::number(font.style());
    auto found = m_numbers.constFind(key);
    if (found != m_numbers.constEnd())
        return *found;
    Face face;
    face.tables = std::make_shared<const TrueTypeFont>(font);
    face.name = font.familyName().remove(QLatin1Char(' ')) + QLatin1Char('-') +
                font.styleName().remove(QLatin1Char(' '));
    // A single face without valid tables clears the flag for the whole set, and no later face sets
    // it again.
    m_embeddable = m_embeddable && face.tables->valid();
    face.advances = face.tables->advances();
    face.used.fill(false, face.advances.size());
    // The first character that maps to a glyph is what the glyph stands for:
    // a letter before its presentation forms.
    QString every;
    // Surrogates are left out: they are no characters alone, and without them character `i` of
    // `every` belongs to glyph `i`.
    for (char32_t c = 0x20; c < 0x10000; ++c) {
        if (c < 0xD800 || c > 0xDFFF)
            every.append(QChar(char16_t(c)));
    }
    QVector<quint32> glyphs(every.size());
    // Goes in as the room in `glyphs` and comes back as the number of glyphs found.
    int count = int(glyphs.size());
    if (font.glyphIndexesForChars(every.constData(), int(every.size()), glyphs.data(), &count)) {
        for (int i = 0; i < count; ++i) {
            // Glyph 0 stands for a missing character. Codes go upwards and the first one stays, so
            // a later character with the same glyph changes nothing.
            if (glyphs.at(i) != 0 && !face.text.contains(glyphs.at(i)))
                face.text.insert(glyphs.at(i), every.mid(i, 1));
        }
    }
    m_faces.append(face);
    // The number is the index in `m_faces`, so faces may only be added at the end.
    m_numbers.insert(key, int(m_faces.size()) - 1);
    return int(m_faces.size()) - 1;
}

bool PdfFaces::knows(int face, quint32 glyph) const
{
    return m_faces.at(face).text.contains(glyph);
}

// Replaces a text the glyph already had; the text may be several characters long, as for a
// ligature.
void PdfFaces::learn(int face, quint32 glyph, const QString& text)
{
    m_faces[face].text.insert(glyph, text);
}

// Returns five objects that the caller must number from `firstObject` without gaps: font,
// descendant font, descriptor, font file and Unicode map. From 10 they are 10 to 14. The offsets
// given to `reference` rest on this order.
QVector<QByteArray> PdfFaces::objects(int faceNumber, int firstObject) const
{
    const Face& face = m_faces.at(faceNumber);
    const TrueTypeFont& tables = *face.tables;
    QVector<quint32> used;
    for (int glyph = 0; glyph < face.used.size(); ++glyph) {
        if (face.used.at(glyph))
            used << quint32(glyph);
    }
    const auto reference = [firstObject](int offset) {
        return QByteArray::number(firstObject + offset) + " 0 R";
    };
    // A prefix of six capitals marks a font that holds only some of its glyphs.
    const QByteArray name = QByteArray(5, 'N') + char('A' + faceNumber % 26) + '+' + face.name.toLatin1();

    QByteArray widths = "[";
    QVector<QPair<quint32, QString>> meanings;
    for (quint32 glyph : used) {
        widths += ' ' + QByteArray::number(glyph) + " [" + number(advance(faceNumber, glyph)) + ']';
        // A glyph of unknown meaning is still embedded with its width, but gets no entry in the
        // Unicode map.
        const QString text = face.text.value(glyph);
        if (!text.isEmpty())
            meanings.append({glyph, text});
    }
    widths += " ]";

    const TrueTypeFont::Metrics metrics = tables.metrics();
    QVector<QByteArray> objects;
    // With Identity-H and an identity map to glyphs, the codes in the page text are the glyph
    // numbers themselves.
    objects << "<< /Type /Font /Subtype /Type0 /BaseFont /" + name +
                   " /Encoding /Identity-H /DescendantFonts [" + reference(1) + "] /ToUnicode " +
                   reference(4) + " >>";
    objects
        << "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /" + name +
               " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> /FontDescriptor " +
               reference(2) + " /CIDToGIDMap /Identity /DW 0 /W " + widths + " >>";
    objects << "<< /Type /FontDescriptor /FontName /" + name + " /Flags 4 /FontBBox [" +
                   number(metrics.box.left()) + ' ' + number(metrics.box.top()) + ' ' +
                   number(metrics.box.right()) + ' ' + number(metrics.box.bottom()) +
                   "] /ItalicAngle 0 /Ascent " + number(metrics.ascent) + " /Descent " +
                   number(metrics.descent) + " /CapHeight " + number(metrics.ascent) +
                   " /StemV 80 /FontFile2 " + reference(3) + " >>";
    // The subset has to keep the glyphs' original numbers, because the widths and the page text
    // refer to them.
    const QByteArray file = tables.subset(used);
    // `Length1` is the size of the font file before compression.
    objects << flateStream("/Length1 " + QByteArray::number(file.size()), file, 9);
    objects << flateStream(QByteArray(), toUnicodeMap(meanings), 9);
    return objects;
}

} // namespace report
