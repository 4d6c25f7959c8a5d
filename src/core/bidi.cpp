#include "core/bidi.h"

#include <algorithm>

namespace bidi {
namespace {

constexpr QChar kLeftToRightIsolate(0x2066);
constexpr QChar kFirstStrongIsolate(0x2068);
constexpr QChar kPopIsolate(0x2069);

bool rightToLeftLetter(QChar c)
{
    return c.direction() == QChar::DirR || c.direction() == QChar::DirAL;
}

// Embeddings, overrides and isolates: text with one of them was arranged by whoever wrote it.
bool directionMark(QChar c)
{
    return (c.unicode() >= 0x202A && c.unicode() <= 0x202E) ||
           (c.unicode() >= 0x2066 && c.unicode() <= 0x2069);
}

bool latinLetter(QChar c)
{
    return c.isLetter() && c.direction() == QChar::DirL;
}

// Where a Latin run begins, its first letter being at `letter`: with the
// brackets, quotes and digits written against that letter, and with all that
// stands before it when no right-to-left letter does ("2 Brothers").
qsizetype latinRunStart(const QString& text, qsizetype letter, qsizetype earliest)
{
    qsizetype start = letter;
    while (start > earliest && !text.at(start - 1).isSpace() && !rightToLeftLetter(text.at(start - 1)))
        --start;
    const QStringView before = QStringView(text).mid(earliest, start - earliest);
    if (std::none_of(before.begin(), before.end(), rightToLeftLetter)) {
        start = earliest;
        while (start < letter && text.at(start).isSpace())
            ++start;
    }
    return start;
}

// Where the Latin run that begins at `start` ends: before the next
// right-to-left letter, without the spaces and signs that lead to it, but with
// the period, the question or exclamation mark and the closing brackets that
// end the Latin words themselves ("Co.", "(Ltd)").
qsizetype latinRunEnd(const QString& text, qsizetype start)
{
    qsizetype end = start;
    int open = 0;
    for (qsizetype i = start; i < text.size() && !rightToLeftLetter(text.at(i)); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('(') || c == QLatin1Char('['))
            ++open;
        const bool closes = (c == QLatin1Char(')') || c == QLatin1Char(']')) && open > 0;
        if (closes)
            --open;
        if (c.isLetterOrNumber() || closes || QStringLiteral(".!?").contains(c))
            end = i + 1;
    }
    return end;
}

} // namespace

QString leftToRight(const QString& text)
{
    return text.isEmpty() ? text : kLeftToRightIsolate + text + kPopIsolate;
}

QString isolated(const QString& value)
{
    return value.isEmpty() ? value : kFirstStrongIsolate + value + kPopIsolate;
}

QString latinRuns(const QString& text)
{
    if (std::any_of(text.cbegin(), text.cend(), directionMark))
        return text;
    QString shown;
    qsizetype done = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!latinLetter(text.at(i)))
            continue;
        const qsizetype start = latinRunStart(text, i, done);
        const qsizetype end = latinRunEnd(text, start);
        shown += text.mid(done, start - done);
        shown += kLeftToRightIsolate + text.mid(start, end - start) + kPopIsolate;
        done = end;
        i = end - 1;
    }
    return done == 0 ? text : shown + text.mid(done);
}

QVariant latinRuns(const QVariant& value)
{
    return value.typeId() == QMetaType::QString ? QVariant(latinRuns(value.toString())) : value;
}

QString pair(const QString& first, const QString& second)
{
    if (first.isEmpty() || second.isEmpty())
        return isolated(latinRuns(first + second));
    return isolated(latinRuns(first)) + QStringLiteral(" - ") + isolated(latinRuns(second));
}

QString labelled(const QString& caption, const QString& value)
{
    const auto sign = [](QChar c) { return !c.isLetterOrNumber(); };
    const bool latin = std::any_of(value.cbegin(), value.cend(),
                                   [](QChar c) { return c.isLetter() && c.direction() == QChar::DirL; });
    const bool drifts = !value.isEmpty() && (latin || sign(value.front()) || sign(value.back()));
    return caption + (drifts ? isolated(latinRuns(value)) : value);
}

} // namespace bidi
