/*
 * Reads the tables of a TrueType font and writes a smaller font file from them. The constructor
 * fetches the tables, checks that the glyph offsets hold together and only then sets m_valid;
 * glyphData() and subset() rest on those checks, so valid() has to be asked first. subset()
 * follows composite glyphs to their parts, rebuilds glyf and loca and hands all tables to
 * fontFile(). Numbers in the font are big-endian and go through the small read and append helpers.
 */
#include "print/truetypesubset.h"

#include <QMap>
#include <QSet>
#include <QtEndian>
#include <cmath>

namespace report {
namespace {

// A read past the end gives 0 instead of failing, so a missing table reads as zeros.
quint16 u16(const QByteArray& data, int at)
{
    return at + 2 <= data.size() ? qFromBigEndian<quint16>(data.constData() + at) : 0;
}

qint16 s16(const QByteArray& data, int at)
{
    return qint16(u16(data, at));
}

quint32 u32(const QByteArray& data, int at)
{
    return at + 4 <= data.size() ? qFromBigEndian<quint32>(data.constData() + at) : 0;
}

void put16(QByteArray& data, quint16 value)
{
    char bytes[2];
    qToBigEndian(value, bytes);
    data.append(bytes, 2);
}

void put32(QByteArray& data, quint32 value)
{
    char bytes[4];
    qToBigEndian(value, bytes);
    data.append(bytes, 4);
}

quint32 checksum(const QByteArray& table)
{
    quint32 sum = 0;
    for (int at = 0; at < table.size(); at += 4) {
        char word[4] = {0, 0, 0, 0};
        std::copy(table.constData() + at, table.constData() + qMin(at + 4, int(table.size())), word);
        sum += qFromBigEndian<quint32>(word);
    }
    return sum;
}

// An sfnt file of `tables`, each starting on a four-byte boundary.
QByteArray fontFile(const QMap<QByteArray, QByteArray>& tables)
{
    const int count = int(tables.size());
    int power = 1;
    int selector = 0;
    // The file header wants the largest power of two within the table count, and its exponent. For
    // 9 tables these are 8 and 3, written below as 8 * 16 = 128, 3 and 9 * 16 - 128 = 16.
    while (power * 2 <= count) {
        power *= 2;
        ++selector;
    }
    QByteArray file;
    put32(file, 0x00010000);
    put16(file, quint16(count));
    put16(file, quint16(power * 16));
    put16(file, quint16(selector));
    put16(file, quint16(count * 16 - power * 16));
    // The first table starts after the 12-byte header and 16 bytes per directory entry, at 156 for
    // 9 tables. QMap's key order gives the ascending tags that the directory needs.
    quint32 offset = 12 + 16 * count;
    for (auto it = tables.cbegin(); it != tables.cend(); ++it) {
        file.append(it.key());
        put32(file, checksum(it.value()));
        put32(file, offset);
        // The length is stated without padding while the offset moves on by the padded size, so
        // the loop below must pad the same way and keep the same order.
        put32(file, quint32(it.value().size()));
        offset += (it.value().size() + 3) & ~3;
    }
    for (const QByteArray& table : tables) {
        file.append(table);
        file.append(QByteArray((4 - table.size() % 4) % 4, '\0'));
    }
    return file;
}

// Glyphs a composite glyph is put together from.
QVector<quint32> parts(const QByteArray& glyph)
{
    QVector<quint32> result;
    // A negative contour count marks a composite glyph; an empty glyph reads as 0 and has no
    // parts.
    if (s16(glyph, 0) >= 0)
        return result;
    constexpr quint16 argumentsAreWords = 0x1, scale = 0x8, moreComponents = 0x20, xyScale = 0x40,
                      twoByTwo = 0x80;
    int at = 10;
    quint16 flags = moreComponents;
    while ((flags & moreComponents) && at + 4 <= glyph.size()) {
        flags = u16(glyph, at);
        result << u16(glyph, at + 2);
        // Four bytes hold flags and glyph number, then come two arguments and an optional
        // transform: with word arguments and separate x and y scales a component takes 4 + 4 + 4 =
        // 12 bytes.
        at += 4 + ((flags & argumentsAreWords) ? 4 : 2);
        if (flags & scale)
            at += 2;
        else if (flags & xyScale)
            at += 4;
        else if (flags & twoByTwo)
            at += 8;
    }
    return result;
}

} // namespace

TrueTypeFont::TrueTypeFont(const QRawFont& font) : m_font(font)
{
    m_head = font.fontTable("head");
    m_hhea = font.fontTable("hhea");
    m_hmtx = font.fontTable("hmtx");
    m_glyf = font.fontTable("glyf");
    const QByteArray loca = font.fontTable("loca");
    m_glyphCount = u16(font.fontTable("maxp"), 4);
    const bool longOffsets = s16(m_head, 50) == 1;
    const int unitsPerEm = u16(m_head, 18);
    if (m_head.size() < 54 || m_hhea.size() < 36 || m_glyf.isEmpty() || unitsPerEm == 0 ||
        loca.size() < (m_glyphCount + 1) * (longOffsets ? 4 : 2))
        return;
    m_scale = 1000.0 / unitsPerEm;
    m_offsets.resize(m_glyphCount + 1);
    for (int i = 0; i <= m_glyphCount; ++i)
        m_offsets[i] = longOffsets ? u32(loca, i * 4) : u16(loca, i * 2) * 2u;
    // Offsets that never fall and stay within glyf let glyphData() cut out a glyph with no check
    // but that of its number.
    for (int i = 0; i < m_glyphCount; ++i) {
        if (m_offsets.at(i) > m_offsets.at(i + 1) || m_offsets.at(i + 1) > quint32(m_glyf.size()))
            return;
    }
    m_valid = true;
}

TrueTypeFont::Metrics TrueTypeFont::metrics() const
{
    Metrics metrics;
    metrics.box = QRectF(QPointF(s16(m_head, 36) * m_scale, s16(m_head, 38) * m_scale),
                         QPointF(s16(m_head, 40) * m_scale, s16(m_head, 42) * m_scale));
    metrics.ascent = s16(m_hhea, 4) * m_scale;
    metrics.descent = s16(m_hhea, 6) * m_scale;
    return metrics;
}

QVector<float> TrueTypeFont::advances() const
{
    QVector<float> result(m_glyphCount, 0);
    const int measured = u16(m_hhea, 34);
    if (measured == 0)
        return result;
    // Glyphs past the measured ones share the last advance. With 2048 units per em, an advance of
    // 1229 becomes 600.098 and is rounded to 600.1.
    for (int i = 0; i < m_glyphCount; ++i)
        result[i] = float(std::round(u16(m_hmtx, 4 * qMin(i, measured - 1)) * m_scale * 100) / 100);
    return result;
}

QByteArray TrueTypeFont::glyphData(quint32 glyph) const
{
    if (glyph >= quint32(m_glyphCount))
        return {};
    return m_glyf.mid(m_offsets.at(glyph), m_offsets.at(glyph + 1) - m_offsets.at(glyph));
}

QByteArray TrueTypeFont::subset(const QVector<quint32>& glyphs) const
{
    // Glyph 0 is the font's own "missing" glyph, which a font file must keep.
    QSet<quint32> kept;
    QVector<quint32> waiting = glyphs;
    waiting << 0;
    while (!waiting.isEmpty()) {
        const quint32 glyph = waiting.takeLast();
        // Skipping glyphs already kept also ends a chain of composites that refer back to each
        // other.
        if (glyph >= quint32(m_glyphCount) || kept.contains(glyph))
            continue;
        kept.insert(glyph);
        waiting << parts(glyphData(glyph));
    }
    QByteArray glyf;
    QByteArray loca;
    // A glyph left out gets the same offset as the entry after it, which means an empty outline.
    // As loca keeps an entry for every glyph number, hmtx and maxp can go in unchanged.
    for (int i = 0; i < m_glyphCount; ++i) {
        put32(loca, quint32(glyf.size()));
        if (kept.contains(quint32(i))) {
            glyf += glyphData(quint32(i));
            glyf.append(QByteArray((4 - glyf.size() % 4) % 4, '\0'));
        }
    }
    put32(loca, quint32(glyf.size()));
    QByteArray head = m_head;
    // Offsets are written long; the whole-file checksum is not used by a PDF reader.
    qToBigEndian<quint16>(1, head.data() + 50);
    qToBigEndian<quint32>(0, head.data() + 8);
    // No cmap goes in, so glyphs of this file are reached by number only.
    QMap<QByteArray, QByteArray> tables{{"head", head},   {"hhea", m_hhea},
                                        {"hmtx", m_hmtx}, {"maxp", m_font.fontTable("maxp")},
                                        {"loca", loca},   {"glyf", glyf}};
    for (const char* tag : {"cvt ", "fpgm", "prep"}) {
        const QByteArray table = m_font.fontTable(tag);
        if (!table.isEmpty())
            tables.insert(tag, table);
    }
    return fontFile(tables);
}

} // namespace report
