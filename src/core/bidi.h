#pragma once

#include <QString>
#include <QVariant>

// Right-to-left text that carries Latin pieces: a date, an amount, a code, a
// path. Each piece is set apart as an isolated run, so the characters at its
// ends ("/" of a path, "+" of a phone, ":" of a caption) keep their places
// whatever surrounds them, on screen and on paper alike.
namespace bidi {

// Always laid out left to right: paths, web addresses, version numbers.
QString leftToRight(const QString& text);
// A value that takes the direction of its own first letter, whatever surrounds it.
QString isolated(const QString& value);
// Free text such as a name shown in a right-to-left cell or line: each run of
// Latin words is set apart left to right, so that "Nour Co." keeps its period
// after "Co" and not before "Nour", also inside a Persian name. Text without
// Latin letters, or already carrying direction marks, is returned as it is.
QString latinRuns(const QString& text);
// The same for a grid cell's value; numbers and other values stay as they are.
QVariant latinRuns(const QVariant& value);
// Two names side by side, "first - second", each isolated so that a Latin name
// carries neither the dash nor the other name along; one alone when the other is empty.
QString pair(const QString& first, const QString& second);
// A caption such as "تاریخ تحویل:" followed at once by its value, isolated when
// it could drift: when it holds Latin letters or begins or ends with a sign.
// Dates, amounts and phone numbers already stay whole beside Persian letters.
QString labelled(const QString& caption, const QString& value);

} // namespace bidi
