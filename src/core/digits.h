#pragma once

#include <QString>

// A Persian typist's digits (Extended Arabic-Indic U+06F0..U+06F9 and
// Arabic-Indic U+0660..U+0669) read as the digits 0-9; other characters stay.
QString latinDigits(const QString& text);
QChar latinDigit(QChar c);
// The digits 0-9 of `text` as a Persian reader writes them (U+06F0..U+06F9); other characters stay.
QString persianDigits(const QString& text);
