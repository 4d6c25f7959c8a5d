#pragma once

#include <QString>
#include <QStringView>

// The one rule by which a typed search text and a stored text are compared,
// so that what a Persian typist types or pastes finds what is stored however
// it was spelled:
// - Persian and Arabic-Indic digits are 0-9;
// - the Arabic forms of yeh, kaf, teh marbuta, alef with hamza and waw with
//   hamza are their Persian letters, and heh with yeh above (ۀ) is heh;
// - the presentation forms of Arabic letters (what text copied from a PDF
//   holds) are their letters, and so are the ligatures lam-alef, Allah and
//   Rial; the other ligatures of several letters stay as they are;
// - tatweel, Arabic diacritics (the hamza of هٔ among them), direction marks,
//   the zero-width joiner and space, the soft hyphen and control characters
//   are nothing;
// - a zero-width non-joiner and every other kind of space (the no-break space
//   among them) is a space, a run of spaces is one space, and spaces at the
//   ends are dropped;
// - Latin letters match in either case;
// - half of a surrogate pair without its other half is dropped (a whole pair,
//   an emoji, stays itself).
// Both sides of every comparison pass through it: in memory through this
// function, in SQL through the database function `kSqlFunction`, which calls
// the same code (on a server, a function made from charKey).
namespace searchtext {

// The name of the SQL function `key(text)` every connection carries.
inline constexpr char kSqlFunction[] = "search_key";

// The most characters a search box takes: longer than any name, phone or
// code, far below what would make a LIKE pattern too complex.
constexpr int kMaxLength = 200;

QString key(QStringView text);

// What the rule makes of one character that is not half of a surrogate
// pair, before runs of spaces are joined: nothing, itself, another character
// or (for a ligature) several. What it gives is its own key.
QString charKey(QChar c);

// A typed search text ready for matching: cut to kMaxLength and keyed.
QString typedKey(const QString& typed);

} // namespace searchtext
