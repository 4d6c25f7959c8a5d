#pragma once

#include <QString>

// A cell's or question's text as typed, without the marks that keep its
// Latin words and minus signs in place inside right-to-left text.
inline QString withoutDirectionMarks(QString text)
{
    for (const char16_t mark : {u'\u200E', u'\u200F', u'\u2066', u'\u2067', u'\u2068', u'\u2069'})
        text.remove(QChar(mark));
    return text;
}
