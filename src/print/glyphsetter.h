#pragma once

#include "print/textshape.h"

#include <QRectF>
#include <QVector>
#include <unordered_map>

class QTextLayout;

namespace report {

class PdfFaces;

// A glyph where a text puts it: its pen position on the baseline, in device units.
struct SetGlyph
{
    int face;
    double pixels;
    quint32 glyph;
    double x;
    double y;
};

// Sets texts in their boxes glyph by glyph, as shapeOf() sets them, for a
// writer that places each glyph itself. A report repeats a few names, words
// and the ten digits all through its pages: a one-line right-to-left text of
// such words and numbers is put together from words and digits shaped once
// for the whole document; any other text is laid out whole.
class GlyphSetter
{
public:
    explicit GlyphSetter(PdfFaces& faces) : m_faces(faces) {}
    // The glyphs of `key.text` in `box` in reading order, as a PDF reader takes
    // them for the text, valid until the next call; `clip` tells whether the
    // text must be cut off at its box.
    const QVector<SetGlyph>& set(const TextKey& key, const QRectF& box, bool* clip);
    // Whether a one-line text is put together from words and digits shaped once.
    bool composes(const QString& text) { return tokenize(text); }

private:
    // A word or a character shaped once: pen positions from its left end on the baseline.
    struct Piece
    {
        struct Glyph
        {
            int face;
            quint32 glyph;
            float x;
            float y;
        };
        QVector<Glyph> glyphs;
        double width = 0;
        // How far its last glyph reaches past the advance.
        double overhang = 0;
        double ascent = 0;
        double descent = 0;
    };
    struct Token
    {
        int from;
        int length;
        // A number of digits alone, or with separators such as "/" and ",".
        enum Kind { Space, Word, Digits, Number } kind;
    };
    struct Line;
    struct WholeText
    {
        QVector<SetGlyph> glyphs;
        double height;
        bool overflows;
    };

    // Splits a one-line text into words, numbers and spaces; false when its order
    // on the line is not simply its words and numbers from right to left.
    bool tokenize(const QString& text);
    void setTokens(const TextKey& key, const QRectF& box, bool* clip);
    void setWhole(const TextKey& key, const QRectF& box, bool* clip);
    Line measure(const QString& text, int pixels, bool bold);
    // The piece of `text` after its first `context` characters.
    Piece shapedPiece(const QString& text, int context, int pixels, bool bold);
    void learnUnmapped(const QTextLayout& layout);

    PdfFaces& m_faces;
    QVector<SetGlyph> m_glyphs;
    QVector<Token> m_tokens;
    bool m_persianText = false;
    // Pieces of one size and weight; a piece stays where it is while others are added.
    struct Pieces
    {
        std::unordered_map<QString, Piece> words;
        std::unordered_map<char16_t, Piece> characters;
    };
    std::unordered_map<int, Pieces> m_pieces;
    QVector<const Piece*> m_line;
    std::unordered_map<TextKey, WholeText, TextKeyHash> m_wholeTexts;
};

} // namespace report
