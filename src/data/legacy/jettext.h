#pragma once

#include <QByteArray>
#include <QString>

namespace legacy {

// Jet 4.0 keeps text as UCS-2, or, with Unicode compression, behind the marker
// FF FE as runs that switch between one byte per character and UCS-2 at every
// 00 byte. A zero-length value stays "" (never a null string), so "" and NULL
// stay apart.
QString decodeJetText(const QByteArray& stored);

} // namespace legacy
