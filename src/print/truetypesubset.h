#pragma once

#include <QByteArray>
#include <QRawFont>
#include <QRectF>
#include <QVector>

namespace report {

// A TrueType font's tables as a PDF embeds them: the outlines of the glyphs a
// document uses, every other glyph left empty so that glyph numbers stay as they are.
class TrueTypeFont
{
public:
    explicit TrueTypeFont(const QRawFont& font);
    // False for a font without TrueType outlines, or with tables that do not hold together.
    bool valid() const { return m_valid; }

    // Measures in thousandths of the font's size, as a PDF gives them.
    struct Metrics
    {
        // Left, bottom, right and top of every glyph's box, bottom and top as `top()` and `bottom()`.
        QRectF box;
        double ascent = 0;
        double descent = 0;
    };
    Metrics metrics() const;
    // Every glyph's advance by glyph number, to the hundredth that a PDF states.
    QVector<float> advances() const;
    // A font file with the outlines of `glyphs` (and the parts they are built of).
    QByteArray subset(const QVector<quint32>& glyphs) const;

private:
    QByteArray glyphData(quint32 glyph) const;

    QRawFont m_font;
    QByteArray m_head;
    QByteArray m_hhea;
    QByteArray m_hmtx;
    QByteArray m_glyf;
    QVector<quint32> m_offsets;
    int m_glyphCount = 0;
    double m_scale = 1;
    bool m_valid = false;
};

} // namespace report
