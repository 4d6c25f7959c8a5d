#include "print/glyphsetter.h"

#include "print/pdffaces.h"
#include "print/reportfont.h"
#include "print/textruns.h"

#include <QHash>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>
#include <cmath>
#include <limits>

namespace report {
namespace {

constexpr char16_t kRightToLeftMark = 0x200F;
constexpr char16_t kFirstStrongIsolate = 0x2068;
constexpr char16_t kRightToLeftIsolate = 0x2067;
constexpr char16_t kPopIsolate = 0x2069;
// Shaped before a number to shape it as it is beside Persian letters.
const QString kPersianContext = QStringLiteral("\u0627 ");

QTextOption pieceOption()
{
    QTextOption option(Qt::AlignLeft | Qt::AlignAbsolute);
    option.setTextDirection(Qt::RightToLeft);
    option.setWrapMode(QTextOption::NoWrap);
    return option;
}

double fixedPoint(double value)
{
    return std::round(value * 64) / 64;
}

} // namespace

struct GlyphSetter::Line
{
    // The sum of advances, by which the line is aligned, and the width by which
    // it is found too wide for its box.
    double width = 0;
    double natural = 0;
    double ascent = 0;
    double descent = 0;
};

const QVector<SetGlyph>& GlyphSetter::set(const TextKey& key, const QRectF& box, bool* clip)
{
    m_glyphs.clear();
    if (!key.wrap && tokenize(key.text))
        setTokens(key, box, clip);
    else
        setWhole(key, box, clip);
    return m_glyphs;
}

bool GlyphSetter::tokenize(const QString& text)
{
    m_tokens.clear();
    m_persianText = false;
    bool inIsolate = false;
    bool isolateRightToLeft = false;
    int wordFrom = -1;
    bool wordHasDigit = false;
    const auto endWord = [&](int end) {
        if (wordFrom < 0)
            return true;
        const int length = end - wordFrom;
        const QStringView word = QStringView(text).mid(wordFrom, length);
        if (wordHasDigit) {
            if (!word.front().isDigit() || !word.back().isDigit())
                return false;
            for (QChar c : word) {
                if (!insideNumber(c))
                    return false;
            }
        }
        // Digits alone are set digit by digit; a separator may move the digits beside it.
        const bool digitsOnly =
            wordHasDigit && std::all_of(word.begin(), word.end(), [](QChar c) { return c.isDigit(); });
        m_tokens.append({wordFrom, length,
                         digitsOnly     ? Token::Digits
                         : wordHasDigit ? Token::Number
                                        : Token::Word});
        wordFrom = -1;
        wordHasDigit = false;
        return true;
    };
    if (text.isEmpty() || text.front() == QLatin1Char(' ') || text.back() == QLatin1Char(' '))
        return false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const char16_t u = c.unicode();
        if (u == u' ' || u == kRightToLeftMark || u == kFirstStrongIsolate || u == kRightToLeftIsolate ||
            u == kPopIsolate) {
            if (!endWord(i))
                return false;
            // A direction mark takes no room, but the painter draws it as an empty glyph where it stands.
            m_tokens.append({i, 1, u == u' ' ? Token::Space : Token::Word});
            if (u == u' ' || u == kRightToLeftMark)
                continue;
            if (u == kPopIsolate) {
                // An isolate of digits alone would run left to right.
                if (!inIsolate || !isolateRightToLeft)
                    return false;
                inIsolate = false;
                continue;
            }
            if (inIsolate)
                return false;
            inIsolate = true;
            isolateRightToLeft = false;
            continue;
        }
        if (needsWholeLayout(c))
            return false;
        if (wordFrom < 0)
            wordFrom = i;
        wordHasDigit = wordHasDigit || c.isDigit();
        isolateRightToLeft = isolateRightToLeft || rightToLeftLetter(c);
        m_persianText = m_persianText || rightToLeftLetter(c);
    }
    return endWord(int(text.size())) && !inIsolate;
}

void GlyphSetter::setTokens(const TextKey& key, const QRectF& box, bool* clip)
{
    int pixels = qMax(1, qRound(key.pixels));
    Line line = measure(key.text, pixels, key.bold);
    const double width = fixedPoint(key.width);
    // A one-line text wider than its box is set smaller rather than cut off.
    if (line.natural > width) {
        pixels = qMax(1, qRound(key.pixels * key.width / line.natural * 0.98));
        line = measure(key.text, pixels, key.bold);
    }
    const double height = std::ceil(line.ascent + line.descent);
    *clip = line.natural > width || height > key.height;
    double left = box.left();
    if (key.align & Qt::AlignRight)
        left += width - line.width;
    else if (key.align & Qt::AlignHCenter)
        left += (width - line.width) / 2;
    const double baseline = textTop(box, key.align, height) + line.ascent;

    // Words and numbers follow one another from the right; a number's digits run left to right.
    double right = left + line.width;
    const Piece* const* next = m_line.constData();
    for (const Token& token : std::as_const(m_tokens)) {
        const int count = token.kind == Token::Digits ? token.length : 1;
        double tokenWidth = 0;
        for (int i = 0; i < count; ++i)
            tokenWidth += next[i]->width;
        right -= tokenWidth;
        double x = right;
        for (int i = 0; i < count; ++i) {
            for (const Piece::Glyph& glyph : next[i]->glyphs) {
                m_faces.use(glyph.face, glyph.glyph);
                m_glyphs.append({glyph.face, double(pixels), glyph.glyph, x + glyph.x, baseline + glyph.y});
            }
            x += next[i]->width;
        }
        next += count;
    }
}

// The pieces of the line in `m_line`, token after token, a number digit by digit.
GlyphSetter::Line GlyphSetter::measure(const QString& text, int pixels, bool bold)
{
    Pieces& pieces = m_pieces[pixels * 2 + (bold ? 1 : 0)];
    // A shop's names are many but not endless; a runaway set of words starts afresh.
    if (pieces.words.size() > 200000)
        pieces.words.clear();
    m_line.clear();
    Line line;
    const auto take = [&line, this](const Piece& piece) {
        m_line.append(&piece);
        // A glyph at the end of the text that reaches past its advance widens the text.
        line.natural = line.width + piece.width + piece.overhang;
        line.width += piece.width;
        line.ascent = qMax(line.ascent, piece.ascent);
        line.descent = qMax(line.descent, piece.descent);
    };
    for (const Token& token : std::as_const(m_tokens)) {
        if (token.kind != Token::Digits) {
            // Beside Persian letters a number is shaped as Persian script is, which may move its separators.
            const int context =
                token.kind == Token::Number && m_persianText ? int(kPersianContext.size()) : 0;
            const QString shaped = kPersianContext.left(context) + text.mid(token.from, token.length);
            auto found = pieces.words.find(shaped);
            if (found == pieces.words.end())
                found = pieces.words.emplace(shaped, shapedPiece(shaped, context, pixels, bold)).first;
            take(found->second);
            continue;
        }
        for (int i = token.from; i < token.from + token.length; ++i) {
            const char16_t c = text.at(i).unicode();
            auto found = pieces.characters.find(c);
            if (found == pieces.characters.end())
                found = pieces.characters.emplace(c, shapedPiece(QString(QChar(c)), 0, pixels, bold)).first;
            take(found->second);
        }
    }
    return line;
}

GlyphSetter::Piece GlyphSetter::shapedPiece(const QString& text, int context, int pixels, bool bold)
{
    QTextLayout layout(text, font(pixels, bold));
    layout.setTextOption(pieceOption());
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    Piece piece;
    piece.ascent = line.ascent();
    piece.descent = line.descent();
    // A space is measured by its advance: a line does not count a space at its end.
    if (text == QLatin1String(" ")) {
        const QRawFont raw = QRawFont::fromFont(font(pixels, bold));
        const QVector<quint32> glyphs = raw.glyphIndexesForString(text);
        const QVector<QPointF> advances = raw.advancesForGlyphIndexes(glyphs);
        if (!glyphs.isEmpty())
            piece.glyphs.append({m_faces.faceOf(raw), glyphs.first(), 0, 0});
        piece.width = advances.isEmpty() ? 0 : advances.first().x();
        return piece;
    }
    const QList<QGlyphRun> runs =
        context > 0 ? layout.glyphRuns(context, int(text.size()) - context) : layout.glyphRuns();
    // A piece shaped after its context runs from its own leftmost glyph to the end of its rightmost.
    double left = line.x();
    double right = left + line.horizontalAdvance();
    if (context > 0) {
        left = std::numeric_limits<double>::max();
        right = std::numeric_limits<double>::lowest();
        for (const QGlyphRun& run : runs) {
            const QVector<QPointF> advances = run.rawFont().advancesForGlyphIndexes(run.glyphIndexes());
            for (int i = 0; i < advances.size(); ++i) {
                left = qMin(left, run.positions().at(i).x());
                right = qMax(right, run.positions().at(i).x() + advances.at(i).x());
            }
        }
    } else {
        piece.overhang = qMax(0.0, line.naturalTextWidth() - line.horizontalAdvance());
    }
    piece.width = right - left;
    for (const QGlyphRun& run : runs) {
        const int face = m_faces.faceOf(run.rawFont());
        const QVector<quint32> glyphs = run.glyphIndexes();
        const QVector<QPointF> positions = run.positions();
        for (int i = 0; i < glyphs.size(); ++i)
            piece.glyphs.append({face, glyphs.at(i), float(positions.at(i).x() - left),
                                 float(positions.at(i).y() - line.ascent())});
    }
    // A number is read from left to right, whichever fonts its digits and separators come from.
    if (std::any_of(text.begin() + context, text.end(), [](QChar c) { return c.isDigit(); }))
        std::stable_sort(piece.glyphs.begin(), piece.glyphs.end(),
                         [](const Piece::Glyph& a, const Piece::Glyph& b) { return a.x < b.x; });
    learnUnmapped(layout);
    return piece;
}

void GlyphSetter::setWhole(const TextKey& key, const QRectF& box, bool* clip)
{
    auto found = m_wholeTexts.find(key);
    if (found == m_wholeTexts.end()) {
        // The texts a page header repeats stay; a long run of other texts starts afresh.
        if (m_wholeTexts.size() > 10000)
            m_wholeTexts.clear();
        const std::unique_ptr<Shape> shape = shapeOf(key);
        WholeText whole{{}, shape->height, shape->overflows};
        // A PDF reader takes the glyphs in the order they come for the order of the text.
        for (const DirectionRun& part : directionRuns(key.text)) {
            const qsizetype first = whole.glyphs.size();
            for (const QGlyphRun& run : shape->layout.glyphRuns(part.from, part.length)) {
                const int face = m_faces.faceOf(run.rawFont());
                const double pixels = run.rawFont().pixelSize();
                const QVector<quint32> indexes = run.glyphIndexes();
                const QVector<QPointF> positions = run.positions();
                for (int i = 0; i < indexes.size(); ++i)
                    whole.glyphs.append(
                        {face, pixels, indexes.at(i), positions.at(i).x(), positions.at(i).y()});
            }
            std::stable_sort(whole.glyphs.begin() + first, whole.glyphs.end(),
                             [&part](const SetGlyph& a, const SetGlyph& b) {
                                 if (a.y != b.y)
                                     return a.y < b.y;
                                 return part.leftToRight ? a.x < b.x : a.x > b.x;
                             });
        }
        learnUnmapped(shape->layout);
        found = m_wholeTexts.emplace(key, std::move(whole)).first;
    }
    const WholeText& whole = found->second;
    *clip = whole.overflows;
    const QPointF origin(box.left(), textTop(box, key.align, whole.height));
    for (const SetGlyph& glyph : whole.glyphs) {
        m_faces.use(glyph.face, glyph.glyph);
        m_glyphs.append({glyph.face, glyph.pixels, glyph.glyph, origin.x() + glyph.x, origin.y() + glyph.y});
    }
}

// Ligatures and other glyphs that no character maps to are told what they stand for.
void GlyphSetter::learnUnmapped(const QTextLayout& layout)
{
    bool unmapped = false;
    for (const QGlyphRun& run : layout.glyphRuns()) {
        const int face = m_faces.faceOf(run.rawFont());
        for (quint32 glyph : run.glyphIndexes())
            unmapped = unmapped || !m_faces.knows(face, glyph);
    }
    if (!unmapped)
        return;
    // A ligature stands for every character it was made of.
    QHash<QPair<int, quint32>, QString> learnt;
    const QString& text = layout.text();
    for (int i = 0; i < text.size(); ++i) {
        for (const QGlyphRun& run : layout.glyphRuns(i, 1)) {
            const int face = m_faces.faceOf(run.rawFont());
            for (quint32 glyph : run.glyphIndexes()) {
                if (!m_faces.knows(face, glyph))
                    learnt[{face, glyph}] += text.at(i);
            }
        }
    }
    for (auto it = learnt.cbegin(); it != learnt.cend(); ++it)
        m_faces.learn(it.key().first, it.key().second, it.value());
}

} // namespace report
