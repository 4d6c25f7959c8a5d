/*
 * Cuts a line of text into runs of one direction, judged by the Unicode direction class of each
 * character. directionRuns() first marks letters and digits, then settles the signs and spaces
 * between them, and last joins neighbours of equal direction. The predicates each test a single
 * character and share no state with it.
 */
#include "print/textruns.h"

namespace report {

bool rightToLeftLetter(QChar c)
{
    return c.direction() == QChar::DirR || c.direction() == QChar::DirAL;
}

bool insideNumber(QChar c)
{
    return c.isDigit() || c.direction() == QChar::DirCS || c.direction() == QChar::DirAN;
}

bool needsWholeLayout(QChar c)
{
    switch (c.direction()) {
    case QChar::DirL:
    case QChar::DirLRE:
    case QChar::DirLRO:
    case QChar::DirRLE:
    case QChar::DirRLO:
    case QChar::DirPDF:
    case QChar::DirLRI:
    case QChar::DirB:
    case QChar::DirS:
        return true;
    default:
        return c.hasMirrored() || c == QChar(QChar::LineSeparator);
    }
}

QVector<DirectionRun> directionRuns(const QString& text)
{
    enum Way { Neutral, Left, Right };
    QVector<Way> ways(text.size(), Neutral);
    for (int i = 0; i < text.size(); ++i) {
        switch (text.at(i).direction()) {
        case QChar::DirL:
        case QChar::DirEN:
        case QChar::DirAN:
            ways[i] = Left;
            break;
        case QChar::DirR:
        case QChar::DirAL:
            ways[i] = Right;
            break;
        default:
            break;
        }
    }
    // A sign or space runs left to right only between two left-to-right pieces.
    for (int i = 0; i < text.size(); ++i) {
        if (ways.at(i) != Neutral)
            continue;
        int end = i;
        while (end < text.size() && ways.at(end) == Neutral)
            ++end;
        // A neutral stretch at either end of the text fails this test and so runs right to left.
        // In "12/5" the slash has digits on both sides, which makes one run of four characters.
        const bool between = i > 0 && ways.at(i - 1) == Left && end < text.size() && ways.at(end) == Left;
        for (int j = i; j < end; ++j)
            ways[j] = between ? Left : Right;
        i = end - 1;
    }
    QVector<DirectionRun> runs;
    for (int i = 0; i < text.size(); ++i) {
        // The runs cover the text without gaps, and an empty text gives none.
        if (runs.isEmpty() || runs.last().leftToRight != (ways.at(i) == Left))
            runs.append({i, 0, ways.at(i) == Left});
        ++runs.last().length;
    }
    return runs;
}

} // namespace report
