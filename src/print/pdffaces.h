#pragma once

#include <QHash>
#include <QRawFont>
#include <QString>
#include <QVector>
#include <memory>

// The font faces a PDF draws its glyphs from, each embedded once with only the
// glyphs the document uses, and what each glyph stands for, so that the text
// can be searched and copied.
namespace report {

class TrueTypeFont;

class PdfFaces
{
public:
    // The face's number, counted from 0 in the order faces are first met.
    int faceOf(const QRawFont& font);
    // False once a face was met that cannot be embedded: outlines other than TrueType's.
    bool embeddable() const { return m_embeddable; }
    void use(int face, quint32 glyph)
    {
        QVector<bool>& used = m_faces[face].used;
        if (glyph < quint32(used.size()))
            used[glyph] = true;
    }
    // Whether a glyph stands for a character of the font's own character map.
    bool knows(int face, quint32 glyph) const;
    // A glyph met in shaping that no character maps to, e.g. a ligature of two letters.
    void learn(int face, quint32 glyph, const QString& text);
    // The glyph's own advance in thousandths of the font's size, as a PDF measures it.
    double advance(int face, quint32 glyph) const
    {
        const QVector<float>& advances = m_faces.at(face).advances;
        return glyph < quint32(advances.size()) ? advances.at(glyph) : 0;
    }
    int count() const { return int(m_faces.size()); }

    // The bodies of the PDF objects of face `face`, to be numbered from
    // `firstObject` on: the font that a page names comes first.
    static constexpr int kObjectsPerFace = 5;
    QVector<QByteArray> objects(int face, int firstObject) const;

private:
    struct Face
    {
        std::shared_ptr<const TrueTypeFont> tables;
        QString name;
        // By glyph number.
        QVector<bool> used;
        QVector<float> advances;
        // Glyph to the characters it was shaped from, the character map's first.
        QHash<quint32, QString> text;
    };
    QHash<QString, int> m_numbers;
    QVector<Face> m_faces;
    bool m_embeddable = true;
};

} // namespace report
