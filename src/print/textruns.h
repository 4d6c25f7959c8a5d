#pragma once

#include <QString>
#include <QVector>

// How the characters of a right-to-left report line run, for a writer that
// places words and numbers itself.
namespace report {

bool rightToLeftLetter(QChar c);
// Characters that keep a number whole between its digits: "1403/05/12", "2,300,000".
bool insideNumber(QChar c);
// Characters whose place or shape a right-to-left line could change beyond a
// word: left-to-right letters, embeddings, mirrored brackets, tabs, line breaks.
bool needsWholeLayout(QChar c);

struct DirectionRun
{
    int from;
    int length;
    bool leftToRight;
};

// The text cut where its reading turns: Persian letters with the spaces and
// signs among them, and Latin words and numbers with what stands between them.
QVector<DirectionRun> directionRuns(const QString& text);

} // namespace report
