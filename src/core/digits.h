#pragma once

#include <QString>

// A Persian typist's digits (Extended Arabic-Indic U+06F0..U+06F9 and
// Arabic-Indic U+0660..U+0669) read as the digits 0-9; other characters stay.
QString latinDigits(const QString& text);
QChar latinDigit(QChar c);

// The digits the shop chose to read its numbers in, on screen and on paper.
enum class DigitSystem { Latin, Persian };

// A text as it is shown in `system`: every digit, whichever way it was typed,
// becomes that system's digit, and so do the separators inside a number: ","
// and "." between two digits become "٬" and "٫" in Persian, and back. Other
// characters stay, so the "/" of a date and the "-" of an amount are kept.
// For showing only: what is stored and computed keeps the digits 0-9.
QString shownDigits(const QString& text, DigitSystem system);
